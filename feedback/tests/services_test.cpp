/*
 * Checks the small process-wide services around the application: test segments, link parameters,
 * the link table, run counting and support mail. Most cases prepare QSettings, initialize a
 * service, and then read back three things: the stored settings, the requests held by a recording
 * sender and the addresses that would have been opened. Settings and service instances outlive a
 * single test, so each test clears what it depends on and deletes or resets what it created. Time
 * is replaced by manual timers and a fixed clock; the mail program is replaced by a small script
 * on PATH.
 */
#include "agreement/AgreementManager.h"
#include "feedback/ABTesting.h"
#include "feedback/Analytics.h"
#include "feedback/Communication.h"
#include "feedback/RunLogger.h"
#include "feedback/UrlParams.h"

#include "fakes.h"
#include "links.h"

#include "base/Platform.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace Feedback;

namespace {

// Every timer of this test program is manual, so the first-run page is checked without waiting.
feedback_test::ManualTimers& manualTimers() {
    // Built on the first call and kept until the program ends. The RunLogger tests call this
    // before RunLogger::initialize, so that the timer created there is a manual one that last()
    // can find.
    static feedback_test::ManualTimers timers;
    return timers;
}

QSettings organisation() { return {}; }

// Two stores have to be emptied: the application's own settings and the "Applications" store that
// is shared under the organisation name. The segment tests use both, so clearing one would let
// values leak into the next case.
void clearSettings() {
    QSettings().clear();
    QSettings(QCoreApplication::organizationName(), QStringLiteral("Applications")).clear();
}

}  // namespace

