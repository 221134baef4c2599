// The notification sound: a push with the sound switch on plays the application's "alert.mp3"
// once, decoded for real and pulled through a fake audio output as a device would pull it.
#include "notification/Center.h"

#include "multimedia/AudioBackend.h"
#include "multimedia/AudioPlayer.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Multimedia::DataProvider;

struct OutputLog {
    std::vector<DataProvider*> providers;
    int streams = 0;
    int starts = 0;
    int destroyed = 0;
};

class FakeOutput : public Multimedia::AudioBackend {
public:
    explicit FakeOutput(OutputLog& log) : log_(log) {}
    ~FakeOutput() override { ++log_.destroyed; }
    bool available() override { return true; }
    bool start() override {
        ++log_.starts;
        return true;
    }
    bool pause() override { return true; }
    bool stop() override { return true; }
    bool abort() override { return true; }
    void resetStream() override {}
    bool createStream(Multimedia::StreamSettings) override {
        ++log_.streams;
        return true;
    }

private:
    OutputLog& log_;
};

TEST(NotificationSound, PushWithTheSwitchOnPlaysTheAlertOnce) {
    QSettings().clear();
    OutputLog log;
    Multimedia::AudioPlayer::setBackendFactory([&log](DataProvider* provider) {
        log.providers.push_back(provider);
        return new FakeOutput(log);
    });
    Notification::Center::setSystemNotifier({[] { return false; }, {}});
    Notification::Center center;
    // The application's own file, found through the data folder's rule.
    QGuiApplication::setDesktopFileName(QStringLiteral(APPLICATION_ID));
    center.setAudioFilePath(QStringLiteral("alert.mp3"));
    EXPECT_EQ(center.soundPath(), QStringLiteral(APPLICATION_DATA_DIR "/audio/alert.mp3"));
    ASSERT_TRUE(QFileInfo(center.soundPath()).isFile()) << center.soundPath().toStdString();

    // Off by default; an irrelevant push stays silent whatever the switch.
    center.pushNotification(Notification::Params());
    EXPECT_TRUE(log.providers.empty());
    center.setNotificationSoundEnabled(true);
    EXPECT_TRUE(QSettings().value(QStringLiteral("Settings/notificationSoundEnabled")).toBool());
    center.pushNotification(Notification::Params(), {}, {}, true);
    EXPECT_TRUE(log.providers.empty());

    center.pushNotification(Notification::Params());
    ASSERT_EQ(log.providers.size(), 1u);
    EXPECT_EQ(log.streams, 1);
    EXPECT_EQ(log.starts, 1);

    std::vector<float> buffer(512 * 2);
    int soundFrames = 0;
    auto result = DataProvider::Continue;
    for (int i = 0; i < 1000 && result == DataProvider::Continue; ++i) {
        result = log.providers[0]->readAudio(buffer.data(), 512);
        for (int f = 0; f < 512; ++f) soundFrames += buffer[2 * f] != 0.0f;
    }
    EXPECT_EQ(result, DataProvider::Abort);
    EXPECT_GT(soundFrames, 10000);  // about a third of a second at 44100 Hz
    // The sound has ended: the player goes, with its output.
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.destroyed == 1; }, 5000));
    EXPECT_EQ(log.providers.size(), 1u);

    Multimedia::AudioPlayer::setBackendFactory({});
    Notification::Center::setSystemNotifier({});
}

}  // namespace
