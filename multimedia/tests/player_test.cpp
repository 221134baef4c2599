// The player against a scripted backend (buffer counts, the end of the sound, seeking, volume and
// mute), and the PortAudio backend on a machine without an output device.
#include "media_fixtures.h"

#include "multimedia/AudioPlayer.h"

#include "velmora/ffmpeg/av_source.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Multimedia::AudioPlayer;
using Multimedia::DataProvider;
using Multimedia::Player;

// What the scripted backend saw; outlives the backend, which the player deletes.
struct BackendLog {
  std::mutex mutex;
  std::vector<int> soundFrames;  // per callback: frames with a sample other than 0
  std::vector<DataProvider::ReadResult> results;
  std::vector<float> firstValues;  // first left sample of each callback
  int streams = 0, starts = 0, aborts = 0;
  Multimedia::StreamSettings settings;
  bool available = true;
};

// Calls the provider from a thread of its own, 512 frames at a time, as an audio device would,
// until the provider answers anything but Continue.
class ScriptedBackend : public Multimedia::AudioBackend {
 public:
  ScriptedBackend(DataProvider* provider, std::shared_ptr<BackendLog> log) : provider_(provider), log_(std::move(log)) {}
  ~ScriptedBackend() override { join(); }

  bool available() override { return log_->available; }
  bool createStream(Multimedia::StreamSettings settings) override {
    std::lock_guard lock(log_->mutex);
    ++log_->streams;
    log_->settings = settings;
    return true;
  }
  bool start() override {
    join();
    {
      std::lock_guard lock(log_->mutex);
      ++log_->starts;
    }
    running_ = true;
    thread_ = std::thread([this] {
      std::vector<float> buffer(512 * 2);
      while (!stopRequested_) {
        const auto result = provider_->readAudio(buffer.data(), 512);
        int sound = 0;
        for (int f = 0; f < 512; ++f) sound += buffer[2 * f] != 0.0f || buffer[2 * f + 1] != 0.0f;
        {
          std::lock_guard lock(log_->mutex);
          log_->soundFrames.push_back(sound);
          log_->results.push_back(result);
          log_->firstValues.push_back(buffer[0]);
        }
        if (result != DataProvider::Continue) break;
      }
      running_ = false;
    });
    return true;
  }
  bool pause() override { return stop(); }
  bool stop() override {
    join();
    return true;
  }
  bool abort() override {
    std::lock_guard lock(log_->mutex);
    ++log_->aborts;
    return true;
  }
  void resetStream() override { join(); }

 private:
  void join() {
    if (!thread_.joinable()) return;
    stopRequested_ = true;
    thread_.join();
    stopRequested_ = false;
  }

  DataProvider* provider_;
  std::shared_ptr<BackendLog> log_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<bool> stopRequested_{false};
};

class ScriptedPlayer : public AudioPlayer {
 public:
  explicit ScriptedPlayer(std::shared_ptr<BackendLog> log) : log_(std::move(log)) {}

 protected:
  Multimedia::AudioBackend* createBackend() override { return new ScriptedBackend(this, log_); }

 private:
  std::shared_ptr<BackendLog> log_;
};

// Runs the event loop until the object is gone; false after 10 s.
bool waitForDestruction(QObject* object) {
  if (object == nullptr) return true;
  QPointer<QObject> guard(object);
  QEventLoop loop;
  QObject::connect(object, &QObject::destroyed, &loop, &QEventLoop::quit);
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  loop.exec();
  return guard.isNull();
}

boost::shared_ptr<velmora::media::av_source> open(const std::string& path) {
  return velmora::media::av_source_creator::create(path.c_str());
}

TEST(MultimediaPlayer, PlaysASoundToItsEndAndGoes) {
  velmora::test::MediaFixtures fixtures;
  auto log = std::make_shared<BackendLog>();
  auto* player = new ScriptedPlayer(log);
  QObject::connect(player, &AudioPlayer::completed, player, &QObject::deleteLater);
  int completed = 0;
  QObject::connect(player, &AudioPlayer::completed, [&] { ++completed; });
  std::vector<Player::State> states;
  QObject::connect(player, &Player::stateChanged, [&](Player::State s) { states.push_back(s); });

  player->resetSource(open(fixtures.toneWav()));  // exactly 22050 frames
  EXPECT_EQ(player->state(), Player::PauseState);
  EXPECT_EQ(player->maxTime(), 500);
  EXPECT_EQ(log->settings.channels, 2);
  EXPECT_EQ(log->settings.sampleRate, 44100);
  player->play();
  EXPECT_EQ(player->state(), Player::PlayState);
  ASSERT_TRUE(waitForDestruction(player));

  EXPECT_EQ(completed, 1);
  // Deletion removes the source: the player ends stopped.
  EXPECT_EQ(states, (std::vector<Player::State>{Player::PauseState, Player::PlayState, Player::PauseState,
                                                Player::StopState}));
  std::lock_guard lock(log->mutex);
  ASSERT_EQ(log->soundFrames.size(), 45u);
  for (size_t i = 0; i < 43; ++i) {
    EXPECT_EQ(log->soundFrames[i], 512) << i;
    EXPECT_EQ(log->results[i], DataProvider::Continue) << i;
  }
  EXPECT_EQ(log->soundFrames[43], 34);  // 22050 - 43 x 512, then silence
  EXPECT_EQ(log->results[43], DataProvider::Continue);
  EXPECT_EQ(log->soundFrames[44], 0);
  EXPECT_EQ(log->results[44], DataProvider::Abort);
}