// Runs the start-up of the segment service against three states of the stored settings, then
// checks experiment lists with a segment fixed by hand.
TEST(ABTesting, SegmentMigrationAndExperiments) {
    struct Case {
        const char* what;
        QVariant storedId;       // organisation-wide "AB Testing/id" before the start
        QVariant storedVersion;  // "AB Testing/Version" before the start
        bool oldKeys;
        int expected;  // -1: drawn
    };
    // In the second case the shared id 7 competes with the old application key, which holds 9; the
    // expected 7 shows that the shared value wins. The first case has nothing stored, so its
    // number is drawn and only its range can be checked.
    const Case cases[] = {
        {"first start anywhere", {}, {}, false, -1},
        {"id kept without version", 7u, {}, true, 7},
        {"migrated before", 4u, 2, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearSettings();
        QSettings shared(QCoreApplication::organizationName(), QStringLiteral("Applications"));
        if (c.storedId.isValid())
            shared.setValue(QStringLiteral("AB Testing/id"), c.storedId);
        if (c.storedVersion.isValid())
            shared.setValue(QStringLiteral("AB Testing/Version"), c.storedVersion);
        shared.sync();
        if (c.oldKeys) {
            QSettings().setValue(QStringLiteral("AB Tesing/id"), 9);
            QSettings().setValue(QStringLiteral("AB Tesing/Version"), 1);
        }
        auto sender = std::make_shared<feedback_test::RecordingSender>();
        Analytics::initialize(std::static_pointer_cast<RequestSender>(sender), QString(), QString(), QString(), QString());
        Analytics::instance()->setCollectors({QStringLiteral("https://c.test/collect")});

        ABTesting::initialize();
        const unsigned int segment = ABTesting::segment();
        QSettings after(QCoreApplication::organizationName(), QStringLiteral("Applications"));
        // Whatever was stored before, each start must end with version 2 and with the segment in
        // use written to the shared store.
        EXPECT_EQ(after.value(QStringLiteral("AB Testing/Version")).toInt(), 2);
        EXPECT_EQ(after.value(QStringLiteral("AB Testing/id")).toUInt(), segment);
        EXPECT_LE(segment, 9u);
        if (c.expected >= 0)
            EXPECT_EQ(segment, static_cast<unsigned int>(c.expected));
        // The old keys must be gone from the application's settings in every case; only the second
        // case really had them.
        EXPECT_FALSE(QSettings().contains(QStringLiteral("AB Tesing/id")));
        EXPECT_FALSE(QSettings().contains(QStringLiteral("AB Tesing/Version")));
        // Any later event must carry the segment without being told. For segment 7 the decoded
        // property is {"segment":7}.
        Analytics::addEvent(QStringLiteral("c"), QStringLiteral("a"));
        ASSERT_EQ(sender->requests.size(), 1u);
        EXPECT_NE(sender->requests[0].url.find("&cprop=%7B%22segment%22%3A" + std::to_string(segment) + "%7D"),
                  std::string::npos);
        // Both instances go before the next case, which has to run the start-up again with other
        // settings and another sender.
        delete ABTesting::instance();
        delete Analytics::instance();
    }

    // A segment given here replaces the stored or drawn one, which makes the membership checks
    // below predictable.
    ABTesting::initialize(boost::optional<unsigned int>(3));
    EXPECT_EQ(ABTesting::segment(), 3u);
    EXPECT_TRUE(ABTesting::addExperiment(QStringLiteral("e"), {1, 2}));
    // Segments run from 0 to 9, so 10 makes the whole list invalid. The list also contains the
    // current segment 3: had it been accepted even in part, the membership check below would be
    // true.
    EXPECT_FALSE(ABTesting::addExperiment(QStringLiteral("e"), {3, 10}));
    EXPECT_FALSE(ABTesting::addExperiment(QStringLiteral("e"), {-1}));
    EXPECT_FALSE(ABTesting::isInExperiment(QStringLiteral("e")));  // the earlier list stayed
    // A valid list under an existing name replaces the earlier {1, 2}. An unknown name simply
    // counts as not taking part.
    EXPECT_TRUE(ABTesting::addExperiment(QStringLiteral("e"), {3, 9}));
    EXPECT_TRUE(ABTesting::isInExperiment(QStringLiteral("e")));
    EXPECT_FALSE(ABTesting::isInExperiment(QStringLiteral("unknown")));
    ABTesting::removeExperiment(QStringLiteral("e"));
    EXPECT_FALSE(ABTesting::isExperimentExist(QStringLiteral("e")));
    delete ABTesting::instance();
}

TEST(UrlParams, AddParams) {
    EXPECT_TRUE(UrlParams::addParams(QStringLiteral("https://a.test/")).isEmpty());  // no instance yet
    // The segment is fixed at 4 for all cases, since it ends the parameters that addParams
    // appends.
    ABTesting::initialize(boost::optional<unsigned int>(4));
    struct Case {
        const char* what;
        QString affiliate;
        QString locale;
        const char* url;
        UrlParams::Options options;
        const char* expected;
    };
    // Parameters go before the first "#", and everything from there on is kept. An address that
    // already has utm_source gets neither source nor utm_source. The locale is cut to its
    // language, so de_DE gives de, except that zh_TW becomes zh-TW, and English adds nothing. An
    // existing download=1 does not stop download=true from being added.
    const Case cases[] = {
        {"plain", {}, "en_US", "https://a.test/p", {},
         "https://a.test/p?source=ic&utm_source=ic&utm_medium=from_product&segment=4"},
        {"affiliate", "aff1", "en", "https://a.test/p", {},
         "https://a.test/p?source=ic&utm_source=ic&utm_medium=from_product&affiliate=aff1&segment=4"},
        {"query and fragment", {}, "de_DE", "https://a.test/p?x=1#top#two", UrlParams::LocaleOption,
         "https://a.test/p?x=1&source=ic&utm_source=ic&utm_medium=from_product&redirect-locale=de&segment=4#top#two"},
        {"utm_source present", {}, "en", "https://a.test/?utm_source=x", {},
         "https://a.test/?utm_source=x&utm_medium=from_product&segment=4"},
        {"Taiwan whole, download twice", {}, "zh_TW", "https://a.test/?download=1",
         UrlParams::LocaleOption | UrlParams::DownloadOption,
         "https://a.test/?download=1&source=ic&utm_source=ic&utm_medium=from_product&redirect-locale=zh-TW"
         "&download=true&segment=4"},
        {"english never redirects", {}, "en", "https://a.test/", UrlParams::LocaleOption,
         "https://a.test/?source=ic&utm_source=ic&utm_medium=from_product&segment=4"},
        {"two letters unchanged", {}, "fr", "https://a.test/", UrlParams::LocaleOption,
         "https://a.test/?source=ic&utm_source=ic&utm_medium=from_product&redirect-locale=fr&segment=4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UrlParams::initialize(QStringLiteral("ic"), c.locale, c.affiliate);
        EXPECT_EQ(UrlParams::addParams(QString::fromLatin1(c.url), c.options), QString::fromLatin1(c.expected));
        delete UrlParams::instance();
    }
    delete ABTesting::instance();
}

TEST(UrlParams, ClientIdentifierIsStoredOnce) {
    // Removing the stored value forces the next call to make a new identifier.
    QSettings().remove(QStringLiteral("Analytics/clientId"));
    const QString id = User::identifier();
    // 36 characters are 32 hexadecimal digits and 4 hyphens, the usual form of a UUID without
    // braces.
    EXPECT_EQ(id.size(), 36);
    EXPECT_FALSE(id.startsWith(u'{'));
    EXPECT_EQ(QSettings().value(QStringLiteral("Analytics/clientId")).toString(), id);
    EXPECT_EQ(User::identifier(), id);
    // Asking for the affiliate must not create one: the answer is empty and no key is written,
    // unlike the client identifier above.
    EXPECT_TRUE(Affiliate::identifier().isEmpty());
    EXPECT_FALSE(QSettings().contains(QStringLiteral("Analytics/affiliateId")));
}

TEST(Links, ResetReplacesTheTable) {
    // Counts its own destructions through a pointer to a counter in the test, so the counter can
    // still be read after the object is gone.
    struct Counted : feedback_test::TestLinks {
        explicit Counted(int* deleted) : deleted(deleted) {}
        ~Counted() override { ++*deleted; }
        int* deleted;
    };
    Links::reset(nullptr);
    EXPECT_EQ(Links::instance(), nullptr);
    int deleted = 0;
    Links::reset(std::make_unique<Counted>(&deleted));
    auto second = std::make_unique<Counted>(&deleted);
    Links* pointer = second.get();
    Links::reset(std::move(second));
    // One deletion means that the second reset destroyed the first table and left the new one
    // alive.
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(Links::instance(), pointer);
    // The table still holds a pointer to the local counter, so it has to be destroyed before this
    // function returns.
    Links::reset(nullptr);
}

// Each case stores a run count, starts the logger once, and checks the new count, the two hits and
// whether the page timer was armed.
TEST(RunLogger, CountsRunsAndReportsThem) {
    manualTimers();
    feedback_test::OpenedUrls opened;
    Links::reset(std::make_unique<feedback_test::TestLinks>());
    // The fixed date explains the expected properties: 3 February is day 31 + 3 = 34 of 2026.
    feedback_test::FixedClock clock(QDateTime(QDate(2026, 2, 3), QTime(10, 0), Qt::UTC));
    QCoreApplication::setApplicationVersion(QStringLiteral("26.1"));
    struct Case {
        const char* what;
        int stored;
        bool sendStatistics;
        bool openPage;
        const char* label;
        int value;
        int stored_after;
    };
    // The label and value describe the runs before this one, so a stored 9 reports "Less than 10"
    // with value 9 and leaves 10 behind. The cases sit on the borders: 10 already falls under
    // "Less than 100", and 100 under "More than 100".
    const Case cases[] = {
        {"first", 0, true, true, "First", 0, 1},
        {"negative counts as first", -4, true, true, "First", 0, 1},
        {"tenth", 9, true, true, "Less than 10", 9, 10},
        {"eleventh", 10, true, true, "Less than 100", 10, 11},
        {"hundred and first", 100, true, false, "More than 100", 100, 101},
        {"statistics off", 0, false, true, nullptr, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearSettings();
        opened.urls.clear();
        QSettings().setValue(QStringLiteral("Notification/runCount"), c.stored);
        // Only a later run has a start day already. The stored 31 December 2025 must be reported
        // as day 365 and not be replaced by today's date.
        if (c.stored > 0)
            QSettings().setValue(QStringLiteral("Notification/startDayTime"),
                                 QDateTime(QDate(2025, 12, 31), QTime(1, 0), Qt::UTC));
        auto sender = std::make_shared<feedback_test::RecordingSender>();
        Analytics::initialize(std::static_pointer_cast<RequestSender>(sender), QString(), QString(), QString(), QString());
        Analytics::instance()->setCollectors({QStringLiteral("https://c.test/collect")});
        // The logger is used again within one process, so its remembered values are dropped after
        // the settings are written and before it starts.
        RunLogger::resetCache();

        RunLogger::initialize(c.openPage, c.sendStatistics);
        EXPECT_EQ(QSettings().value(QStringLiteral("Notification/runCount")).toInt(), c.stored_after);
        EXPECT_EQ(RunLogger::runCount(), c.stored_after);
        EXPECT_EQ(QSettings().value(QStringLiteral("Notification/lastVersion")).toString(), QStringLiteral("26.1"));
        // No label stands for statistics switched off: nothing is sent and no start day is stored,
        // yet the run itself was counted above.
        if (!c.label) {
            EXPECT_TRUE(sender->requests.empty());
            EXPECT_FALSE(QSettings().contains(QStringLiteral("Notification/startDayTime")));
        } else {
            ASSERT_EQ(sender->requests.size(), 2u);
            const QUrlQuery run(QUrl(QString::fromStdString(sender->requests[0].url)));
            EXPECT_EQ(run.queryItemValue(QStringLiteral("ea")), QStringLiteral("Run"));
            EXPECT_EQ(run.queryItemValue(QStringLiteral("el"), QUrl::FullyDecoded), QString::fromLatin1(c.label));
            EXPECT_EQ(run.queryItemValue(QStringLiteral("ev")), QString::number(c.value));
            const QString properties = run.queryItemValue(QStringLiteral("cprop"), QUrl::FullyDecoded);
            // A stored count of 0 or below is a first run and takes its start day from the fixed
            // clock; the other cases must keep the stored one.
            EXPECT_EQ(properties, c.stored <= 0 ? QStringLiteral("{\"start_day\":34,\"start_year\":2026}")
                                                : QStringLiteral("{\"start_day\":365,\"start_year\":2025}"));
            const QUrlQuery platform(QUrl(QString::fromStdString(sender->requests[1].url)));
            EXPECT_EQ(platform.queryItemValue(QStringLiteral("ea")), QStringLiteral("Platform"));
            EXPECT_EQ(platform.queryItemValue(QStringLiteral("el"), QUrl::FullyDecoded),
                      Base::Platform::buildPlatform() + u'-' + Base::Platform::version());
        }
        // The first-run page opens one second later on a first run only.
        auto* timer = manualTimers().last();
        ASSERT_NE(timer, nullptr);
        // A negative count is a first run here too. The case with count 100 also has the page
        // switched off, but its count alone would already rule the page out.
        const bool pageExpected = c.stored <= 0 && c.openPage;
        EXPECT_EQ(timer->active, pageExpected);
        if (timer->active) {
            EXPECT_EQ(timer->starts.back(), 1000);
            // The manual timer does not run by itself, so the test switches it off and calls the
            // callback, as if the second had passed.
            timer->active = false;
            timer->callback();
            EXPECT_EQ(opened.urls, QStringList({QStringLiteral("https://links.test/thanks?from=app&install=first")}));
        }
        delete Analytics::instance();
    }
    Links::reset(nullptr);
}

TEST(RunLogger, FirstPageWaitsForTheAgreement) {
    manualTimers();
    clearSettings();
    RunLogger::resetCache();
    Links::reset(std::make_unique<feedback_test::TestLinks>());  // a thanks page to wait with
    Agreement::Manager::initialize(QStringLiteral("app"), QStringLiteral("eula"), 1u);
    RunLogger::initialize(true, false);
    auto* timer = manualTimers().last();
    ASSERT_NE(timer, nullptr);
    // This is a first run with the page wanted, so the missing acceptance is the only thing
    // holding the timer back.
    EXPECT_FALSE(timer->active);
    // The key is made of the name "eula" and version 1 passed to initialize. The setting is
    // written before the signal, because the signal carries no value and a listener has to look
    // the answer up.
    QSettings().setValue(QStringLiteral("Agreement/eula_v1"), true);
    emit Agreement::Manager::instance()->acceptedChanged();
    EXPECT_TRUE(timer->active);
    EXPECT_EQ(timer->starts.back(), 1000);
    timer->active = false;
    delete Agreement::Manager::instance();
    Links::reset(nullptr);
}

TEST(Communication, SupportMailWithFallbackNeverWaitsForTheMailProgram) {
    Links::reset(std::make_unique<feedback_test::TestLinks>());
    // This folder becomes the whole PATH during the calls, so xdg-open is either the script
    // written below or not found at all.
    QTemporaryDir bin;
    const QString argsFile = bin.filePath(QStringLiteral("args"));
    const QString doneFile = bin.filePath(QStringLiteral("done"));
    const QByteArray oldPath = qgetenv("PATH");
    struct Case {
        const char* what;
        const char* script;  // null: no program on PATH
        bool mailOpened;
    };
    // Only a mail program that ends with 0 counts as opened. An exit code of 3 and a missing
    // program both lead to the feedback page instead.
    const Case cases[] = {
        {"mail program answers", "exit 0", true},
        {"mail program fails", "exit 3", false},
        {"no program", nullptr, false},
        // The desktop's opener stays until the mail program closes: the window does not wait.
        {"opener stays", "sleep 3; exit 0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Files of the previous case have to go: an old argument file would look like a new call,
        // and an old script would spoil the case without a program.
        QFile::remove(argsFile);
        QFile::remove(doneFile);
        QFile::remove(bin.filePath(QStringLiteral("xdg-open")));
        if (c.script) {
            QFile program(bin.filePath(QStringLiteral("xdg-open")));
            ASSERT_TRUE(program.open(QIODevice::WriteOnly));
            // The script writes the number of its arguments and then the first argument, each on
            // its own line, before it runs the ending chosen by the case.
            program.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + argsFile.toUtf8() + "'\n" + c.script + "\n");
            program.close();
            program.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        // PATH is narrowed only around the call and put back straight after it, so the rest of the
        // test program is not affected.
        qputenv("PATH", bin.path().toUtf8());
        feedback_test::OpenedUrls opened;
        QElapsedTimer clock;
        clock.start();
        Communication::reportProblem(QStringLiteral("A & B"), QStringLiteral("line1\nline2 \"$(x)\""));
        EXPECT_LT(clock.elapsed(), 1000);  // the old wait was for the opener's end, up to 10 s
        qputenv("PATH", oldPath);
        // The opener's end (or its failure to start) is handled by the event loop.
        if (c.mailOpened) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return QFile(argsFile).size() > 0; }, 10000));
            // The extra wait gives a mistaken fallback time to show up; without it the empty list
            // expected at the end of the case could be read too early.
            QTest::qWait(300);
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.urls.isEmpty(); }, 10000));
        }
        if (c.script) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return QFile(argsFile).size() > 0; }, 10000));
            QFile args(argsFile);
            ASSERT_TRUE(args.open(QIODevice::ReadOnly));
            const QList<QByteArray> lines = args.readAll().split('\n');
            EXPECT_EQ(lines.value(0), "1");  // the whole link is one argument
            const QByteArray link = lines.value(1);
            // The "&" of the title is written as %26, so it cannot start a new mail parameter, and
            // the line break in the text becomes %0A.
            EXPECT_TRUE(link.startsWith("mailto:support@links.test?subject=%28Problem%29%20A%20%26%20B&body=line1%0Aline2"));
            EXPECT_TRUE(link.contains("%0A%0AApplication%20Name%3A%20"));
        }
        EXPECT_EQ(opened.urls, c.mailOpened ? QStringList() : QStringList({QStringLiteral("https://links.test/feedback")}));
    }
    // With an empty text the body starts right away with the two line breaks that separate the
    // application details.
    const QString link = Communication::mailLink(QStringLiteral("Feedback"), QString());
    EXPECT_TRUE(link.startsWith(QStringLiteral("mailto:support@links.test?subject=Feedback&body=%0A%0AApplication%20Name%3A%20")));
    feedback_test::OpenedUrls opened;
    Communication::showSupport();
    EXPECT_EQ(opened.urls, QStringList({QStringLiteral("https://links.test/support")}));

    // A build without the maker's addresses opens nothing at all.
    opened.urls.clear();
    Links::reset(std::make_unique<feedback_test::EmptyLinks>());
    // The folder still holds the script of the last case, so a mail program started by mistake
    // would be that script and not the one on the desktop.
    qputenv("PATH", bin.path().toUtf8());
    Communication::leaveFeedback(QStringLiteral("text"));
    Communication::showSupport();
    qputenv("PATH", oldPath);
    // The fallback page is opened from the event loop, so the loop has to run for a while before
    // an empty list proves anything.
    QTest::qWait(300);
    EXPECT_TRUE(opened.urls.isEmpty());
    EXPECT_TRUE(Communication::mailLink(QStringLiteral("Feedback"), QString()).isEmpty());
    Links::reset(nullptr);
}

