#include "feedback/MessageCenter.h"

#include "fakes.h"
#include "log_capture.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSignalSpy>

#include <boost/asio/error.hpp>

#include <gtest/gtest.h>

using Feedback::Message;
using Feedback::MessageCenter;
using Feedback::MessageCenterLaunchParams;

namespace {

MessageCenterLaunchParams launch(int runCount = 1) {
    MessageCenterLaunchParams params;
    params.url = QStringLiteral("https://feed.test/messages.xml");
    params.applicationName = QStringLiteral("ic");
    params.applicationVersion = QStringLiteral("26.1.0");
    params.platform = QStringLiteral("linux-x86_64");
    params.countryCode = QStringLiteral("DE");
    params.runCount = runCount;
    return params;
}

QByteArray feed(const QByteArray& messages) { return "<?xml version=\"1.0\"?><feed>" + messages + "</feed>"; }

QByteArray message(const QByteArray& id, const QByteArray& filters, const QByteArray& extra = {}) {
    return "<message><id>" + id + "</id><title>T " + id + "</title><content>C</content>" + filters + extra +
           "</message>";
}

const QDateTime now(QDate(2026, 6, 15), QTime(12, 0));

QStringList ids(const QList<Message>& messages) {
    QStringList result;
    for (const Message& m : messages)
        result << m.id;
    return result;
}

}  // namespace

TEST(MessageCenter, Filters) {
    struct Case {
        const char* what;
        QByteArray filters;
        int runCount;
        bool delivered;
    };
    const Case cases[] = {
        {"no filter", "", 1, true},
        {"platform in other case", "<platforms><platform name=\"Linux-X86_64\"/></platforms>", 1, true},
        {"other platform", "<platforms><platform name=\"macos-arm64\"/></platforms>", 1, false},
        {"platforms without children", "<platforms/>", 1, true},
        {"platform without name", "<platforms><platform/></platforms>", 1, false},
        {"country listed", "<countries><country code=\"fr\"/><country code=\"de\"/></countries>", 1, true},
        {"country not listed", "<countries><country code=\"FR\"/></countries>", 1, false},
        {"inside the period", "<date from=\"Mon, 01 Jun 2026 00:00:00 +0000\" to=\"Wed, 01 Jul 2026 00:00:00 +0000\"/>", 1, true},
        {"before the period", "<date from=\"Wed, 01 Jul 2026 00:00:00 +0000\"/>", 1, false},
        {"after the period", "<date to=\"Mon, 01 Jun 2026 00:00:00 +0000\"/>", 1, false},
        {"malformed to", "<date to=\"soon\"/>", 1, false},
        {"malformed from", "<date from=\"soon\"/>", 1, true},
        {"version exact", "<version exact=\"26.1.0\"/>", 1, true},
        {"version exact differs", "<version exact=\"26.1\"/>", 1, false},
        {"version minimum equal", "<version minimum=\"26.1.0\"/>", 1, true},
        {"version minimum above", "<version minimum=\"26.2\"/>", 1, false},
        {"version maximum equal", "<version maximum=\"26.1.0\"/>", 1, true},
        {"version maximum below", "<version maximum=\"26.0.9\"/>", 1, false},
        {"launch maximum 3, run 2", "<launch maximum=\"3\"/>", 2, true},
        {"launch maximum 3, run 3", "<launch maximum=\"3\"/>", 3, false},
        {"launch minimum", "<launch minimum=\"5\"/>", 4, false},
        {"launch exact", "<launch exact=\"4\"/>", 4, true},
        {"launch each 5, run 10", "<launch each=\"5\"/>", 10, true},
        {"launch each 5, run 11", "<launch each=\"5\"/>", 11, false},
        {"launch each 0", "<launch each=\"0\"/>", 10, false},
        {"launch each negative", "<launch each=\"-5\"/>", 10, false},
        {"launch each no number", "<launch each=\"five\"/>", 10, false},
    };
    MessageCenter centre(std::shared_ptr<Feedback::RequestSender>(), launch());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = centre.extractMessages({feed(message("m", c.filters)), launch(c.runCount), now});
        EXPECT_EQ(result.size(), c.delivered ? 1 : 0);
    }
}

