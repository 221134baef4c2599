// The advertisement front against a local server: the feed read once, banners downloaded on the
// pool and delivered on the main thread, the banner cache, the rate limits with an injected clock
// and run count, and the end of the feed thread and the banner downloads when the front goes away.
#include "feedback/Advertisement.h"

#include "feedback/RunLogger.h"

#include "fakes.h"
#include "gzip.h"
#include "log_capture.h"
#include "scripted_server.h"

#include "velmora/http/HttpApplicationContext.h"

#include <boost/asio/io_context.hpp>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QFutureWatcherBase>
#include <QImage>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <mutex>
#include <semaphore>

namespace {

using Feedback::Ad;
using Feedback::Advertisement;

QByteArray png(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    image.save(&buffer, "PNG");
    return bytes;
}

// A body gzipped twice, as one "Content-Encoding" list.
std::string twiceGzipped(const std::string& body) {
    const std::string packed = velmora::test::gzipped(body, 2);
    return "HTTP/1.1 200 OK\r\nContent-Encoding: gzip, gzip\r\nContent-Length: " + std::to_string(packed.size()) +
           "\r\nConnection: close\r\n\r\n" + packed;
}

// 64 MiB of zeros gzipped twice: a few kilobytes on the wire.
const std::string& bomb() {
    static const std::string answer = twiceGzipped(std::string(64 * 1024 * 1024, '\0'));
    return answer;
}

std::string response(const std::string& body, std::size_t length) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n" + body;
}

// Serves the feed and the banners by path and counts the requests of each path. Paths starting
// with "/stall" get no answer until the client goes away.
struct AdServer {
    AdServer()
        : server([this](velmora::test::ScriptedSession& session) {
              const std::string request = session.readRequest();
              const auto from = request.find(' ') + 1;
              const std::string path = request.substr(from, request.find(' ', from) - from);
              {
                  std::lock_guard<std::mutex> lock(mutex);
                  ++counts[path];
              }
              if (path.rfind("/stall", 0) == 0) {
                  stalled.release();
                  session.readUntilClosed();
                  return;
              }
              const std::string banner = png(40, 20).toStdString();
              if (path == "/ads.xml") session.send(response(feed, feed.size()));
              else if (path == "/banner.png" || path == "/quiet.png") session.send(response(banner, banner.size()));
              else if (path == "/cut.png") session.send(response(banner.substr(0, 10), banner.size()));
              else if (path == "/junk.png") session.send(response("no picture", 10));
              else if (path == "/twice.png") session.send(twiceGzipped(banner));
              else if (path == "/bomb.png") session.send(bomb());
              else session.send("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
              session.close();
          }) {
        const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
        // A banner path is on this server; a banner with a scheme stands as written.
        auto place = [&base](const char* id, const char* ad, const std::string& banner) {
            return std::string("<place") + (id ? std::string(" id=\"") + id + "\"" : "") + "><ad id=\"" + ad +
                   "\" rate=\"1\"><url>https://x.test/" + ad + "</url><text>Ad " + ad + "</text><bannerurl>" +
                   (banner.rfind("/", 0) == 0 ? base + banner : banner) + "</bannerurl></ad></place>";
        };
        QFile local(folder.filePath(QStringLiteral("banner.png")));
        local.open(QIODevice::WriteOnly);
        local.write(png(40, 20));
        local.close();
        feed = "<feed><group><application>" + place("banner", "b", "/banner.png") + place("cut", "c", "/cut.png") +
               place("junk", "j", "/junk.png") + place("quiet", "q", "/quiet.png") + place("nobanner", "n", "") +
               place("slow", "s", "/stall.png") +
               place("local", "l", QUrl::fromLocalFile(local.fileName()).toString().toStdString()) +
               place("zero", "z", "file:///dev/zero") +
               place("inline", "d", "data:image/png;base64," + png(40, 20).toBase64().toStdString()) +
               place("twice", "t", "/twice.png") + place("bomb", "x", "/bomb.png") +
               place(nullptr, "all", "/banner.png") +
               "</application></group></feed>";
    }
    QString url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(QLatin1String(path));
    }
    int count(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        return counts[path];
    }

    QTemporaryDir folder;
    std::string feed;
    std::mutex mutex;
    std::map<std::string, int> counts;
    std::binary_semaphore stalled{0};
    velmora::test::ScriptedServer server;
};

