#include "feedback/MessageCenter.h"

#include "hostile_xml_qt.h"
#include "fakes.h"
#include "log_capture.h"
#include "resource_limits.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <boost/asio/error.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "velmora/util/document_limits.h"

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

namespace {

// The title as an attribute value: what stands before its first markup, without the entity that
// holds markup (Qt's reader took it in a value, the parser refuses the document) and the external
// one (no reader takes that in a value).
QByteArray attributeOf(QByteArray title) {
    title.replace("&e;", "").replace("&ext;", "");
    return title.left(title.indexOf('<') < 0 ? title.size() : title.indexOf('<'));
}

}  // namespace

// The centre reads texts and attributes as Qt's DOM read them: entities and references replaced,
// text that is only white space between two pieces of markup dropped (CDATA kept), the whole text of
// the first direct child, attribute values normalised.
TEST(MessageCenter, TextsReadAsTheDomReadsThem) {
    const QByteArray doctype = "<!DOCTYPE feed [<!ENTITY sp \" \"><!ENTITY x \"x\"><!ENTITY e \"<b/> \">"
                               "<!ENTITY ext SYSTEM \"file:///etc/passwd\">]>";
    const QByteArray titles[] = {
        " ",
        "&#32;",
        "&#160;\xC2\xA0\xE3\x80\x80",
        " &amp; ",
        "a<!--x--> <?p?> b",
        " <![CDATA[ ]]> ",
        "<![CDATA[]]>",
        "&sp;",
        " &sp; ",
        " &x; ",
        "x&e;y",
        "a<b> c </b> <b>d</b>",
        " \n\t ",
        "x\r\ny",
        "&#x1F600;",
        " &ext; ",
        "a&ext;b",
        "\xEF\xBF\xBD",
        "<title>inner</title>",
    };
    MessageCenter centre(std::shared_ptr<Feedback::RequestSender>(), launch());
    for (const QByteArray& title : titles) {
        SCOPED_TRACE(title.toStdString());
        const QByteArray document = doctype +
                                    "<feed><message><id>m</id><content>C</content><x><title>not direct</title></x>"
                                    "<title>" + title + "</title><title>second</title><actions><action title=\"" +
                                    attributeOf(title) +
                                    "\tz\r\n\" url=\"https://x.test/a\"/></actions></message></feed>";
        QDomDocument dom;
        ASSERT_TRUE(dom.setContent(QString::fromUtf8(document)));
        const QDomElement message = dom.documentElement().firstChildElement(QStringLiteral("message"));
        const QList<Message> messages = centre.extractMessages({document, launch(), now});
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].title, message.firstChildElement(QStringLiteral("title")).text());
        ASSERT_EQ(messages[0].actions.size(), 1);
        EXPECT_EQ(messages[0].actions[0].title, message.firstChildElement(QStringLiteral("actions"))
                                                    .firstChildElement(QStringLiteral("action"))
                                                    .attribute(QStringLiteral("title")));
    }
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
        const std::size_t armed = timer->starts.size();
        timer->callback();
        // The feed is read off this thread: the fetch ends when the next one is armed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return timer->starts.size() > armed; }, 10000));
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

namespace {

QByteArray nestedFeed(int levels) {
    QByteArray inner = "x";
    for (int i = 0; i < levels - 3; ++i)
        inner = "<n>" + inner + "</n>";
    // feed > message > attributes > nested elements
    return feed(message("deep", "", "<attributes>" + inner + "</attributes>"));
}

// About 1 MB of nesting with nothing else: read as a tree, it takes minutes and then the stack.
QByteArray hostileFeed() {
    const int levels = 1024 * 1024 / 7;
    QByteArray text;
    text.reserve(levels * 7 + 16);
    text += "<feed>";
    for (int i = 0; i < levels; ++i)
        text += "<n>";
    for (int i = 0; i < levels; ++i)
        text += "</n>";
    return text + "</feed>";
}

// Just under the size bound, well-formed and flat: many messages meant for another platform.
QByteArray largeFeed() {
    const QByteArray one = message("m", "<platforms><platform name=\"other\"/></platforms>");
    QByteArray messages;
    while (static_cast<std::size_t>(messages.size() + one.size()) + 64 < velmora::feedDocumentMaxBytes)
        messages += one;
    return feed(messages + message("last", ""));
}

}  // namespace

