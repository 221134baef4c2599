// The Qt-side audio player: plays a playable media source through an audio backend, with
// play/pause, seeking, volume and mute for QML, and the fire-and-forget notification sound.
#pragma once

#include "multimedia/AudioBackend.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <boost/shared_ptr.hpp>

#include <functional>

namespace velmora::media {
class av_source;
class audio_convert;
class audio_filter;
class audio_format;
}  // namespace velmora::media

namespace Multimedia {

class Player : public QObject {
  Q_OBJECT
  Q_PROPERTY(Multimedia::Player::State state READ state NOTIFY stateChanged)
 public:
  enum State { StopState = 0, PlayState = 1, PauseState = 2 };
  Q_ENUM(State)

  explicit Player(QObject* parent = nullptr) : QObject(parent) {}
  State state() const { return state_; }

 public slots:
  virtual void play() = 0;
  virtual void pause() = 0;

 signals:
  void stateChanged(Multimedia::Player::State value);

 protected:
  void setState(State state) {
    if (state_ == state) return;
    state_ = state;
    emit stateChanged(state);
  }

 private:
  State state_ = StopState;
};

class AudioPlayer : public Player, public DataProvider {
  Q_OBJECT
  Q_PROPERTY(qlonglong minTime READ minTime CONSTANT)
  Q_PROPERTY(qlonglong maxTime READ maxTime NOTIFY maxTimeChanged)
  Q_PROPERTY(qlonglong time READ time WRITE setTime NOTIFY timeChanged)
  Q_PROPERTY(int minVolume READ minVolume CONSTANT)
  Q_PROPERTY(int maxVolume READ maxVolume CONSTANT)
  Q_PROPERTY(int volume READ volume WRITE setVolume NOTIFY volumeChanged)
  Q_PROPERTY(bool muted READ isMuted WRITE setMuted NOTIFY mutedChanged)
 public:
  // Posted by the audio thread when the source has run dry.
  static constexpr int SourceExhaustedEvent = 1010;

  explicit AudioPlayer(QObject* parent = nullptr);
  ~AudioPlayer() override;

  // Plays the file once through the default output and deletes the player when the sound has
  // ended, or at once when it cannot play (no audio stream, no output device). Never throws;
  // returns the player while it lives (null when the file could not be opened).
  static QPointer<AudioPlayer> playSound(const QString& path);

  // Makes the output of the players that need one from now on (tests play into a fake output);
  // an empty factory restores the PortAudio output.
  using BackendFactory = std::function<AudioBackend*(DataProvider* provider)>;
  static void setBackendFactory(BackendFactory factory);

  // Installs a source (null removes the current one). The player is paused on it when the source
  // has audio and an output stream could be opened, else stopped.
  virtual void resetSource(boost::shared_ptr<velmora::media::av_source> source);
  void initBackend();

  qlonglong minTime() const { return 0; }
  qlonglong maxTime() const;
  qlonglong time() const;
  int minVolume() const { return 0; }
  int maxVolume() const { return 100; }
  int volume() const { return muted_ ? 0 : volume_; }
  bool isMuted() const { return muted_; }
  void setTime(qlonglong ms);
  void setVolume(int volume);
  void setMuted(bool muted);

 public slots:
  void play() override;
  void pause() override;
  void replay() { setTime(0); }

 signals:
  void maxTimeChanged(qlonglong value);
  void timeChanged(qlonglong value, bool isDeep = false);
  void volumeChanged(int value);
  void mutedChanged(bool value);
  void completed();

 protected:
  // The output backend, made on first need; a PortAudio backend unless overridden.
  virtual AudioBackend* createBackend();
  void timerEvent(QTimerEvent* event) override;
  void customEvent(QEvent* event) override;
  ReadResult readAudio(void* buffer, unsigned long long frames) override;

 private:
  void applyGain();

  AudioBackend* backend_ = nullptr;
  boost::shared_ptr<velmora::media::av_source> source_;
  boost::shared_ptr<velmora::media::audio_convert> converter_;
  boost::shared_ptr<velmora::media::audio_filter> filter_;
  int volume_ = 100;
  bool muted_ = false;
  int timerId_ = -1;
};

}  // namespace Multimedia