struct AdvertisementFixture : ::testing::Test {
    // A front over the local feed, ready to answer.
    std::unique_ptr<Advertisement> makeReady() {
        auto ads = std::make_unique<Advertisement>(context, QStringLiteral("imagecompressor"),
                                                   QStringLiteral("26.0.0.1"), server.url("/ads.xml"));
        QSignalSpy ready(ads.get(), &Advertisement::initialized);
        EXPECT_TRUE(ready.wait(10000));
        return ads;
    }
    // Waits until no banner download of the front is left.
    static bool settled(Advertisement& ads) {
        return QTest::qWaitFor([&ads] { return ads.findChildren<QFutureWatcherBase*>().isEmpty(); }, 10000);
    }

    boost::asio::io_context io;
    velmora::http::HttpApplicationContext context{io.get_executor()};
    AdServer server;
};

TEST_F(AdvertisementFixture, BannersArriveOnTheMainThreadAndAreCached) {
    auto ads = std::make_unique<Advertisement>(context, QStringLiteral("imagecompressor"), QStringLiteral("26.0.0.1"),
                                               server.url("/ads.xml"));
    QList<Ad> received;
    bool mainThread = true;
    QObject::connect(ads.get(), &Advertisement::retreived, ads.get(), [&](const Ad& ad) {
        mainThread = mainThread && QThread::currentThread() == qApp->thread();
        received << ad;
    });
    // Asked before the feed is read: nothing now and nothing later.
    ads->retreiveIgnoringRestrictions(QStringLiteral("banner"));
    QSignalSpy ready(ads.get(), &Advertisement::initialized);
    ASSERT_TRUE(ready.wait(10000));
    ASSERT_TRUE(settled(*ads));
    EXPECT_TRUE(received.isEmpty());
    EXPECT_EQ(server.count("/banner.png"), 0);

    // Two requests before the first banner arrived both download it.
    ads->retreiveIgnoringRestrictions(QStringLiteral("banner"));
    ads->retreiveIgnoringRestrictions(QStringLiteral("banner"));
    ASSERT_TRUE(settled(*ads));
    ASSERT_EQ(received.size(), 2);
    EXPECT_TRUE(mainThread);
    EXPECT_EQ(server.count("/banner.png"), 2);
    const Ad& ad = received[0];
    EXPECT_TRUE(ad.valid);
    EXPECT_EQ(ad.id, QStringLiteral("b"));
    EXPECT_EQ(ad.url, QStringLiteral("https://x.test/b"));
    EXPECT_EQ(ad.text, QStringLiteral("Ad b"));
    EXPECT_EQ(ad.banner.size(), QSize(40, 20));

    // Cached now: the catch-all place with the same banner is answered at once.
    ads->retreiveIgnoringRestrictions(QString());
    ASSERT_EQ(received.size(), 3);
    EXPECT_EQ(received[2].id, QStringLiteral("all"));
    EXPECT_EQ(received[2].banner.size(), QSize(40, 20));
    EXPECT_EQ(server.count("/banner.png"), 2);

    // A banner cut short gives nothing and is asked for again; bytes that are no picture give a
    // null banner, which is cached; an advertisement without a banner never comes.
    received.clear();
    for (const char* place : {"cut", "cut", "junk", "nobanner"}) {
        ads->retreiveIgnoringRestrictions(QString::fromLatin1(place));
        ASSERT_TRUE(settled(*ads));
    }
    EXPECT_EQ(server.count("/cut.png"), 2);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].id, QStringLiteral("j"));
    EXPECT_TRUE(received[0].banner.isNull());
    ads->retreiveIgnoringRestrictions(QStringLiteral("junk"));
    EXPECT_EQ(received.size(), 2);
    EXPECT_EQ(server.count("/junk.png"), 1);

    // Switched off: the banner is still fetched and cached, but nothing is handed over.
    received.clear();
    ads->setEnabled(false);
    ads->retreiveIgnoringRestrictions(QStringLiteral("quiet"));
    ASSERT_TRUE(settled(*ads));
    EXPECT_EQ(server.count("/quiet.png"), 1);
    ads->retreiveIgnoringRestrictions(QStringLiteral("quiet"));
    EXPECT_TRUE(received.isEmpty());
    ads->setEnabled(true);
    ads->retreiveIgnoringRestrictions(QStringLiteral("quiet"));
    EXPECT_EQ(received.size(), 1);
    EXPECT_EQ(server.count("/quiet.png"), 1);
    EXPECT_EQ(server.count("/ads.xml"), 1);
}