// A document type read up to a parameter-entity reference: what it declares after it is not there.
// The message is delivered as read, with a warning once for the declarations and one for each
// reference in text that read as nothing; a feed refused logs its refusal only.
TEST(MessageCenter, DeclarationsNotReadAreLogged) {
    const QByteArray after = "<!DOCTYPE feed [<!ENTITY % pe \"\"> %pe; <!ENTITY brand \"Zelto\">]>";
    const QByteArray before = "<!DOCTYPE feed [<!ENTITY brand \"Zelto\"> <!ENTITY % pe \"\"> %pe;]>";
    const QByteArray used = "<feed><message><id>m</id><title>Try &brand; now</title><content>C &brand;</content>"
                            "</message></feed>";
    const std::string declarations = "message feed: declarations after a parameter-entity reference are not read";
    const std::string skipped = "message feed: skipped a reference to an undeclared entity: &brand;";
    struct Case {
        const char* what;
        QByteArray document;
        QStringList titles;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"declared after the reference", after + used, {QStringLiteral("Try  now")}, {declarations, skipped, skipped}},
        {"declared before the reference", before + used, {QStringLiteral("Try Zelto now")}, {declarations}},
        {"declared standalone", "<?xml version=\"1.0\" standalone=\"yes\"?>" + after + used,
         {QStringLiteral("Try Zelto now")}, {}},
        {"refused", after + nestedFeed(65).mid(nestedFeed(65).indexOf("<feed>")), {},
         {"message feed refused: document nests deeper than 64 levels"}},
    };
    MessageCenter centre(std::shared_ptr<Feedback::RequestSender>(), launch());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        velmora::test::LogCapture capture;
        QStringList titles;
        for (const Message& m : centre.extractMessages({c.document, launch(), now}))
            titles << m.title;
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(capture.warnings(), c.warnings);
    }
}

// Documents nested deeper than 64 levels or larger than 4 MiB deliver nothing and leave one error
// line; a document at the bounds is read as before.
TEST(MessageCenter, DeepOrLargeFeedsAreRefused) {
    MessageCenter centre(std::shared_ptr<Feedback::RequestSender>(), launch());
    struct Case {
        const char* what;
        QByteArray document;
        int messages;
        const char* error;
    };
    const Case cases[] = {
        {"64 levels", nestedFeed(64), 1, nullptr},
        {"65 levels", nestedFeed(65), 0, "message feed refused: document nests deeper than 64 levels"},
        {"1 MB of nesting", hostileFeed(), 0, "message feed refused: document nests deeper than 64 levels"},
        {"4 MiB", largeFeed(), 1, nullptr},
        {"over 4 MiB", feed(message("m", "", QByteArray(4 * 1024 * 1024, ' '))), 0,
         "message feed refused: document of 4194"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        velmora::test::LogCapture capture;
        EXPECT_EQ(centre.extractMessages({c.document, launch(), now}).size(), c.messages);
        if (c.error) {
            const auto lines = capture.withPrefix(c.error);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].level, velmora::log::error);
        } else {
            EXPECT_TRUE(capture.warnings().empty());
        }
    }
}

namespace {

// One spelling of a feed: what comes before the root and around the message.
struct Spelling {
    const char* what;
    QByteArray prologue;
    QByteArray before;
    QByteArray after;
};

// A feed with one message whose attributes hold `levels` nested elements below feed > message >
// attributes.
QByteArray spelledFeed(const Spelling& spelling, int levels) {
    QByteArray inner = "x";
    for (int i = 0; i < levels - 3; ++i)
        inner = "<n>" + inner + "</n>";
    return spelling.prologue + "<feed>" + spelling.before + message("m", "", "<attributes>" + inner + "</attributes>") +
           spelling.after + "</feed>";
}

}  // namespace

