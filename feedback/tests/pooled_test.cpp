// The feedback services over the real requests pool, against local servers on 127.0.0.1.
#include "feedback/Analytics.h"
#include "feedback/MessageCenter.h"
#include "feedback/PoolSender.h"

#include "fakes.h"
#include "log_capture.h"
#include "tiny_http_server.h"

#include "velmora/http/HttpApplicationContext.h"
#include "velmora/http/HttpRequestsPool.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using Feedback::Analytics;

namespace {

// Requests run on a separate thread that drives io, while the test body and its Qt event loop stay
// on the main thread. Results therefore arrive later, and the tests wait for them with the QTRY
// macros.
struct PooledFixture : ::testing::Test {
    void SetUp() override {
        // Points user settings at the scratch folder, so the services neither read nor change the
        // settings of the person running the tests. It has to precede the first use of a service.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        ioThread = std::thread([this] { io.run(); });
        pool = velmora::http::HttpRequestsPool::create(context, 20);
        sender = Feedback::poolSender(pool);
    }
    void TearDown() override {
        // The pool is stopped while the io thread still runs, and only then is the guard released
        // and the context stopped. The join comes last and cannot be left out: destroying a
        // std::thread that is still joinable ends the program.
        pool->stop();
        pool.reset();
        work.reset();
        io.stop();
        ioThread.join();
    }

    QTemporaryDir settings;
    boost::asio::io_context io;
    // Keeps io.run() from returning while no request is pending; without it the thread could
    // finish before the first hit is sent. It is declared after io because it is built from its
    // executor.
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work{io.get_executor()};
    std::thread ioThread;
    velmora::http::HttpApplicationContext context{io.get_executor()};
    std::shared_ptr<velmora::http::HttpRequestsPool> pool;
    std::shared_ptr<Feedback::RequestSender> sender;
};

// The request line and the named headers of a received request; the z value is cut off.
struct Received {
    QByteArray target;
    QByteArray userAgent;
    QByteArray cacheControl;
    int userAgents = 0;
};

// Splits at line feeds and trims each part, which also removes the carriage return that ends HTTP
// header lines.
Received parse(const QByteArray& request) {
    Received result;
    const QList<QByteArray> lines = request.split('\n');
    QByteArray line = lines.value(0).trimmed();
    // Cutting at the last "&z=" also drops the protocol version behind it, leaving "GET
    // /collect?...". A line without that parameter is kept whole.
    result.target = line.mid(0, line.lastIndexOf("&z="));
    for (const QByteArray& header : lines) {
        // Header names are compared in lower case, as HTTP does not distinguish case there. The 11
        // and 14 used below are the lengths of the two names with their colons.
        if (header.toLower().startsWith("user-agent:")) {
            result.userAgent = header.mid(11).trimmed();
            // Counted because a second User-Agent header would overwrite the first value here and
            // otherwise go unnoticed.
            ++result.userAgents;
        }
        if (header.toLower().startsWith("cache-control:"))
            result.cacheControl = header.mid(14).trimmed();
    }
    return result;
}

}  // namespace