TEST(MessageCenter, MessageFields) {
    MessageCenter centre(std::shared_ptr<Feedback::RequestSender>(), launch());
    const QByteArray document = feed(
        "<message><id>a</id><permanent>TRUE</permanent><title>Hello</title><content>Text</content>"
        "<actions><action title=\"Open\" url=\"https://x.test/a\"/><action title=\"Run\" url=\"file:///bin/sh\"/>"
        "<action title=\"Js\" url=\"javascript:alert(1)\"/></actions>"
        "<attributes><attribute name=\"k\" value=\"1\"/><attribute name=\"k\" value=\"2\"/></attributes></message>"
        "<message><id>b</id><permanent> true</permanent><title>B</title><analyticsId>b-stat</analyticsId>"
        "<content>x</content></message>"
        "<message><id></id><content>x</content></message>"
        "<message><id>d</id><content></content></message>"
        "<other><id>e</id><content>x</content></other>");
    velmora::test::LogCapture capture;
    const auto messages = centre.extractMessages({document, launch(), now});
    ASSERT_EQ(ids(messages), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(messages[0].permanent);
    EXPECT_EQ(messages[0].analyticsId, QStringLiteral("Hello"));
    ASSERT_EQ(messages[0].actions.size(), 1);
    EXPECT_EQ(messages[0].actions[0], (Feedback::MessageAction{QStringLiteral("Open"), QStringLiteral("https://x.test/a")}));
    EXPECT_EQ(messages[0].attributes.value(QStringLiteral("k")), QStringLiteral("2"));
    EXPECT_FALSE(messages[1].permanent);
    EXPECT_EQ(messages[1].analyticsId, QStringLiteral("b-stat"));
    EXPECT_EQ(capture.count("extracted 2 messages"), 1u);

    EXPECT_TRUE(centre.extractMessages({"not xml <", launch(), now}).isEmpty());
    EXPECT_TRUE(centre.extractMessages({"", launch(), now}).isEmpty());
}

TEST(MessageCenter, FetchScheduleAndDeliveryState) {
    QSettings().clear();
    feedback_test::ManualTimers timers;
    feedback_test::FixedClock clock(now);
    auto sender = std::make_shared<feedback_test::RecordingSender>();
    QByteArray body = feed(message("p", "", "<permanent>true</permanent>") + message("a", "") + message("b", ""));
    int status = 200;
    sender->respond = [&](const velmora::http::HttpSimpleRequest&) {
        velmora::http::HttpSimpleResponse response;
        if (status != 200)
            response.error = boost::asio::error::connection_refused;
        response.content = body.toStdString();
        return response;
    };
    MessageCenter centre(sender, launch());
    QSignalSpy received(&centre, &MessageCenter::messageReceived);
    auto* timer = timers.last();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->starts.empty());  // nothing before start()
    centre.start();
    EXPECT_EQ(timer->starts, std::vector<int>({30000}));
    EXPECT_TRUE(sender->requests.empty());

    auto fetch = [&] {
        received.clear();
        timer->callback();
        QCoreApplication::processEvents();
        QStringList got;
        for (const auto& arguments : received)
            got << arguments.at(0).value<Message>().id;
        return got;
    };
    // One new message per fetch; a permanent one that was shown comes again every time.
    EXPECT_EQ(fetch(), QStringList({QStringLiteral("p")}));
    EXPECT_EQ(timer->starts.back(), 900000);
    EXPECT_EQ(sender->requests.back().url, "https://feed.test/messages.xml");
    EXPECT_TRUE(sender->requests.back().headers.empty());
    EXPECT_EQ(fetch(), QStringList({QStringLiteral("p"), QStringLiteral("a")}));
    EXPECT_EQ(timer->starts.back(), 900000);
    EXPECT_EQ(fetch(), QStringList({QStringLiteral("p"), QStringLiteral("b")}));
    EXPECT_EQ(timer->starts.back(), 21600000);
    EXPECT_EQ(fetch(), QStringList({QStringLiteral("p")}));
    EXPECT_EQ(timer->starts.back(), 21600000);
    EXPECT_TRUE(QSettings().value(QStringLiteral("MessageCenter/a")).toBool());

    status = 500;
    EXPECT_TRUE(fetch().isEmpty());
    EXPECT_EQ(timer->starts.back(), 21600000);
    status = 200;
    body = "<<<";
    EXPECT_TRUE(fetch().isEmpty());
    EXPECT_EQ(timer->starts.back(), 21600000);
}

TEST(MessageCenter, EmptyFeedAddressFetchesNothing) {
    feedback_test::ManualTimers timers;
    auto sender = std::make_shared<feedback_test::RecordingSender>();
    MessageCenterLaunchParams params = launch();
    params.url.clear();
    MessageCenter centre(sender, std::move(params));
    centre.start();
    EXPECT_TRUE(timers.last()->starts.empty());
}