// The check reads the text the DOM reader reads, the body decoded as UTF-8, so no encoding
// declaration or byte-order mark makes it stop early and pass. Each spelling is tried 65 levels
// deep (refused with one error line) and shallow (still read).
TEST(MessageCenter, EverySpellingIsCheckedAsItIsRead) {
    const QByteArray declaration = "<?xml version=\"1.0\"?>";
    const QByteArray utf16 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>";
    const QByteArray bom = "\xEF\xBB\xBF";
    const Spelling spellings[] = {
        {"plain", declaration, "", ""},
        {"UTF-8 byte-order mark", bom + declaration, "", ""},
        {"declared UTF-16", utf16, "", ""},
        {"declared UTF-16 after a byte-order mark", bom + utf16, "", ""},
        {"declared UTF-16 in single quotes", "<?xml version='1.0' encoding='utf-16'?>\n", "", ""},
        {"declared x-none", "<?xml version=\"1.0\" encoding=\"x-none\"?>", "", ""},
        {"declared ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "", ""},
        {"no declaration", "", "", ""},
        {"doctype with quotes and brackets", utf16 + "<!DOCTYPE feed [<!ENTITY q \"']>\"><!-- ]> ' -->]>", "", ""},
        {"comment holding markup", utf16, "<!-- <feed><message> ' \" ]]> -->", "<!--<n>-->"},
        {"CDATA holding markup", utf16, "<x><![CDATA[</x><n> ' <!--]]></x>", ""},
        {"processing instruction holding markup", utf16, "<?p <n> ' ?>", ""},
        {"undeclared prefix", utf16, "<p:x/>", ""},
    };
    MessageCenter centre(std::shared_ptr<Feedback::RequestSender>(), launch());
    for (const Spelling& spelling : spellings) {
        SCOPED_TRACE(spelling.what);
        {
            velmora::test::LogCapture capture;
            EXPECT_TRUE(centre.extractMessages({spelledFeed(spelling, 65), launch(), now}).isEmpty());
            EXPECT_EQ(capture.withPrefix("message feed refused: document nests deeper than 64 levels").size(), 1u);
        }
        {
            velmora::test::LogCapture capture;
            EXPECT_EQ(ids(centre.extractMessages({spelledFeed(spelling, 5), launch(), now})), QStringList{"m"});
            EXPECT_TRUE(capture.warnings().empty());
        }
    }
    // About 1 MB of nesting behind a declaration the DOM reader ignores: refused, not read.
    velmora::test::LogCapture capture;
    EXPECT_TRUE(centre.extractMessages({utf16 + hostileFeed(), launch(), now}).isEmpty());
    EXPECT_EQ(capture.withPrefix("message feed refused: document nests deeper than 64 levels").size(), 1u);
}

// What the reader cannot read gives no messages; no error line is written for it, as for any
// document that is no XML. The text is UTF-8 whatever its first bytes look like: UTF-16 is not read
// with or without a byte-order mark.
TEST(MessageCenter, UnreadableFeedsAreRefused) {
    MessageCenter centre(std::shared_ptr<Feedback::RequestSender>(), launch());
    const QByteArray unreadable[] = {
        "", "not xml <", feed(message("m", "")) + "<extra/>", feed(message("m", "")).replace("</feed>", "</fed>"),
        QByteArray("\xFF\xFE<\0f\0/\0>\0", 10), QByteArray("<\0f\0/\0>\0", 8)};
    for (const QByteArray& document : unreadable) {
        SCOPED_TRACE(document.toStdString());
        velmora::test::LogCapture capture;
        EXPECT_TRUE(centre.extractMessages({document, launch(), now}).isEmpty());
        EXPECT_TRUE(capture.warnings().empty());
    }
}

namespace {

// Whether the centre made of the row's document what the row says, with the log lines of it.
bool agrees(const velmora::test::HostileXml& row, const velmora::test::HostileDocument& document,
            const QList<Message>& messages, const velmora::test::LogCapture& capture) {
    using V = velmora::test::XmlVerdict;
    const std::size_t refusals = capture.count("message feed refused: ");
    const bool read = messages.size() == 1 && messages[0].title.toStdString() == document.readText &&
                      messages[0].actions.size() == 1 &&
                      messages[0].actions[0].title.toStdString() == document.readAttribute && refusals == 0;
    const bool refused = messages.isEmpty() && refusals == 1;
    switch (row.utf8Verdict) {
    case V::Read:
        return read;
    case V::Refused:
        return refused && capture.count("message feed refused: " + row.refusal) == 1;
    case V::Unreadable:
        return messages.isEmpty() && capture.warnings().empty();
    case V::NotRead:
        return messages.isEmpty();
    case V::ReadOrRefused:
        return read || refused;
    }
    return false;
}

// In the child: each row's feed, at `size` bytes, read within 5 s of processor time and 128 MB of
// address space more than the child maps before it.
[[noreturn]] void readHostileFeeds(const std::vector<velmora::test::HostileXml>& rows, std::size_t size) {
    velmora::test::limitAddressSpace(128);
    MessageCenter centre(std::shared_ptr<Feedback::RequestSender>(), launch());
    bool all = true;
    for (const auto& row : rows) {
        std::fprintf(stderr, "%s: ", row.what.c_str());
        const velmora::test::ChildCpuTimeBound bound(5);
        const velmora::test::HostileDocument document = row.make(velmora::test::kMessageFeedFrame, size);
        velmora::test::LogCapture capture;
        const QList<Message> messages =
            centre.extractMessages({QByteArray::fromStdString(document.bytes), launch(), now});
        const bool agreed = agrees(row, document, messages, capture);
        const auto errors = capture.warnings();
        std::fprintf(stderr, "%s, %lld messages, %s\n", agreed ? "as expected" : "NOT AS EXPECTED",
                     static_cast<long long>(messages.size()), errors.empty() ? "" : errors.front().c_str());
        all = all && agreed;
    }
    std::_Exit(all ? 0 : 1);
}

}  // namespace

// The table of hostile documents, each as large as a feed may be, gives what the table says, within
// bounds of processor time and address space that only the parser's own limits keep; the family of
// encodings has a row for every encoding Qt knows (smaller documents: the encoding decides).
TEST(MessageCenter, HostileFeedsCostNoMoreThanTheBoundsAllow) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const velmora::test::QtHostileXml table = velmora::test::qtHostileXml();
    for (const auto& row : table.others)
        EXPECT_EXIT(readHostileFeeds({row}, velmora::feedDocumentMaxBytes), ::testing::ExitedWithCode(0), "")
            << row.family << ": " << row.what;
    EXPECT_GT(table.encodings.size(), 150u);
    EXPECT_EXIT(readHostileFeeds(table.encodings, 64 * 1024), ::testing::ExitedWithCode(0), "");
}

