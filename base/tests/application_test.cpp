// The application object's single-instance hand-over between real processes, and the URL scheme.
#include "base/Application.h"
#include "base/UrlScheme.h"

#include "child_process.h"
#include "log_capture.h"

#include <QFileOpenEvent>
#include <QSignalSpy>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using base_test::ChildProcess;

QString uniqueKey() { return QStringLiteral("base-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces); }

std::unique_ptr<ChildProcess> start(const QString& key, const QStringList& words = {}) {
    return std::make_unique<ChildProcess>(QStringLiteral(BASE_TEST_CHILD),
                                          QStringList{QStringLiteral("single-instance"), key} + words);
}

TEST(SingleInstance, SecondStartHandsOverItsCommandLineAndEnds) {
    const QString key = uniqueKey();
    auto first = start(key);
    ASSERT_EQ(first->waitForLine(QStringLiteral("first")), QStringLiteral("first"));

    const QString awkward = QStringLiteral("quimbo://activate?id=1 \"x y\" $(rm) ü");
    auto second = start(key, {QStringLiteral("--open"), awkward});
    ASSERT_TRUE(second->waitForFinished());
    EXPECT_EQ(second->process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->process().exitCode(), 0);
    EXPECT_EQ(second->waitForLine(QStringLiteral("sent")), QStringLiteral("sent"));
    EXPECT_EQ(first->waitForLine(QStringLiteral("message:")), QStringLiteral("message:--open ") + awkward);

    // A message longer than the segment arrives cut to its first 1023 bytes.
    auto longer = start(key, {QString(2000, u'x')});
    ASSERT_TRUE(longer->waitForFinished());
    EXPECT_EQ(first->waitForLine(QStringLiteral("message:")), QStringLiteral("message:") + QString(1023, u'x'));

    // An empty command line is a message too.
    auto empty = start(key);
    ASSERT_TRUE(empty->waitForFinished());
    EXPECT_EQ(empty->process().exitCode(), 0);
    EXPECT_EQ(first->waitForLine(QStringLiteral("message:")), QStringLiteral("message:"));
    first->quit();
}

TEST(SingleInstance, KilledFirstInstanceDoesNotLockTheApplicationOut) {
    const QString key = uniqueKey();
    auto first = start(key);
    ASSERT_EQ(first->waitForLine(QStringLiteral("first")), QStringLiteral("first"));
    first->kill();  // SIGKILL: lock file and segment stay behind

    auto next = start(key);
    ASSERT_EQ(next->waitForLine(QStringLiteral("first")), QStringLiteral("first"));
    auto second = start(key, {QStringLiteral("again")});
    ASSERT_TRUE(second->waitForFinished());
    EXPECT_EQ(second->process().exitCode(), 0);
    EXPECT_EQ(next->waitForLine(QStringLiteral("message:")), QStringLiteral("message:again"));
    next->quit();
}

TEST(SingleInstance, BurstOfSecondStartsAllArrive) {
    const QString key = uniqueKey();
    auto first = start(key);
    ASSERT_EQ(first->waitForLine(QStringLiteral("first")), QStringLiteral("first"));
    std::vector<std::unique_ptr<ChildProcess>> burst;
    QStringList expected;
    for (int i = 0; i < 5; ++i) {
        expected << QStringLiteral("message:word%1").arg(i);
        burst.push_back(start(key, {QStringLiteral("word%1").arg(i)}));
    }
    for (auto& child : burst) {
        ASSERT_TRUE(child->waitForFinished(20000));
        EXPECT_EQ(child->process().exitCode(), 0);
    }
    QStringList received;
    for (int i = 0; i < 5; ++i) received << first->waitForLine(QStringLiteral("message:"));
    received.sort();
    EXPECT_EQ(received, expected);
    first->quit();
}

TEST(Application, EveryActivationAfterTheFirstIsAClick) {
    ChildProcess child(QStringLiteral(BASE_TEST_CHILD), {QStringLiteral("activation"), QStringLiteral("-")});
    EXPECT_EQ(child.waitForLine(QStringLiteral("clicks:")), QStringLiteral("clicks:2"));
}

TEST(UrlScheme, ExtractsTheWordAfterTheScheme) {
    struct Case {
        const char* input;
        const char* word;  // null: no match
    };
    const Case cases[] = {
        {"quimbo://activate?id=1", "activate"},
        {"quimbo:/abc", "abc"},
        {"quimbo:abc", nullptr},
        {"quimbo:///abc", nullptr},
        {" /usr/bin/app quimbo://inside", "inside"},
        {"QUIMBO://x", nullptr},
    };
    Base::UrlScheme scheme(QStringLiteral("quimbo"), QStringLiteral("app"));
    QSignalSpy spy(&scheme, &Base::UrlScheme::urlDataExtracted);
    QCoreApplication::processEvents();  // the start-up check of this process's own arguments
    spy.clear();
    for (const Case& c : cases) {
        scheme.onMessageAvailable(QString::fromUtf8(c.input));
        if (c.word) {
            ASSERT_EQ(spy.count(), 1) << c.input;
            EXPECT_EQ(spy.takeFirst().at(0).toString(), QString::fromUtf8(c.word)) << c.input;
        } else {
            EXPECT_EQ(spy.count(), 0) << c.input;
            spy.clear();
        }
    }
    // A "+" in the scheme is literal.
    Base::UrlScheme plus(QStringLiteral("a+b"), QStringLiteral("app"));
    QSignalSpy plusSpy(&plus, &Base::UrlScheme::urlDataExtracted);
    plus.onMessageAvailable(QStringLiteral("aab://no"));
    plus.onMessageAvailable(QStringLiteral("a+b://yes"));
    ASSERT_EQ(plusSpy.count(), 1);
    EXPECT_EQ(plusSpy.at(0).at(0).toString(), QStringLiteral("yes"));

    // File-open events: a scheme address is taken, a plain file is not; both go on unhandled.
    QFileOpenEvent file(QUrl(QStringLiteral("file:///tmp/x.png")));
    QFileOpenEvent address(QUrl(QStringLiteral("quimbo://open")));
    EXPECT_FALSE(scheme.eventFilter(nullptr, &file));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(scheme.eventFilter(nullptr, &address));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("open"));
}

TEST(Application, QtMessagesBecomeLinesOfTheLoggingFront) {
    struct Case {
        QtMsgType type;
        velmora::log::severity_level level;
        std::string prefix;
    };
    const Case cases[] = {
        {QtDebugMsg, velmora::log::info, "[From QtDebugMsg] "},
        {QtInfoMsg, velmora::log::info, ""},
        {QtWarningMsg, velmora::log::warning, ""},
        {QtCriticalMsg, velmora::log::error, ""},
    };
    const QMessageLogContext context("view.cpp", 42, "void View::show()", "default");
    const QMessageLogContext bare;
    for (const Case& c : cases) {
        velmora::test::LogCapture capture;
        Base::Application::handleQtMessage(c.type, context, QStringLiteral("h\u00e9llo"));
        Base::Application::handleQtMessage(c.type, bare, QStringLiteral("bare"));
        const auto records = capture.records();
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].level, c.level);
        EXPECT_EQ(records[0].channel, "");
        EXPECT_EQ(records[0].message, c.prefix + "h\xc3\xa9llo (view.cpp:42, void View::show())");
        EXPECT_EQ(records[1].message, c.prefix + "bare (:0, )");
    }
}

TEST(Application, ArgumentListDecodesEveryEntry) {
    int count = 0;
    EXPECT_TRUE(Base::Application::argumentList(count, nullptr).isEmpty());
    char program[] = "/bin/app";
    char word[] = "x y";
    char* vector[] = {program, word};
    count = 2;
    EXPECT_EQ(Base::Application::argumentList(count, vector), (QStringList{"/bin/app", "x y"}));
}

}  // namespace