// The settings describe a first run with the page switched on, so only the missing thanks address
// can keep the timer from starting.
TEST(RunLogger, NoThanksAddressOpensNoPage) {
    manualTimers();
    clearSettings();
    RunLogger::resetCache();
    feedback_test::OpenedUrls opened;
    Links::reset(std::make_unique<feedback_test::EmptyLinks>());
    QCoreApplication::setApplicationVersion(QStringLiteral("26.1"));
    RunLogger::initialize(true, false);  // a first run
    auto* timer = manualTimers().last();
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->active);
    // Reached only if the expectation above has failed; running the callback then shows in the
    // next check whether an address would really be opened.
    if (timer->active) {
        timer->active = false;
        timer->callback();
    }
    EXPECT_TRUE(opened.urls.isEmpty());
    Links::reset(nullptr);
}

// The screen hits depend on a window having focus, so the test shows two real windows and waits
// for each to become the focus window.
TEST(RunLogger, ScreenEventsOnceWhenTheFirstWindowGainsFocus) {
    manualTimers();
    clearSettings();
    RunLogger::resetCache();
    auto sender = std::make_shared<feedback_test::RecordingSender>();
    Analytics::initialize(std::static_pointer_cast<RequestSender>(sender), QString(), QString(), QString(), QString());
    Analytics::instance()->setCollectors({QStringLiteral("https://c.test/collect")});
    RunLogger::initialize(false, true);
    // Starting the logger has already sent the run and platform hits; they are dropped so that the
    // lists below hold screen hits only.
    sender->requests.clear();

    auto actions = [&] {
        QStringList result;
        for (const auto& request : sender->requests)
            result << QUrlQuery(QUrl(QString::fromStdString(request.url))).queryItemValue(QStringLiteral("ea"));
        return result;
    };
    QWindow first;
    first.resize(100, 100);
    first.show();
    first.requestActivate();
    QTRY_COMPARE(QGuiApplication::focusWindow(), &first);
    EXPECT_EQ(actions(), QStringList({QStringLiteral("Resolution"), QStringLiteral("LogicalDPI")}));
    const QUrlQuery resolution(QUrl(QString::fromStdString(sender->requests[0].url)));
    // The size itself depends on the machine, so only its form is checked, such as 1920x1080.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+x\\d+$"))
                    .match(resolution.queryItemValue(QStringLiteral("el"), QUrl::FullyDecoded))
                    .hasMatch());

    QWindow second;
    second.resize(100, 100);
    second.show();
    second.requestActivate();
    QTRY_COMPARE(QGuiApplication::focusWindow(), &second);
    // Still the two hits of the first window; a logger that kept listening for focus changes would
    // have sent four by now.
    EXPECT_EQ(sender->requests.size(), 2u);  // not again
    delete Analytics::instance();
}
