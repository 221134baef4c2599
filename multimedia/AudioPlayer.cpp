// The audio player: source -> converter (S16 to float) -> amplifier -> output buffer, pulled by
// the backend's audio thread; the end of the sound comes back to the player's thread as an event.
#include "multimedia/AudioPlayer.h"

#include "velmora/ffmpeg/audio_buffer.h"
#include "velmora/ffmpeg/av_source.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimerEvent>

#include <algorithm>
#include <cstring>

namespace Multimedia {

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
// With 2 channels of 4-byte floats a frame is 8 bytes, so a request for 512 frames fills 4096
// bytes.
constexpr size_t kFrameBytes = kChannels * sizeof(float);

const velmora::media::audio_format& outputFormat() {
  static const auto format = velmora::media::audio_format::create(kRate, velmora::media::zv_sample_fmt_flt, kChannels, 3);
  return *format;
}

AudioPlayer::BackendFactory& backendFactory() {
  // A local static is built on first use, so the factory can be set or read during static
  // initialisation too. It starts empty, which createBackend() takes as PortAudio.
  static AudioPlayer::BackendFactory factory;
  return factory;
}

void silence(void* buffer, unsigned long long frames) { std::memset(buffer, 0, frames * kFrameBytes); }

}  // namespace

AudioPlayer::AudioPlayer(QObject* parent) : Player(parent) {}

AudioPlayer::~AudioPlayer() {
  // The stream must end while the source, converter and filter still exist, because its thread
  // reads them through readAudio(). A null backend means that no source was ever installed.
  if (backend_ != nullptr) resetSource({});
  delete backend_;
}

QPointer<AudioPlayer> AudioPlayer::playSound(const QString& path) {
  AudioPlayer* player = nullptr;
  try {
    auto source = velmora::media::av_source_creator::create(path.toUtf8().constData());
    player = new AudioPlayer();
    player->resetSource(source);
    player->play();
    // Connecting after play() misses nothing: completed() is emitted only when this thread's event
    // loop delivers the posted event.
    connect(player, &AudioPlayer::completed, player, &QObject::deleteLater);
    // A sound that cannot play would never complete: the player goes now rather than leak.
    if (player->state() != PlayState) player->deleteLater();
  } catch (...) {
    if (player != nullptr) player->deleteLater();
  }
  return player;
}

void AudioPlayer::setBackendFactory(BackendFactory factory) { backendFactory() = std::move(factory); }

AudioBackend* AudioPlayer::createBackend() {
  if (backendFactory()) return backendFactory()(this);
  return new PortAudioBackend(this);
}

void AudioPlayer::initBackend() {
  if (backend_ == nullptr) backend_ = createBackend();
}

void AudioPlayer::resetSource(boost::shared_ptr<velmora::media::av_source> source) {
  initBackend();
  // The stream goes first, since readAudio() uses the three objects released after it.
  if (state() != StopState) {
    backend_->resetStream();
    source_.reset();
    converter_.reset();
    filter_.reset();
    if (timerId_ != -1) {
      killTimer(timerId_);
      timerId_ = -1;
    }
  }
  source_ = source && source->audio() ? source : nullptr;
  if (source_ && backend_->available()) {
    auto sourceFormat = velmora::media::audio_format::create(source_->audio()->get_audio_format().get());
    converter_ = velmora::media::audio_convert_utils::create_resample_convert(&outputFormat(), sourceFormat.get());
    filter_ = velmora::media::audio_filters_utils::create_amplify(&outputFormat());
    // Volume and mute may have been set before there was a filter, when applyGain() does nothing,
    // so they are applied to the new one here.
    applyGain();
    // The stream is opened but not started, hence PauseState. If opening fails, source_ stays set,
    // but time() and maxTime() answer 0 in StopState.
    setState(backend_->createStream(StreamSettings{kChannels, kRate}) ? PauseState : StopState);
  } else {
    setState(StopState);
  }
  emit maxTimeChanged(maxTime());
  emit timeChanged(time(), true);
}

qlonglong AudioPlayer::maxTime() const {
  if (state() == StopState || !source_) return 0;
  return static_cast<qlonglong>(source_->audio()->get_duration());
}

qlonglong AudioPlayer::time() const {
  if (state() == StopState || !source_) return 0;
  return std::min(maxTime(), static_cast<qlonglong>(source_->audio()->get_current_pos()));
}

