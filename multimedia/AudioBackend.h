// The audio output behind the player: an abstract backend and its PortAudio implementation.
#pragma once

#include <QObject>

#include <memory>

namespace Multimedia {

// What the output stream asks for; the player always asks for 2 channels at 44100 Hz.
struct StreamSettings {
  int channels = 2;
  int sampleRate = 44100;
};

// Fills output buffers on the audio thread: `frames` frames of interleaved 32-bit float samples.
class DataProvider {
 public:
  enum ReadResult { Continue = 0, Abort = 1, Complete = 2 };
  virtual ReadResult readAudio(void* buffer, unsigned long long frames) = 0;

 protected:
  ~DataProvider() = default;
};

class AudioBackend : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  // Whether there is an output device to play on.
  virtual bool available() = 0;
  virtual bool start() = 0;
  virtual bool pause() = 0;
  virtual bool stop() = 0;
  // Ends an active stream at once; an inactive stream is left alone (true).
  virtual bool abort() = 0;
  // Stops, closes and deletes the stream, if there is one.
  virtual void resetStream() = 0;
  // Opens a new output stream on the default device; false (and the old stream kept) on failure.
  virtual bool createStream(StreamSettings settings) = 0;
};

// PortAudio output through its object binding. PortAudio is initialised while the backend lives
// and terminated when it dies, so several backends may live at once. Without an output device
// (common on servers) available() answers false and nothing is opened.
class PortAudioBackend : public AudioBackend {
  Q_OBJECT
 public:
  explicit PortAudioBackend(DataProvider* provider);
  ~PortAudioBackend() override;

  bool available() override;
  bool start() override;
  bool pause() override;
  bool stop() override;
  bool abort() override;
  void resetStream() override;
  bool createStream(StreamSettings settings) override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace Multimedia