namespace {

// In the child: a feed whose one message holds nearly 4 MiB of text, read with too little memory
// for it; the child exits 0 when the reading ended in the centre (no messages, one error line).
[[noreturn]] void readWithoutMemory(const QByteArray& document) {
    MessageCenter centre(std::shared_ptr<Feedback::RequestSender>(), launch());
    velmora::test::LogCapture capture;
    velmora::test::limitAddressSpace(16);
    const QList<Message> messages = centre.extractMessages({document, launch(), now});
    const std::size_t errors = capture.count("xml parse exception: ") + capture.count("message feed refused: ");
    std::fprintf(stderr, "%lld messages, %zu error lines\n", static_cast<long long>(messages.size()), errors);
    std::_Exit(messages.isEmpty() && errors == 1 ? 0 : 1);
}

}  // namespace

// Memory running out while a feed is read (std::bad_alloc from any allocation of the reading) ends
// the reading with an error line; nothing leaves the centre.
TEST(MessageCenter, RunningOutOfMemoryEndsTheReadingOnly) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "sanitizer builds reserve address space beyond any bound";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QByteArray document =
        feed(message("m", "", "<title>" + QByteArray(velmora::feedDocumentMaxBytes - 1024, 'x') + "</title>"));
    EXPECT_EXIT(readWithoutMemory(document), ::testing::ExitedWithCode(0), "");
}