TEST(MultimediaPlayer, Mp3SoundsPlayWhatTheDecoderGives) {
  velmora::test::MediaFixtures fixtures;
  const std::string file = fixtures.sineMp3();
  const long long frames = velmora::test::probeDecodedSamples(file);
  auto log = std::make_shared<BackendLog>();
  auto* player = new ScriptedPlayer(log);
  QObject::connect(player, &AudioPlayer::completed, player, &QObject::deleteLater);
  player->resetSource(open(file));
  player->play();
  ASSERT_TRUE(waitForDestruction(player));
  std::lock_guard lock(log->mutex);
  long long played = 0;
  for (int n : log->soundFrames) played += n;
  // A sine starts at 0, so the very first frame counts as silence.
  EXPECT_NEAR(static_cast<double>(played), static_cast<double>(frames), 2);
  EXPECT_EQ(log->soundFrames.size(), static_cast<size_t>((frames + 511) / 512 + 1));
}

TEST(MultimediaPlayer, VolumeMuteAndSeeking) {
  velmora::test::MediaFixtures fixtures;
  auto log = std::make_shared<BackendLog>();
  std::vector<std::string> emitted;
  std::vector<std::pair<qlonglong, bool>> times;
  ScriptedPlayer player(log);  // after the lists: its destruction still emits
  QObject::connect(&player, &AudioPlayer::volumeChanged, [&](int v) { emitted.push_back("volume " + std::to_string(v)); });
  QObject::connect(&player, &AudioPlayer::mutedChanged, [&](bool m) { emitted.push_back(m ? "muted" : "unmuted"); });
  QObject::connect(&player, &AudioPlayer::timeChanged, [&](qlonglong t, bool deep) { times.emplace_back(t, deep); });

  player.setMuted(true);
  EXPECT_EQ(player.volume(), 0);
  player.setVolume(50);
  EXPECT_EQ(emitted, (std::vector<std::string>{"volume 0", "muted", "volume 50", "unmuted", "volume 50"}));
  EXPECT_FALSE(player.isMuted());

  // A source installed while muted plays silence.
  player.setMuted(true);
  player.resetSource(open(fixtures.toneWav()));
  ASSERT_EQ(player.state(), Player::PauseState);
  player.play();
  QEventLoop loop;
  QObject::connect(&player, &AudioPlayer::completed, &loop, &QEventLoop::quit);
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  loop.exec();
  {
    std::lock_guard lock(log->mutex);
    ASSERT_FALSE(log->soundFrames.empty());
    for (int n : log->soundFrames) EXPECT_EQ(n, 0);
  }
  // The end of the sound rewound the source.
  EXPECT_EQ(player.state(), Player::PauseState);
  EXPECT_EQ(player.time(), 0);

  // Out-of-range times seek to the start; each jump is reported as deep.
  player.setMuted(false);
  player.setTime(200);
  EXPECT_EQ(player.time(), 200);
  times.clear();
  player.setTime(-5);
  EXPECT_EQ(player.time(), 0);
  player.setTime(300);
  player.setTime(player.maxTime() + 1);
  EXPECT_EQ(player.time(), 0);
  EXPECT_EQ(times, (std::vector<std::pair<qlonglong, bool>>{{0, true}, {300, true}, {0, true}}));

  // After the seek to 300 ms and back, playback starts from the first sample again.
  {
    std::lock_guard lock(log->mutex);
    log->firstValues.clear();
  }
  player.play();
  loop.exec();
  std::lock_guard lock(log->mutex);
  ASSERT_FALSE(log->firstValues.empty());
  // The tone starts at 0.5 + 0.25 x sin(0); the volume is 50.
  EXPECT_NEAR(log->firstValues[0], 0.25f, 0.001f);
}

TEST(MultimediaPlayer, NothingToPlayLeavesThePlayerStopped) {
  velmora::test::MediaFixtures fixtures;
  auto log = std::make_shared<BackendLog>();
  ScriptedPlayer player(log);
  player.resetSource(open(fixtures.make("still.png", {"-f", "lavfi", "-i", "color=c=blue:s=32x32", "-frames:v", "1"})));
  EXPECT_EQ(player.state(), Player::StopState);
  player.play();
  EXPECT_EQ(player.state(), Player::StopState);
  EXPECT_EQ(player.maxTime(), 0);

  log->available = false;  // no output device
  player.resetSource(open(fixtures.toneWav()));
  EXPECT_EQ(player.state(), Player::StopState);
  EXPECT_EQ(log->streams, 0);
}

TEST(MultimediaPlayer, PlaySoundNeverLeavesAPlayerBehind) {
  velmora::test::MediaFixtures fixtures;
  // No such file: nothing is created.
  EXPECT_TRUE(AudioPlayer::playSound(QString::fromStdString(fixtures.path("missing.mp3"))).isNull());
  // A picture has no audio: the player goes at once.
  const std::string picture = fixtures.make("still.png", {"-f", "lavfi", "-i", "color=c=blue:s=32x32", "-frames:v", "1"});
  EXPECT_TRUE(waitForDestruction(AudioPlayer::playSound(QString::fromStdString(picture))));
  // A real sound through PortAudio: without an output device (as on CI) the player ends stopped
  // and goes; with one it plays to the end and goes. Two at once are independent.
  auto first = AudioPlayer::playSound(QString::fromStdString(fixtures.toneWav()));
  auto second = AudioPlayer::playSound(QString::fromStdString(fixtures.sineMp3()));
  ASSERT_FALSE(first.isNull());
  ASSERT_FALSE(second.isNull());
  EXPECT_TRUE(waitForDestruction(first));
  EXPECT_TRUE(waitForDestruction(second));
}

}  // namespace