void AudioPlayer::play() {
  if (state() != PauseState) return;
  if (backend_->start()) {
    timerId_ = startTimer(25, Qt::CoarseTimer);
    setState(PlayState);
  } else {
    setState(StopState);
  }
}

void AudioPlayer::pause() {
  if (state() != PlayState) return;
  backend_->pause();
  if (timerId_ != -1) killTimer(timerId_);
  timerId_ = -1;
  setState(PauseState);
}

void AudioPlayer::setTime(qlonglong ms) {
  if (state() == StopState || ms == time()) return;
  // With a maxTime() of 500, 500 is accepted while 501 and -5 both become 0.
  if (ms < 0 || ms > maxTime()) ms = 0;
  backend_->abort();
  try {
    source_->seek(static_cast<double>(ms));
  } catch (...) {
  }
  // Only a playing player restarts; a paused one stays paused at its new position. A failed seek
  // is swallowed, and the signal below reports the position actually reached.
  if (state() == PlayState) backend_->start();
  emit timeChanged(time(), true);
}

void AudioPlayer::setVolume(int volume) {
  if (volume == volume_) return;
  volume_ = volume;
  // volume_ is stored first so that the signal sent by unmuting already carries the new value.
  // Going from muted to 50 therefore emits volumeChanged(50) twice. When not muted, setMuted()
  // returns early and the applyGain() below does the work.
  setMuted(false);
  applyGain();
  emit volumeChanged(this->volume());
}

void AudioPlayer::setMuted(bool muted) {
  if (muted == muted_) return;
  muted_ = muted;
  applyGain();
  emit volumeChanged(volume());
  emit mutedChanged(muted);
}

void AudioPlayer::applyGain() {
  if (!filter_) return;
  auto settings = velmora::media_settings::create();
  // Volume 50 gives a gain of 0.5; mute gives 0 and leaves volume_ untouched for unmuting.
  settings->set_param<double>("gain", muted_ ? 0.0 : volume_ / 100.0);
  filter_->apply(settings.get());
}

void AudioPlayer::timerEvent(QTimerEvent* event) {
  if (event->timerId() == timerId_) emit timeChanged(time(), false);
  QObject::timerEvent(event);
}

void AudioPlayer::customEvent(QEvent* event) {
  if (event->type() != static_cast<QEvent::Type>(SourceExhaustedEvent)) return;
  // Pausing first makes setTime() see PauseState, so it rewinds without restarting the backend.
  // The player is then ready for another play() when completed() is emitted.
  pause();
  setTime(0);
  emit completed();
}

DataProvider::ReadResult AudioPlayer::readAudio(void* buffer, unsigned long long frames) {
  if (!source_) {
    silence(buffer, frames);
    return Abort;
  }
  auto finish = [&] {
    // This runs on the audio thread, so state changes and signals are left to customEvent() on the
    // player's thread. postEvent() may be called from any thread and takes ownership of the event.
    QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(SourceExhaustedEvent)));
    silence(buffer, frames);
    return Abort;
  };
  try {
    // 512 frames ask for about 11.6 ms. A block may convert to fewer frames than needed, so the
    // loop reads until the converter holds enough or the source gives nothing.
    const double ms = static_cast<double>(frames) * 1000.0 / kRate;
    while (static_cast<unsigned long long>(converter_->get_samples_count()) < frames) {
      auto block = source_->audio()->read_audio(ms);
      if (!block || !block->data || block->data->get_samples_count() < 1) break;
      converter_->push_back(block->data.get());
    }
    // The end is reported only once the converter is empty. For 22050 frames read 512 at a time,
    // 43 calls are full, the 44th carries 34 frames and the 45th finishes.
    if (converter_->get_samples_count() == 0) return finish();
    const int n = static_cast<int>(std::min<unsigned long long>(converter_->get_samples_count(), frames));
    filter_->push_back(converter_->pop_front(n).get());
    auto out = filter_->pop_front(n);
    const size_t bytes = std::min<size_t>(static_cast<size_t>(out->get_raw_size()), frames * kFrameBytes);
    if (bytes != 0) std::memcpy(buffer, out->get_raw_data(), bytes);
    // A short last block is padded with silence: 34 frames copy 272 bytes and clear the other 3824
    // of 4096.
    std::memset(static_cast<unsigned char*>(buffer) + bytes, 0, frames * kFrameBytes - bytes);
    return Continue;
  } catch (...) {
    // No exception may leave the audio callback, so a read or conversion error ends the sound just
    // as running dry does.
    return finish();
  }
}

}  // namespace Multimedia