// The feed is asked for with the size bound, and whatever it holds is read off the window's thread:
// a timer on that thread keeps ticking while a hostile and a large feed are handled, and the
// messages are still delivered there.
TEST(MessageCenter, FeedIsReadOffTheWindowThread) {
    QSettings().clear();
    feedback_test::ManualTimers timers;
    feedback_test::FixedClock clock(now);
    auto sender = std::make_shared<feedback_test::RecordingSender>();
    QByteArray body;
    sender->respond = [&](const velmora::http::HttpSimpleRequest&) {
        velmora::http::HttpSimpleResponse response;
        response.content = body.toStdString();
        return response;
    };
    MessageCenter centre(sender, launch());
    QStringList delivered;
    bool onWindowThread = true;
    QObject::connect(&centre, &MessageCenter::messageReceived, &centre, [&](const Message& m) {
        onWindowThread = onWindowThread && QThread::currentThread() == qApp->thread();
        delivered << m.id;
    });
    auto* timer = timers.last();
    centre.start();

    struct Case {
        const char* what;
        QByteArray document;
        QStringList delivered;
    };
    const Case cases[] = {
        {"1 MB of nesting", hostileFeed(), {}},
        {"4 MiB of messages", largeFeed(), {QStringLiteral("last")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        body = c.document;
        delivered.clear();
        const std::size_t armed = timer->starts.size();
        const auto longestGap = feedback_test::longestEventLoopGap([&] { timer->callback(); },
                                                                   [&] { return timer->starts.size() > armed; }, 60000);
        ASSERT_TRUE(longestGap);
        // At most 10 ms of work between two turns; reading the large feed on this thread takes
        // 70-130 ms of its processor time.
        EXPECT_TRUE(longestGap->neverHeldLong(50))
            << "the window's thread worked " << longestGap->longest << " ms between two turns of its loop, in "
            << longestGap->total << " ms";
        EXPECT_EQ(delivered, c.delivered);
        EXPECT_EQ(timer->starts.back(), MessageCenter::fetchIntervalMs);
    }
    EXPECT_TRUE(onWindowThread);
    ASSERT_FALSE(sender->requests.empty());
    EXPECT_EQ(sender->requests.back().maxContentSize, velmora::feedDocumentMaxBytes);
}

// A centre destroyed while its feed is still being read waits for the reading and delivers nothing.
TEST(MessageCenter, DestroyedWhileReading) {
    QSettings().clear();
    feedback_test::ManualTimers timers;
    auto sender = std::make_shared<feedback_test::RecordingSender>();
    const QByteArray body = largeFeed();
    sender->respond = [&](const velmora::http::HttpSimpleRequest&) {
        velmora::http::HttpSimpleResponse response;
        response.content = body.toStdString();
        return response;
    };
    int delivered = 0;
    {
        MessageCenter centre(sender, launch());
        QObject::connect(&centre, &MessageCenter::messageReceived, [&] { ++delivered; });
        centre.start();
        timers.last()->callback();
        QCoreApplication::processEvents();  // the response is handled and the reading starts
    }
    QTest::qWait(50);
    EXPECT_EQ(delivered, 0);
}
