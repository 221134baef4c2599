// The PortAudio backend: one output stream on the default device, fed by the data provider from
// PortAudio's callback thread.
#include "multimedia/AudioBackend.h"

#include "velmora/core/Log2.h"

#include <boost/exception/diagnostic_information.hpp>
#include <portaudiocpp/PortAudioCpp.hxx>

namespace Multimedia {

struct PortAudioBackend::Impl {
  explicit Impl(DataProvider* p) : provider(p) {}

  // Called by PortAudio on its own thread. It translates the provider's answer into PortAudio's
  // codes; anything other than Continue or Complete aborts the stream.
  int readAudio(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                PaStreamCallbackFlags) {
    if (provider == nullptr) return paAbort;
    switch (provider->readAudio(output, frames)) {
      case DataProvider::Continue: return paContinue;
      case DataProvider::Complete: return paComplete;
      default: return paAbort;
    }
  }

  DataProvider* provider;
  // Member order matters: PortAudio is initialised before the system reference is taken, and since
  // members are destroyed in reverse, the stream goes before PortAudio is terminated.
  portaudio::AutoSystem autoSystem;  // initialises PortAudio now, terminates it with the backend
  portaudio::System& system = portaudio::System::instance();
  std::unique_ptr<portaudio::MemFunCallbackStream<Impl>> stream;
};

namespace {

void warn(const char* what, const char* kind, const std::string& detail) {
  velmora::Log2::write_impl(velmora::log::warning, std::string("Cannot ") + what + " audio stream. " + kind +
                                                       " exception : " + detail);
}

// Runs a stream operation; a failure is logged as "Cannot <what> audio stream. ..." and answers false.
template <typename Operation>
bool guarded(const char* what, Operation&& operation) {
  try {
    operation();
    return true;
  } catch (const portaudio::PaException& e) {
    warn(what, "Portaudio", e.what());
  } catch (...) {
    warn(what, "Unknown", boost::current_exception_diagnostic_information());
  }
  return false;
}

}  // namespace

PortAudioBackend::PortAudioBackend(DataProvider* provider) : impl_(std::make_unique<Impl>(provider)) {}

PortAudioBackend::~PortAudioBackend() { resetStream(); }

bool PortAudioBackend::available() {
  try {
    // PortAudioCpp stands in a null device when there is no default output, so comparing addresses
    // tells whether a real one exists.
    return &impl_->system.defaultOutputDevice() != &impl_->system.nullDevice();
  } catch (...) {
    return false;
  }
}

bool PortAudioBackend::createStream(StreamSettings settings) {
  // The new stream is built aside, so a failure leaves the current one in place.
  std::unique_ptr<portaudio::MemFunCallbackStream<Impl>> created;
  const bool ok = guarded("create", [&] {
    portaudio::Device& device = impl_->system.defaultOutputDevice();
    // The true asks for interleaved samples, the layout that readAudio() of the provider fills.
    portaudio::DirectionSpecificStreamParameters output(device, settings.channels, portaudio::FLOAT32, true,
                                                        device.defaultLowOutputLatency(), nullptr);
    // The null input makes this an output-only stream. With the buffer size unspecified PortAudio
    // chooses it, and it may differ between callbacks, so the provider must handle any frame
    // count.
    portaudio::StreamParameters parameters(portaudio::DirectionSpecificStreamParameters::null(), output,
                                           settings.sampleRate, paFramesPerBufferUnspecified, paNoFlag);
    // The stream keeps a reference to *impl_, which stays at the same address for as long as the
    // backend lives.
    created = std::make_unique<portaudio::MemFunCallbackStream<Impl>>(parameters, *impl_, &Impl::readAudio);
  });
  if (!ok) return false;
  resetStream();
  impl_->stream = std::move(created);
  return true;
}

bool PortAudioBackend::start() {
  return impl_->stream && guarded("start", [&] { impl_->stream->start(); });
}

// The stream stays open after stopping, so start() can resume it.
bool PortAudioBackend::pause() { return stop(); }

bool PortAudioBackend::stop() {
  return impl_->stream && guarded("stop", [&] { impl_->stream->stop(); });
}

bool PortAudioBackend::abort() {
  if (!impl_->stream) return true;
  return guarded("abort", [&] {
    if (impl_->stream->isActive()) impl_->stream->abort();
  });
}

void PortAudioBackend::resetStream() {
  if (!impl_->stream) return;
  try {
    // A stream whose callback has ended by itself is inactive but does not count as stopped until
    // stop() or abort() is called, so isStopped() is asked here rather than isActive().
    if (!impl_->stream->isStopped()) impl_->stream->stop();
    impl_->stream->close();
  } catch (...) {
    warn("stop", "Unknown", boost::current_exception_diagnostic_information());
  }
  // Reached even when stopping or closing threw, so a failed stream is never kept.
  impl_->stream.reset();
}

}  // namespace Multimedia