TEST_F(PooledFixture, LocalCollectorsReceiveByteExactHits) {
    base_test::TinyHttpServer collector;
    Analytics::initialize(sender, QString(), QStringLiteral("cid-1"), QStringLiteral("Image Compressor"),
                          QStringLiteral("26.1/b"));
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(collector.port());
    Analytics::instance()->setCollectors({base + QStringLiteral("/collect"), base + QStringLiteral("/g/collect")});
    // Shared start of each expected query. The empty first text argument shows up as an empty tid,
    // the space in the name is written as %20, and the slash in the version stays as it is.
    const QByteArray head = "?v=1&tid=&cid=cid-1&t=event&an=Image%20Compressor&av=26.1/b";
    struct Case {
        const char* what;
        std::function<void()> send;
        QByteArray query;
    };
    // An empty label leaves out el, and a missing value leaves out ev, but a value of 0 is still
    // sent as ev=0. In the third case the scheduled property joins those of the event; decoded,
    // cprop reads {"affiliate":"x","segment":2}, with the keys in alphabetical order.
    const Case cases[] = {
        {"empty label", [] { Analytics::addEvent(QStringLiteral("Onboarding"), QStringLiteral("Finish"), QString()); },
         head + "&ec=Onboarding&ea=Finish"},
        {"ampersand and value 0", [] { Analytics::addEvent(QStringLiteral("a &"), QStringLiteral("b"), QString(), 0); },
         head + "&ec=a%20%26&ea=b&ev=0"},
        {"merged properties",
         [] {
             Analytics::scheduleUserProperties({{QStringLiteral("segment"), 2}});
             Analytics::addEvent(QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("l"), boost::none,
                                 {{QStringLiteral("affiliate"), QStringLiteral("x")}});
         },
         head + "&ec=c&ea=d&el=l&cprop=%7B%22affiliate%22%3A%22x%22%2C%22segment%22%3A2%7D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The server keeps the requests of earlier cases, so each case remembers where its own
        // begin. One event adds two requests, one for each collector.
        const qsizetype before = collector.requests().size();
        c.send();
        QTRY_COMPARE_WITH_TIMEOUT(collector.requests().size(), before + 2, 5000);
        QList<Received> got{parse(collector.requests()[before]), parse(collector.requests()[before + 1])};
        // The two collectors are served in no fixed order. Sorting by target puts "/collect"
        // before "/g/collect", so the indexes below are reliable.
        std::sort(got.begin(), got.end(), [](const Received& a, const Received& b) { return a.target < b.target; });
        EXPECT_EQ(got[0].target, "GET /collect" + c.query);
        EXPECT_EQ(got[1].target, "GET /g/collect" + c.query);
        for (const Received& r : got) {
            EXPECT_EQ(r.userAgent, "velmora-analytics");
            EXPECT_EQ(r.userAgents, 1);
            EXPECT_EQ(r.cacheControl, "no-cache, no-store");
        }
    }
    delete Analytics::instance();
}

TEST_F(PooledFixture, FailedHitIsLogged) {
    // The server answers with status 503 and a short body; the body has to appear in the log
    // entry, which ties the entry to this reply.
    base_test::TinyHttpServer collector(503, "busy");
    Analytics::initialize(sender, QString(), QString(), QString(), QString());
    Analytics::instance()->setCollectors({QStringLiteral("http://127.0.0.1:%1/collect").arg(collector.port())});
    velmora::test::LogCapture capture;
    Analytics::addEvent(QStringLiteral("c"), QStringLiteral("a"));
    // The condition asks for exactly one entry, so a failure logged twice by the time of the check
    // does not pass.
    QTRY_VERIFY_WITH_TIMEOUT(capture.count("request error: ") == 1u, 5000);
    EXPECT_NE(capture.withPrefix("request error: ").at(0).message.find("Content: busy"), std::string::npos);
    delete Analytics::instance();
}

TEST_F(PooledFixture, MessageFeedServedLocally) {
    feedback_test::ManualTimers timers;
    // Two messages are served, but only m1 fits: the run count of 4 is a multiple of its "each"
    // value 2, while m2 names macos and the parameters below say linux.
    base_test::TinyHttpServer feed(
        200, "<feed><message><id>m1</id><title>T</title><content>C</content><launch each=\"2\"/></message>"
             "<message><id>m2</id><content>C2</content><platforms><platform name=\"macos\"/></platforms></message>"
             "</feed>");
    Feedback::MessageCenterLaunchParams params;
    params.url = QStringLiteral("http://127.0.0.1:%1/messages.xml").arg(feed.port());
    params.applicationVersion = QStringLiteral("26.1");
    params.platform = QStringLiteral("linux-x86_64");
    params.runCount = 4;
    Feedback::MessageCenter centre(sender, std::move(params));
    // The spy is connected before start, so no message can slip by before counting begins.
    QSignalSpy received(&centre, &Feedback::MessageCenter::messageReceived);
    centre.start();
    // The timers are manual, so the fetch is set off by calling the callback that start armed.
    timers.last()->callback();
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 5000);
    EXPECT_EQ(received.at(0).at(0).value<Feedback::Message>().id, QStringLiteral("m1"));
    // After the reply the timer must be started again with the regular interval, or the feed would
    // be read only once.
    QTRY_COMPARE_WITH_TIMEOUT(timers.last()->starts.back(), Feedback::MessageCenter::fetchIntervalMs, 5000);
    EXPECT_TRUE(feed.requests().at(0).startsWith("GET /messages.xml HTTP/1.1\r\n"));
}