// Banners load only from the web: a local file, a device that never ends and inline data are not
// read, and their advertisements never come (as without a banner).
TEST_F(AdvertisementFixture, BannersComeOnlyFromTheWeb) {
    auto ads = makeReady();
    ASSERT_TRUE(ads);
    QSignalSpy received(ads.get(), &Advertisement::retreived);
    for (const char* place : {"local", "zero", "inline"}) {
        SCOPED_TRACE(place);
        ads->retreiveIgnoringRestrictions(QString::fromLatin1(place));
        ASSERT_TRUE(settled(*ads));
        QCoreApplication::processEvents();
        EXPECT_EQ(received.size(), 0);
    }
    // The same front still takes a web banner.
    ads->retreiveIgnoringRestrictions(QStringLiteral("banner"));
    ASSERT_TRUE(settled(*ads));
    EXPECT_EQ(received.size(), 1);
}

// A banner download stops at 4 MiB of decoded body: a banner that unpacks beyond it (a few
// kilobytes gzipped twice into 64 MiB) is a failed download, so nothing is handed over or cached
// and the next request downloads it again. A banner gzipped twice within the bound still comes.
TEST_F(AdvertisementFixture, BannersStopAtTheBound) {
    ASSERT_LT(bomb().size(), 100u * 1024);
    auto ads = makeReady();
    ASSERT_TRUE(ads);
    QList<Ad> received;
    QObject::connect(ads.get(), &Advertisement::retreived, ads.get(), [&](const Ad& ad) { received << ad; });
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ads->retreiveIgnoringRestrictions(QStringLiteral("bomb"));
        ASSERT_TRUE(settled(*ads));
        QCoreApplication::processEvents();
        EXPECT_TRUE(received.isEmpty());
        EXPECT_EQ(server.count("/bomb.png"), attempt);
    }
    ads->retreiveIgnoringRestrictions(QStringLiteral("twice"));
    ASSERT_TRUE(settled(*ads));
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].id, QStringLiteral("t"));
    EXPECT_EQ(received[0].banner.size(), QSize(40, 20));
}

TEST_F(AdvertisementFixture, RateLimitsFollowRunsVisibilityAndTime) {
    auto ads = makeReady();
    ASSERT_TRUE(ads);
    ads->retreiveIgnoringRestrictions(QString());  // caches the banner, so every fetch answers at once
    ASSERT_TRUE(settled(*ads));
    QSignalSpy received(ads.get(), &Advertisement::retreived);
    const QDateTime start(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    feedback_test::FixedClock clock(start);
    struct Step {
        int runs;
        bool visible;
        bool enabled;
        int seconds;  // after the start
        bool fetches;
    };
    const Step steps[] = {
        {2, true, true, 0, false},     {3, true, true, 0, true},     {3, true, true, 30, false},
        {3, true, true, 31, true},     {9, false, true, 1000, false}, {10, false, true, 1000, true},
        {10, false, true, 1180, false}, {10, false, true, 1181, true}, {50, true, false, 5000, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.seconds);
        QSettings().setValue(QStringLiteral("Notification/runCount"), step.runs);
        Feedback::RunLogger::resetCache();
        ads->setVisible(step.visible);
        ads->setEnabled(step.enabled);
        clock.set(start.addSecs(step.seconds));
        received.clear();
        ads->retreive();
        EXPECT_EQ(received.size(), step.fetches ? 1 : 0);
    }
    QSettings().remove(QStringLiteral("Notification/runCount"));
    Feedback::RunLogger::resetCache();
}

TEST_F(AdvertisementFixture, QuittingEndsTheFeedThreadAndTheBannerDownloads) {
    velmora::test::LogCapture capture;
    // The feed is still being downloaded when the application quits.
    {
        Advertisement::initialize(context, QStringLiteral("imagecompressor"), QStringLiteral("26.0.0.1"),
                                  server.url("/stall.xml"));
        bool initialized = false;
        QObject::connect(Advertisement::instance(), &Advertisement::initialized, [&initialized] { initialized = true; });
        ASSERT_TRUE(server.stalled.try_acquire_for(std::chrono::seconds(10)));
        Advertisement::deleter();
        EXPECT_FALSE(Advertisement::isInitialized());
        QCoreApplication::processEvents();
        EXPECT_FALSE(initialized);
    }
    // A banner is being downloaded.
    {
        auto ads = makeReady();
        ASSERT_TRUE(ads);
        QSignalSpy received(ads.get(), &Advertisement::retreived);
        ads->retreiveIgnoringRestrictions(QStringLiteral("slow"));
        ASSERT_TRUE(server.stalled.try_acquire_for(std::chrono::seconds(10)));
        ads.reset();
        QCoreApplication::processEvents();
        EXPECT_EQ(received.size(), 0);
    }
    // Both downloads were cancelled, none given up after a time-out.
    EXPECT_GE(capture.count("cancel"), 2u);
    EXPECT_TRUE(server.server.waitIdle());
}

}  // namespace
