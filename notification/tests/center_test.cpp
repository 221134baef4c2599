// The notification centre with a fixed clock, manual timers, a recording statistics sender and a
// fake desktop notification service: expiry, the cap, unseen counts, auto-close, system
// notifications, in-app messages and the stored rows behind the full list.
#include "base/OutsideText.h"
#include "base/tests/support/outside_text_trials.h"
#include "notification/Center.h"

#include "base/Action.h"
#include "base/NotifyList.h"
#include "base/RichText.h"
#include "fakes.h"
#include "hostile_markup.h"
#include "feedback/Analytics.h"
#include "feedback/Message.h"
#include "feedback/UrlParams.h"
#include "notification/Filters.h"
#include "notification/Storage.h"
#include "velmora/sqlite/Connection.h"

#include "log_capture.h"
#include "scripted_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QDesktopServices>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <QWindow>

#include <boost/make_shared.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

using Notification::Center;
using Notification::Params;

constexpr qint64 T0 = 1800000000;

// Records the links handed to the desktop.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

class CenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings().clear();
        sender = std::make_shared<feedback_test::RecordingSender>();
        Feedback::Analytics::initialize(std::static_pointer_cast<Feedback::RequestSender>(sender), QString(),
                                        QStringLiteral("client"), QStringLiteral("app"), QStringLiteral("1"));
        Feedback::Analytics::instance()->setCollectors({QStringLiteral("https://collector.test/collect")});
        Center::setSystemNotifier({[] { return true; },
                                   [this](const Gui::SystemNotification& n) { delivered.append(n); }});
        center = std::make_unique<Center>();
    }
    void TearDown() override {
        center.reset();
        Center::setSystemNotifier({});
        delete Feedback::Analytics::instance();
    }

    void setNow(qint64 seconds) { clock.set(QDateTime::fromSecsSinceEpoch(seconds)); }

    // "action|label" of every statistics event sent so far.
    QStringList events() const {
        QStringList result;
        for (const auto& request : sender->requests) {
            const QUrlQuery query(QUrl(QString::fromStdString(request.url)));
            result << query.queryItemValue(QStringLiteral("ea"), QUrl::FullyDecoded) + QLatin1Char('|') +
                          query.queryItemValue(QStringLiteral("el"), QUrl::FullyDecoded);
        }
        return result;
    }

    static Params params(const QString& title, bool preserved = true, bool pinned = false,
                         const QString& analyticsId = {}) {
        Params p;
        p.title = title;
        p.preserved = preserved;
        p.pinned = pinned;
        p.analyticsId = analyticsId;
        return p;
    }

    Notification::Notification* listed(int row) const {
        return qobject_cast<Notification::Notification*>(center->notifications()->at(row).data());
    }
    QStringList titles(const QAbstractItemModel* model) const {
        QStringList result;
        for (int row = 0; row < model->rowCount(); ++row) result << Notification::notificationAt(model, row)->title();
        return result;
    }

    // A store on a scratch file, written without waiting for the disk.
    boost::shared_ptr<Notification::Storage> openStore() const {
        auto connection = velmora::sqlite::Connection::open(dir.filePath(QStringLiteral("app.db")).toStdString(),
                                                            velmora::sqlite::open_readwrite | velmora::sqlite::open_create);
        {
            velmora::sqlite::Connection::lock_type lock(*connection);
            connection->execute(lock, "PRAGMA journal_mode = WAL; PRAGMA synchronous = OFF");
        }
        return Notification::Storage::create(connection);
    }

    QTemporaryDir dir;
    feedback_test::FixedClock clock{QDateTime::fromSecsSinceEpoch(T0)};
    feedback_test::ManualTimers timers;
    std::shared_ptr<feedback_test::RecordingSender> sender;
    QList<Gui::SystemNotification> delivered;
    std::unique_ptr<Center> center;
};

TEST_F(CenterTest, AttachingTheStoreReloadsAndExpiresAfterSevenDays) {
    ASSERT_TRUE(dir.isValid());
    auto store = openStore();
    store->addNotification({boost::none, "exactly seven days", "", 1, T0 - Center::expirySeconds});
    store->addNotification({boost::none, "one second older", "", 1, T0 - Center::expirySeconds - 1});
    store->addNotification({boost::none, "fresh", "d", 6, T0 - 10});

    center->pushShortTermNotification(QStringLiteral("in memory only"));
    center->clearNotifications(false);
    center->setStorage(store);

    // Reloaded notifications are in the full list only, newest first, and are not counted.
    EXPECT_EQ(titles(center->userNotificationList()),
              (QStringList{QStringLiteral("fresh"), QStringLiteral("exactly seven days")}));
    EXPECT_EQ(center->newNotifications()->rowCount(), 0);
    EXPECT_EQ(center->unseenNotificationsCount(), 0);
    EXPECT_EQ(listed(0)->databaseId().size(), 36);
    EXPECT_EQ(events(), QStringList{QStringLiteral("ClearOutdated|1")});
    EXPECT_EQ(store->notifications().size(), 2u);  // the expired row is deleted for good

    // Removing from the full list deletes the stored row; clearing deletes every row.
    const int row = center->notifications()->indexOf(Notification::notificationAt(center->userNotificationList(), 1));
    emit listed(row)->removeRequested();
    ASSERT_EQ(store->notifications().size(), 1u);
    EXPECT_EQ(store->notifications()[0].title, "fresh");
    center->clearNotifications();
    EXPECT_TRUE(store->notifications().empty());
}

// Rows an earlier version stored hold what it showed, which may be the feed's markup as it came:
// each is rebuilt as a new message is, and shown, however long.
TEST_F(CenterTest, StoredRowsAreRebuiltAsNewOnesAre) {
    ASSERT_TRUE(dir.isValid());
    using Base::RichText::maxPlainLength;
    const std::string deep = QStringLiteral("<table><tr><td>").repeated(Base::RichText::maxTableNesting + 1).toStdString() +
                             "Sale <b>now</b>";
    // Lines of 20 characters with their line breaks, past the longest plain text within its most lines.
    const QString line = QStringLiteral("line line line line");
    const std::string lines = QStringLiteral("<table><tr><td>").repeated(Base::RichText::maxTableNesting + 1).toStdString() +
                              (QStringLiteral("<p>") + line + QStringLiteral("</p>")).repeated(maxPlainLength / 20 + 1).toStdString();
    auto store = openStore();
    store->addNotification({boost::none, "<b>within</b>", "the <i>bounds</i>", 1, T0 - 40});
    store->addNotification({boost::none, "spaced", "<p style=\"line-height:9999999%\">x</p>", 1, T0 - 30});
    store->addNotification({boost::none, "deep", deep, 1, T0 - 20});
    store->addNotification({boost::none, "lines", lines, 1, T0 - 10});
    velmora::test::LogCapture capture;
    center->setStorage(store);
    ASSERT_EQ(center->notifications()->count(), 4);
    QMap<QString, QString> shown;  // the title shown, and the text
    for (int row = 0; row < 4; ++row) shown.insert(listed(row)->title(), listed(row)->description());
    const QString shownLines =
        Base::RichText::fromPlainText((line + QStringLiteral("\n")).repeated(maxPlainLength / 20) + QStringLiteral("\u2026"));
    EXPECT_EQ(shown, (QMap<QString, QString>{{QStringLiteral("lines"), shownLines},
                                             {QStringLiteral("deep"), Base::RichText::fromPlainText(QStringLiteral("Sale now"))},
                                             {QStringLiteral("spaced"), QStringLiteral("<p>x</p>")},
                                             {QStringLiteral("<b>within</b>"), QStringLiteral("the <i>bounds</i>")}}));
    EXPECT_EQ(store->notifications().size(), 4u);
    std::vector<std::string> warnings = capture.warnings();
    std::sort(warnings.begin(), warnings.end());
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  QStringLiteral("stored notification: its text shown as its plain form: it has tables nested 3 deep, more than 2")
                      .toStdString(),
                  QStringLiteral("stored notification: its text shown as its plain form: it has tables nested 3 deep, more than 2; "
                                 "its %1 characters cut at a line within %2")
                      .arg(20 * (maxPlainLength / 20 + 1) - 1)
                      .arg(maxPlainLength)
                      .toStdString()}));
}

// A store whose every write fails.
class RefusingStore : public Notification::Storage {
public:
    boost::optional<boost::uuids::uuid> addNotification(const Notification&) override { return boost::none; }
    std::vector<Notification> notifications() override { return {}; }
    boost::optional<boost::uuids::uuid> updateNotification(const Notification&) override { return boost::none; }
    void removeNotification(const boost::uuids::uuid&) override { ++removals; }
    void clearNotifications() override {}
    void migrate(int, int) override {}
    int removals = 0;
};

TEST_F(CenterTest, PushedNotificationsAreStoredOnlyWhenTheRowWasWritten) {
    ASSERT_TRUE(dir.isValid());
    auto store = openStore();
    center->setStorage(store);
    center->pushNotification(params(QStringLiteral("kept")));
    center->pushShortTermNotification(QStringLiteral("toast"));
    EXPECT_EQ(center->notifications()->count(), 2);
    ASSERT_EQ(store->notifications().size(), 1u);  // the toast is not preserved
    EXPECT_EQ(listed(1)->databaseId(),
              QString::fromStdString(boost::uuids::to_string(*store->notifications()[0].id)));

    auto refusing = boost::make_shared<RefusingStore>();
    center->setStorage(refusing);
    center->pushNotification(params(QStringLiteral("not written")));
    EXPECT_TRUE(listed(0)->databaseId().isEmpty());
    emit listed(0)->removeRequested();
    EXPECT_EQ(refusing->removals, 0);
}

TEST_F(CenterTest, TheCapDropsTheOldestPreservedNotificationBeyond200) {
    ASSERT_TRUE(dir.isValid());
    auto store = openStore();
    center->setStorage(store);
    for (int i = 0; i < Center::maxNotifications; ++i) {
        setNow(T0 + i);
        center->pushNotification(params(QStringLiteral("p%1").arg(i)));
    }
    for (int i = 0; i < 250; ++i) center->pushShortTermNotification(QStringLiteral("short %1").arg(i));
    EXPECT_EQ(center->notifications()->count(), 450);
    EXPECT_EQ(center->userNotificationList()->rowCount(), 200);

    setNow(T0 + 1000);
    center->pushNotification(params(QStringLiteral("p200")));
    EXPECT_EQ(center->notifications()->count(), 450);
    const QStringList full = titles(center->userNotificationList());
    EXPECT_EQ(full.size(), 200);
    EXPECT_EQ(full.first(), QStringLiteral("p200"));
    EXPECT_EQ(full.last(), QStringLiteral("p1"));
    const auto rows = store->notifications();
    EXPECT_EQ(rows.size(), 200u);
    EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](const auto& r) { return r.title == "p0"; }));
    EXPECT_EQ(center->unseenNotificationsCount(), 201);
}

TEST_F(CenterTest, UnseenCountAndAutoClose) {
    QSignalSpy counted(center.get(), &Center::unseenNotificationsCountChanged);
    center->pushNotification(params(QStringLiteral("timed"), true, false, QStringLiteral("t")));
    center->pushNotification(params(QStringLiteral("pinned"), true, true));
    center->pushShortTermNotification(QStringLiteral("short"));
    EXPECT_EQ(center->unseenNotificationsCount(), 2);
    // The pinned one has no timer; the others close after their duration.
    ASSERT_EQ(timers.timers.size(), 2u);
    EXPECT_EQ(timers.timers[0]->starts, std::vector<int>{10000});
    EXPECT_EQ(timers.timers[1]->starts, std::vector<int>{5000});

    auto* timed = listed(2);
    QSignalSpy closing(timed, &Notification::Notification::aboutToClose);
    timers.timers[0]->callback();
    ASSERT_EQ(closing.count(), 1);
    EXPECT_EQ(closing[0][0].toString(), QStringLiteral("TimerEnd"));
    EXPECT_EQ(center->unseenNotificationsCount(), 2);
    EXPECT_TRUE(events().contains(QStringLiteral("Close|t|TimerEnd")));
    // The toast fades out: the preserved notification leaves the toasts and stays in the full list.
    emit timed->closeTriggered();
    EXPECT_EQ(titles(center->newNotifications()), (QStringList{QStringLiteral("short"), QStringLiteral("pinned")}));
    EXPECT_EQ(center->userNotificationList()->rowCount(), 2);

    // A toast that is not preserved was never counted: closing it leaves the count alone, and
    // once faded it is gone.
    listed(0)->close();
    EXPECT_EQ(center->unseenNotificationsCount(), 2);
    emit listed(0)->closeTriggered();
    EXPECT_EQ(center->notifications()->count(), 2);

    // Remove and force-close do not count; the close button does, never below 0.
    listed(0)->remove();
    listed(0)->forceClose();
    EXPECT_EQ(center->unseenNotificationsCount(), 2);
    listed(0)->close();
    EXPECT_EQ(center->unseenNotificationsCount(), 1);
    center->setUnseenNotificationsCount(0);
    counted.clear();
    listed(1)->close();
    EXPECT_EQ(center->unseenNotificationsCount(), 0);
    EXPECT_EQ(counted.count(), 1);

    // A timer that fires after its notification has gone does nothing.
    center->pushNotification(params(QStringLiteral("gone")));
    center->clearNotifications(false);
    timers.timers.back()->callback();
}

TEST_F(CenterTest, SystemNotificationOnlyWithoutAFocusedWindow) {
    ASSERT_TRUE(center->systemNotificationsEnabled());
    ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
    Params p = params(QStringLiteral("<b>Bold</b> title"), true, false, QStringLiteral("a"));
    p.description = QStringLiteral("<i>body</i>");
    center->pushNotification(std::move(p));
    ASSERT_EQ(delivered.size(), 1);
    EXPECT_EQ(delivered[0].title, QStringLiteral("Bold title"));
    EXPECT_EQ(delivered[0].body, QStringLiteral("body"));
    EXPECT_EQ(events().last(), QStringLiteral("Show|a|system"));

    // An irrelevant push announces nothing.
    center->pushNotification(params(QStringLiteral("quiet")), {}, {}, true);
    EXPECT_EQ(delivered.size(), 1);

    QWindow window;
    window.show();
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_NE(QGuiApplication::focusWindow(), nullptr);
    center->pushNotification(params(QStringLiteral("focused"), true, false, QStringLiteral("b")));
    EXPECT_EQ(delivered.size(), 1);
    EXPECT_EQ(events().last(), QStringLiteral("Show|b"));
    window.hide();
    window.destroy();
    QCoreApplication::processEvents();

    // Switched off in the settings: nothing is delivered, and the choice is kept.
    center->setSystemNotificationsEnabled(false);
    EXPECT_EQ(QSettings().value(QStringLiteral("Settings/systemNotificationsEnabled")).toBool(), false);
    if (QGuiApplication::focusWindow() == nullptr) {
        center->pushNotification(params(QStringLiteral("off")));
        EXPECT_EQ(delivered.size(), 1);
    }

    // Without the desktop's service the switch cannot be turned on.
    Center::setSystemNotifier({[] { return false; }, {}});
    center->setSystemNotificationsEnabled(true);
    EXPECT_FALSE(center->systemNotificationsEnabled());
}

TEST_F(CenterTest, InAppMessagesShowOnceAndOpenOnlyWebLinks) {
    Feedback::UrlParams::initialize(QStringLiteral("app"), QStringLiteral("en"), QString());
    LinkCatcher links;
    for (const char* scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &links, "open");

    Feedback::Message message;
    message.id = QStringLiteral("m1");
    message.analyticsId = QStringLiteral("promo");
    message.title = QStringLiteral("Hello");
    message.actions = {{QStringLiteral("Open"), QStringLiteral("https://example.test/page")},
                       {QStringLiteral("Second"), QStringLiteral("https://example.test/second")}};
    center->showMessage(message);
    center->showMessage(message);
    ASSERT_EQ(center->notifications()->count(), 1);
    auto* shown = listed(0);
    EXPECT_TRUE(shown->isPinned());
    EXPECT_EQ(shown->secondAction(), nullptr);
    EXPECT_TRUE(timers.timers.empty());

    sender->requests.clear();
    shown->firstAction()->action()->trigger();
    ASSERT_EQ(links.opened.size(), 1);
    EXPECT_EQ(links.opened[0].host(), QStringLiteral("example.test"));
    EXPECT_EQ(links.opened[0].path(), QStringLiteral("/page"));
    EXPECT_EQ(events(), (QStringList{QStringLiteral("Triggered|m1:promo|button-1"),
                                     QStringLiteral("Close|m1:promo|ActionTriggered")}));
    // Closed by the user: the next delivery shows it again.
    center->showMessage(message);
    EXPECT_EQ(center->notifications()->count(), 2);

    // Cleared without a close: suppressed for the rest of the run.
    center->clearNotifications(false);
    center->showMessage(message);
    EXPECT_EQ(center->notifications()->count(), 0);

    // No id: the analytics id alone, never suppressed; a link that is no web page is not opened.
    Feedback::Message local;
    local.analyticsId = QStringLiteral("local");
    local.actions = {{QStringLiteral("Open"), QStringLiteral("file:///etc/passwd")}};
    center->showMessage(local);
    center->showMessage(local);
    ASSERT_EQ(center->notifications()->count(), 2);
    EXPECT_EQ(listed(0)->analyticsId(), QStringLiteral("local"));
    listed(0)->firstAction()->action()->trigger();
    EXPECT_EQ(links.opened.size(), 1);

    for (const char* scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    delete Feedback::UrlParams::instance();
}

// A message's title, text and first button title are each rebuilt from the allowed set of rich
// text; one past a bound of it is shown as its plain text, cut at a line past the bound of plain
// text (logged, with which text, the bound and the lengths); a title or a button title of any
// length whose layout fits shows whole. A message delivered is always shown, so that one recorded
// as delivered has been seen. A long title of a button that is not shown (the second) changes
// nothing.
TEST_F(CenterTest, MessageTextsAreRebuiltAndAlwaysShown) {
    namespace RichText = Base::RichText;
    using RichText::maxLabelLength;
    using RichText::maxLength;
    using RichText::maxPlainLength;
    // Words, whose runs are within their bound.
    const QString longest = QStringLiteral("x ").repeated(maxLength / 2);
    const QString tooLong = longest + u'x';
    const QString longestLabel = QStringLiteral("x ").repeated(maxLabelLength / 2);
    const QString tooLongLabel = longestLabel + u'x';
    const QString wholePlain = QStringLiteral("y ").repeated(maxPlainLength / 2);
    const QString tooDeep = QStringLiteral("<table><tr><td>").repeated(RichText::maxTableNesting + 1) +
                            QStringLiteral("Faster <b>export</b><ul><li>PNG<li>JPEG</ul>");
    const QString tooDeepShown = QStringLiteral("Faster export\nPNG\nJPEG");
    const QString url = QStringLiteral("https://example.test/page");
    const auto plainLine = [](const char* what, const QString& why) {
        return QStringLiteral("its %1 shown as its plain form: it has %2").arg(QLatin1String(what), why);
    };
    const auto tooLongWhy = [](qsizetype length) {
        return QStringLiteral("%1 characters of rich text, more than %2").arg(length).arg(RichText::maxLength);
    };
    const auto cutText = [](qsizetype length) {
        return QStringLiteral("; its %1 characters cut at a line within %2").arg(length).arg(RichText::maxPlainLength);
    };
    struct Case {
        const char* id;
        QString title;
        QString content;
        QList<Feedback::MessageAction> actions;
        QString shownTitle, shownContent, shownButton;
        QString line;  // the warning, after "message \"<id>\" "; empty: none
    };
    const Case cases[] = {
        {"longest", longestLabel, longest, {{longestLabel, url}}, longestLabel, longest, longestLabel, {}},
        {"hostile styles", QStringLiteral("<span style=\"font-size:999px\">T</span>"),
         QStringLiteral("<p style=\"line-height:9999999%\">x</p>").repeated(8), {{QStringLiteral("<img src=x>Open"), url}},
         QStringLiteral("T"), QStringLiteral("<p>x</p>").repeated(8), QStringLiteral("Open"), {}},
        {"long title", tooLongLabel, QStringLiteral("C"), {}, tooLongLabel, QStringLiteral("C"), {}, {}},
        {"text", QStringLiteral("T"), tooLong, {}, QStringLiteral("T"), RichText::fromPlainText(RichText::cutPlainText(tooLong)), {},
         plainLine("text", tooLongWhy(maxLength + 1)) + cutText(maxLength + 1)},
        {"long button title", QStringLiteral("T"), QStringLiteral("C"), {{tooLongLabel, url}}, QStringLiteral("T"), QStringLiteral("C"),
         tooLongLabel, {}},
        {"second button", QStringLiteral("T"), QStringLiteral("C"), {{QStringLiteral("Open"), url}, {tooDeep, url}},
         QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("Open"), {}},
        {"deep text", QStringLiteral("T"), tooDeep, {}, QStringLiteral("T"), RichText::fromPlainText(tooDeepShown), {},
         plainLine("text", QStringLiteral("tables nested 3 deep, more than 2"))},
        {"deep title", tooDeep, QStringLiteral("C"), {}, RichText::fromPlainText(QString(tooDeepShown).replace(u'\n', u' ')),
         QStringLiteral("C"), {}, plainLine("title", QStringLiteral("tables nested 3 deep, more than 2"))},
        {"wide cell", QStringLiteral("T"),
         QStringLiteral("<table><tr><td colspan=20000>x</td></tr>") + QStringLiteral("<tr><td>y</td></tr>").repeated(20) +
             QStringLiteral("</table>"),
         {}, QStringLiteral("T"), RichText::fromPlainText(QStringLiteral("x") + QStringLiteral("\ny").repeated(20)), {},
         plainLine("text", QStringLiteral("a cell spanning 20000 columns or rows, more than 64"))},
        {"plain text of the longest length", QStringLiteral("T"), tooDeep.section(QStringLiteral("Faster"), 0, 0) + wholePlain, {},
         QStringLiteral("T"), RichText::fromPlainText(wholePlain.trimmed()), {},
         plainLine("text", QStringLiteral("tables nested 3 deep, more than 2"))},
        {"4 MiB text", QStringLiteral("T"), QString(4 * 1024 * 1024, u'y'), {}, QStringLiteral("T"),
         RichText::fromPlainText(QString(maxPlainLength, u'y') + QStringLiteral("\n\u2026")), {},
         plainLine("text", tooLongWhy(4 * 1024 * 1024)) + cutText(4 * 1024 * 1024)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Feedback::Message message;
        message.id = QString::fromLatin1(c.id);
        message.title = c.title;
        message.content = c.content;
        message.actions = c.actions;
        const int before = center->notifications()->count();
        velmora::test::LogCapture capture;
        center->showMessage(message);
        ASSERT_EQ(center->notifications()->count(), before + 1);
        EXPECT_TRUE(center->contains(message.id));
        EXPECT_EQ(listed(0)->title(), c.shownTitle);
        EXPECT_EQ(listed(0)->description(), c.shownContent);
        if (!c.actions.isEmpty()) {
            ASSERT_NE(listed(0)->firstAction(), nullptr);
            EXPECT_EQ(listed(0)->firstAction()->title(), c.shownButton);
        }
        const std::vector<std::string> lines =
            c.line.isEmpty() ? std::vector<std::string>{}
                             : std::vector<std::string>{QStringLiteral("message \"%1\": ").arg(message.id).toStdString() +
                                                        c.line.toStdString()};
        EXPECT_EQ(capture.warnings(), lines);
    }
}

// The hostile shapes and the largest real texts as a message's text: each shown, rich or plain as
// the rebuild's bounds say, when its layout costs nothing.
TEST_F(CenterTest, HostileShapesAreShownAsTheirBoundsSay) {
    std::vector<velmora::test::MarkupShape> shapes = velmora::test::hostileMarkup();
    shapes.push_back({"a 41.5 K changelog", velmora::test::changelogMarkup(41500)});
    shapes.push_back({"100 list items", velmora::test::listMarkup(100)});
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.what);
        const QString text = QString::fromStdString(shape.markup);
        const Base::RichText::Rebuilt rebuilt = Base::RichText::rebuild(text);
        Feedback::Message message;
        message.id = QString::fromStdString(shape.what);
        message.title = QStringLiteral("Notes");
        message.content = text;
        velmora::test::LogCapture capture;
        center->showMessage(message);
        ASSERT_TRUE(center->contains(message.id));
        EXPECT_EQ(listed(0)->description(), rebuilt.rich() ? rebuilt.markup : Base::RichText::shown(text).markup);
        EXPECT_EQ(capture.warnings().size(), rebuilt.rich() ? 0u : 1u);
    }
}

// Each text of a message shows in the fullest form whose layout fits the card's budget, as the
// measuring gives it (here a stand-in: a text's rich form costs what it says); the message comes
// once measured, and messages come in the order they were delivered. The program's own
// notifications wait for none of them.
TEST_F(CenterTest, MessagesShowOnceMeasuredInTheFormThatFitsAndInTheOrderPushed) {
    using namespace Base::OutsideText;
    const qint64 budget = budgetUs(View::Message);
    // A rich value that holds "<b>costly</b>" costs twice the budget; its plain form nothing.
    struct Later : Trials {
        std::shared_ptr<velmora::test::StandInTrials> inner;
        void run(const QList<Trial>& trials, qint64 allowance, std::function<void(TrialRun)> done) override {
            QTimer::singleShot(0, [inner = inner, trials, allowance, done] { inner->run(trials, allowance, done); });
        }
    };
    auto later = std::make_shared<Later>();
    later->inner = std::make_shared<velmora::test::StandInTrials>([budget](const Trial& trial) {
        qint64 cost = 0;
        for (const QString& value : trial.values) cost += value.contains(QStringLiteral("<b>costly</b>")) ? 2 * budget : 0;
        return cost;
    });
    Gauge::instance()->setTrials(later);
    Feedback::Message message;
    message.id = QStringLiteral("m");
    message.title = QStringLiteral("<i>News</i>");
    message.content = QStringLiteral("<p>A <b>costly</b> text</p>");
    center->showMessage(message);
    Feedback::Message second;
    second.id = QStringLiteral("n");
    second.title = QStringLiteral("Second");
    second.content = QStringLiteral("<p>Short</p>");
    center->showMessage(second);
    center->pushShortTermNotification(QStringLiteral("own"));
    // The program's own notification shows at once; the messages once measured.
    ASSERT_EQ(center->notifications()->count(), 1);
    EXPECT_EQ(listed(0)->title(), QStringLiteral("own"));
    EXPECT_TRUE(center->contains(QStringLiteral("m")));
    // On a machine too busy to measure them within the few seconds a message waits, they show their
    // excerpts first: what is looked at is the forms chosen, which follow.
    const QString plain = Base::RichText::fromPlainText(QStringLiteral("A costly text"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return center->notifications()->count() == 3 && listed(1)->description() == plain; }, 60000));
    EXPECT_EQ(listed(0)->title(), QStringLiteral("Second"));
    EXPECT_EQ(listed(1)->title(), QStringLiteral("<i>News</i>"));
    // What the card names it by: its texts as they read.
    EXPECT_EQ(listed(1)->titleText(), QStringLiteral("News"));
    EXPECT_EQ(listed(1)->descriptionText(), QStringLiteral("A costly text"));
    Gauge::instance()->setTrials(std::make_shared<velmora::test::StandInTrials>());
}

// A message whose measuring does not answer within the few seconds a message waits (a stopped or
// starved measuring process) shows its excerpts, and the forms chosen once the verdict comes: in
// place, its row keeping them. A stored row without forms kept joins the list at once with its
// excerpts, and shows its forms once measured.
TEST_F(CenterTest, AMessageNotMeasuredInTimeShowsItsExcerptsThenItsForms) {
    using namespace Base::OutsideText;
    ASSERT_TRUE(dir.isValid());
    // Holds every run until released.
    struct Held : Trials {
        std::vector<std::function<void()>> waiting;
        void run(const QList<Trial>& trials, qint64 allowance, std::function<void(TrialRun)> done) override {
            waiting.push_back([trials, allowance, done] { velmora::test::StandInTrials().run(trials, allowance, done); });
        }
        void release() {
            auto runs = std::move(waiting);
            for (auto& run : runs) run();
        }
    };
    auto held = std::make_shared<Held>();
    Gauge::instance()->setTrials(held);
    center->setStorage(openStore());
    Feedback::Message message;
    message.id = QStringLiteral("m");
    message.title = QStringLiteral("<i>News</i>");
    message.content = QStringLiteral("<p>A <b>long</b> text</p>");
    message.actions = {{QStringLiteral("<b>Open</b>"), QStringLiteral("https://example.test/")}};
    center->showMessage(message);
    EXPECT_EQ(center->notifications()->count(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return center->notifications()->count() == 1; }, 30000));
    Notification::Notification* shown = listed(0);
    EXPECT_EQ(shown->title(), Base::RichText::fromPlainText(QStringLiteral("News")));
    EXPECT_EQ(shown->description(), Base::RichText::fromPlainText(QStringLiteral("A long text")));
    ASSERT_NE(shown->firstAction(), nullptr);
    EXPECT_EQ(shown->firstAction()->title(), Base::RichText::fromPlainText(QStringLiteral("Open")));
    auto store = openStore();
    ASSERT_EQ(store->notifications().size(), 1u);
    const auto id = store->notifications().front().id;
    ASSERT_TRUE(id);
    EXPECT_FALSE(store->forms(*id));

    QSignalSpy changed(shown, &Notification::Notification::textsChanged);
    held->release();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(shown->title(), QStringLiteral("<i>News</i>"));
    EXPECT_EQ(shown->description(), QStringLiteral("<p>A <b>long</b> text</p>"));
    EXPECT_EQ(shown->firstAction()->title(), QStringLiteral("<b>Open</b>"));
    EXPECT_TRUE(store->forms(*id));

    // At the next start, under views measured otherwise: the row shows its excerpts at once, then
    // its forms.
    QTemporaryDir views;
    QFile source(views.filePath(QStringLiteral("View.qml")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("Item {}");
    source.close();
    setViewSources({source.fileName()});
    center = std::make_unique<Center>();
    center->setStorage(openStore());
    ASSERT_EQ(center->notifications()->count(), 1);
    EXPECT_EQ(listed(0)->description(), Base::RichText::fromPlainText(QStringLiteral("A long text")));
    EXPECT_FALSE(held->waiting.empty());
    held->release();
    EXPECT_EQ(listed(0)->description(), QStringLiteral("<p>A <b>long</b> text</p>"));
    setViewSources({});
    Gauge::instance()->setTrials(std::make_shared<velmora::test::StandInTrials>());
}

// A stored row shows in the forms kept beside it for its texts and the views that measured them: a
// start does not measure it again, nor does another version of the program. Views made otherwise
// or drawn by another renderer, or a text changed in the store, measure it again; a row an earlier version stored with its
// zero-width spaces keeps them.
TEST_F(CenterTest, StoredRowsShowInTheFormsKeptBesideThem) {
    using namespace Base::OutsideText;
    ASSERT_TRUE(dir.isValid());
    const qint64 budget = budgetUs(View::Message);
    auto trials = std::make_shared<velmora::test::StandInTrials>([budget](const Trial& trial) {
        qint64 cost = 0;
        for (const QString& value : trial.values) cost += value.contains(QStringLiteral("<b>costly</b>")) ? 2 * budget : 0;
        return cost;
    });
    Gauge::instance()->setTrials(trials);
    QTemporaryDir views;
    const QString source = views.filePath(QStringLiteral("View.qml"));
    const auto writeView = [&source](const QByteArray& content) {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    writeView("Item { width: 1 }");
    setViewSources({source});
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    auto store = openStore();
    center->setStorage(store);
    Feedback::Message message;
    message.id = QStringLiteral("m");
    message.title = QStringLiteral("News");
    message.content = QStringLiteral("<p>A <b>costly</b> text</p>");
    center->showMessage(message);
    ASSERT_EQ(center->notifications()->count(), 1);
    // The store keeps the fullest form; the card shows the one that fitted.
    ASSERT_EQ(store->notifications().size(), 1u);
    EXPECT_EQ(store->notifications().front().description, "<p>A <b>costly</b> text</p>");
    EXPECT_EQ(listed(0)->description(), Base::RichText::fromPlainText(QStringLiteral("A costly text")));
    const int runs = trials->runs;

    struct Start {
        const char* what;
        QString version;
        QByteArray view;
        Renderer windows;
        bool measured;
    };
    for (const Start& start :
         {Start{"the same program", QStringLiteral("1.0"), "Item { width: 1 }", Renderer::Software, false},
          Start{"another version of the program", QStringLiteral("2.0"), "Item { width: 1 }", Renderer::Software, false},
          Start{"views made otherwise", QStringLiteral("2.0"), "Item { width: 2 }", Renderer::Software, true},
          Start{"the same again", QStringLiteral("2.0"), "Item { width: 2 }", Renderer::Software, false},
          Start{"windows drawn with OpenGL", QStringLiteral("2.0"), "Item { width: 2 }", Renderer::OpenGl, true},
          Start{"with OpenGL again", QStringLiteral("2.0"), "Item { width: 2 }", Renderer::OpenGl, false}}) {
        SCOPED_TRACE(start.what);
        QCoreApplication::setApplicationVersion(start.version);
        writeView(start.view);
        setWindowsRenderer(start.windows);
        const int before = trials->runs;
        center = std::make_unique<Center>();
        center->setStorage(openStore());
        ASSERT_EQ(center->notifications()->count(), 1);
        EXPECT_EQ(listed(0)->description(), Base::RichText::fromPlainText(QStringLiteral("A costly text")));
        EXPECT_EQ(trials->runs > before, start.measured);
    }
    setWindowsRenderer(Renderer::Software);
    EXPECT_GT(trials->runs, runs);
    // A text changed in the store is measured again; one stored with zero-width spaces keeps them.
    {
        auto other = openStore();
        auto rows = other->notifications();
        ASSERT_EQ(rows.size(), 1u);
        rows.front().description = "<p>A <b>plain</b>\xe2\x80\x8b text</p>";
        ASSERT_TRUE(other->updateNotification(rows.front()));
        const int before = trials->runs;
        center = std::make_unique<Center>();
        center->setStorage(openStore());
        ASSERT_EQ(center->notifications()->count(), 1);
        EXPECT_GT(trials->runs, before);
        EXPECT_EQ(listed(0)->description(), QStringLiteral("<p>A <b>plain</b>\u200b text</p>"));
    }
    setViewSources({});
    QCoreApplication::setApplicationVersion(QString());
    Gauge::instance()->setTrials(std::make_shared<velmora::test::StandInTrials>());
}

// The forms chosen for a message are kept beside its row only when what its texts cost decided
// them. A measuring that could not be done or was cut short shows the message's excerpts now and
// keeps nothing, so that the next start measures it again and shows it whole; a text whose rich form
// passes the budget by its own cost keeps its plain form, and the next start measures nothing.
TEST_F(CenterTest, VerdictsAreKeptOnlyWhenTheTextsDecidedThem) {
    using namespace Base::OutsideText;
    ASSERT_TRUE(dir.isValid());
    const qint64 budget = budgetUs(View::Message);
    // Each run answered as the case says: its number, counted from 0, and what it was asked.
    struct Scripted : Trials {
        std::function<TrialRun(int, const QList<Trial>&)> answer;
        int runs = 0;
        void run(const QList<Trial>& trials, qint64, std::function<void(TrialRun)> done) override {
            done(answer(runs++, trials));
        }
    };
    const auto failing = [](const char* what) {
        return [what](int, const QList<Trial>&) {
            TrialRun run;
            run.failed = true;
            run.what = QString::fromLatin1(what);
            return run;
        };
    };
    // The whole view passes its budget (a first run that tells nothing else), then `then`.
    const auto wholeOver = [](std::function<TrialRun(const QList<Trial>&)> then) {
        return [then](int index, const QList<Trial>& trials) {
            if (index == 0) {
                TrialRun run;
                run.overran = true;
                return run;
            }
            return then(trials);
        };
    };
    // The text's rich form costs twice the budget, anything else nothing.
    const auto costly = [budget](const Trial& trial) {
        qint64 cost = 0;
        for (const QString& value : trial.values) cost += value.contains(QStringLiteral("<b>costly</b>")) ? 2 * budget : 0;
        return cost;
    };
    struct Case {
        const char* what;
        std::function<TrialRun(int, const QList<Trial>&)> answer;  // none: the costs above decide
        bool kept;
    };
    const Case cases[] = {
        {"the measuring process could not be started", failing("the measuring process could not be started"), false},
        {"it ended before it was ready", failing("the measuring process ended before it was ready"), false},
        {"it ended between trials", wholeOver([](const QList<Trial>&) {
             TrialRun run;
             run.costsUs = {1000};
             run.failed = true;
             run.what = QStringLiteral("the measuring process ended between trials");
             return run;
         }),
         false},
        {"it passed its deadline", failing("the measuring process did not end its run within 120 s"), false},
        {"its worker ended in a trial by a signal", [](int, const QList<Trial>&) {
             TrialRun run;
             run.failed = run.died = true;
             run.what = QStringLiteral("the worker of the measuring process ended in a trial by signal 9 (SIGKILL)");
             return run;
         },
         false},
        {"the view without outside text cut by the allowance", wholeOver([](const QList<Trial>&) {
             TrialRun run;
             run.cut = true;
             run.what = QStringLiteral("the measuring's allowance ended in a trial");
             return run;
         }),
         false},
        {"the view without outside text past its budget on a busy machine", wholeOver([](const QList<Trial>&) {
             TrialRun run;
             run.overran = true;
             return run;
         }),
         false},
        {"the rich text past the budget by its own cost", nullptr, true},
    };
    // Whatever fails, the tests after this one measure with the stand-in that fits everything.
    struct Restore {
        ~Restore() { Gauge::instance()->setTrials(std::make_shared<velmora::test::StandInTrials>()); }
    } restore;
    const QString content = QStringLiteral("<p>A <b>costly</b> text</p>");
    const QString excerpt = Base::RichText::fromPlainText(Base::RichText::excerpt(QStringLiteral("A costly text")));
    const QString plain = Base::RichText::fromPlainText(QStringLiteral("A costly text"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(dir.filePath(QStringLiteral("app.db")));
        if (c.answer) {
            auto scripted = std::make_shared<Scripted>();
            scripted->answer = c.answer;
            Gauge::instance()->setTrials(scripted);
        } else {
            Gauge::instance()->setTrials(std::make_shared<velmora::test::StandInTrials>(costly));
        }
        center = std::make_unique<Center>();
        center->setStorage(openStore());
        Feedback::Message message;
        message.id = QStringLiteral("m");
        message.title = QStringLiteral("News");
        message.content = content;
        velmora::test::LogCapture capture;
        center->showMessage(message);
        ASSERT_EQ(center->notifications()->count(), 1);
        EXPECT_EQ(listed(0)->description(), c.kept ? plain : excerpt);
        auto store = openStore();
        ASSERT_EQ(store->notifications().size(), 1u);
        const auto id = store->notifications().front().id;
        ASSERT_TRUE(id);
        EXPECT_EQ(bool(store->forms(*id)), c.kept);
        if (!c.kept) {
            // Measured again at the next start, or, where the measuring failed, after a pause while
            // the message is listed.
            const auto again = capture.withPrefix("message \"m\": its text shown as its excerpt: ");
            ASSERT_EQ(again.size(), 1u) << testing::PrintToString(capture.warnings());
            EXPECT_NE(again.front().message.find("; measured again "), std::string::npos) << again.front().message;
        }

        // The next start, on a machine where the texts' costs decide: what was not kept is measured
        // again and shows whole; what was kept shows as it was chosen, unmeasured.
        auto next = std::make_shared<velmora::test::StandInTrials>(costly);
        Gauge::instance()->setTrials(next);
        center = std::make_unique<Center>();
        center->setStorage(openStore());
        ASSERT_EQ(center->notifications()->count(), 1);
        EXPECT_EQ(listed(0)->description(), plain);
        EXPECT_EQ(next->runs > 0, !c.kept);
        EXPECT_TRUE(store->forms(*id));
    }
    Gauge::instance()->setTrials(std::make_shared<velmora::test::StandInTrials>());
}

// A message or a stored row whose measuring failed (its worker killed in a trial) shows its
// excerpts, keeps nothing, and is measured again after a pause while it is listed: it then shows
// in the forms measured, kept beside its row. One removed meanwhile is not measured again.
TEST_F(CenterTest, TextsWhoseMeasuringFailedAreMeasuredAgainWhileListed) {
    using namespace Base::OutsideText;
    ASSERT_TRUE(dir.isValid());
    Gauge::instance()->setAgainAfterMs({50, 50});
    // The first run's worker is killed in its trial; the runs after it measure (everything fits).
    velmora::test::GaugeRestore restore;
    const QString content = QStringLiteral("<p>A <b>whole</b> text</p>");
    const QString rich = Base::RichText::rebuild(content).markup;
    const QString excerpt = Base::RichText::fromPlainText(Base::RichText::excerpt(QStringLiteral("A whole text")));
    const auto waitFor = [](const std::function<bool()>& done, int ms) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        return done();
    };
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "removed before its pause ended" : "listed");
        QFile::remove(dir.filePath(QStringLiteral("app.db")));
        auto trials = std::make_shared<velmora::test::WorkerKilledFirst>();
        Gauge::instance()->setTrials(trials);
        center = std::make_unique<Center>();
        center->setStorage(openStore());
        Feedback::Message message;
        message.id = QStringLiteral("m");
        message.title = QStringLiteral("News");
        message.content = content;
        center->showMessage(message);
        ASSERT_TRUE(waitFor([&] { return center->notifications()->count() == 1; }, 5000));
        EXPECT_EQ(listed(0)->description(), excerpt);
        if (removed) center->clearNotifications();
        waitFor([&] { return trials->runs > 1; }, 1000);
        auto store = openStore();
        if (removed) {
            EXPECT_EQ(trials->runs, 1);
            continue;
        }
        ASSERT_TRUE(waitFor([&] { return listed(0)->description() == rich; }, 5000)) << listed(0)->description().toStdString();
        ASSERT_EQ(store->notifications().size(), 1u);
        const auto id = store->notifications().front().id;
        ASSERT_TRUE(id);
        EXPECT_TRUE(store->forms(*id));
    }

    // A stored row measured at a start: its first measuring killed, it shows whole once measured
    // again, and keeps its forms.
    QFile::remove(dir.filePath(QStringLiteral("app.db")));
    openStore()->addNotification({boost::none, "Stored", content.toStdString(), 0, T0 - 10});
    auto trials = std::make_shared<velmora::test::WorkerKilledFirst>();
    Gauge::instance()->setTrials(trials);
    center = std::make_unique<Center>();
    center->setStorage(openStore());
    ASSERT_EQ(center->notifications()->count(), 1);
    EXPECT_EQ(listed(0)->description(), excerpt);
    ASSERT_TRUE(waitFor([&] { return listed(0)->description() == rich; }, 5000)) << listed(0)->description().toStdString();
    EXPECT_EQ(trials->runs, 2);
    auto store = openStore();
    const auto id = store->notifications().front().id;
    ASSERT_TRUE(id);
    EXPECT_TRUE(store->forms(*id));
}

}  // namespace

#include "center_test.moc"

namespace {

// Message titles, texts and button titles are shown as rich text (the button's as styled text),
// rebuilt without anything they refer to that would be loaded. The QML
// labels showing them, as the notification card does, ask a local server for nothing, while the
// same labels given the feed's own text do.
TEST_F(CenterTest, MessageTextsShownAsRichTextFetchNothing) {
    std::atomic<int> requests{0};
    velmora::test::ScriptedServer server([&requests](velmora::test::ScriptedSession& session) {
        if (session.readRequest().empty()) return;
        ++requests;
        session.send("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
        session.close();
    });
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
    struct Case {
        const char* what;
        QString text;
        QString shown;
    };
    const Case cases[] = {
        {"formatting only", QStringLiteral("<b>Sale</b> <i>now</i>"), QStringLiteral("<b>Sale</b> <i>now</i>")},
        {"remote picture", QStringLiteral("<b>Sale</b> <img src=\"%1/title.png\"> now").arg(base),
         QStringLiteral("<b>Sale</b> now")},
        {"local picture", QStringLiteral("x<img src=\"file:///dev/zero\">"), QStringLiteral("x")},
        {"table background", QStringLiteral("<table background=\"%1/bg.png\"><tr><td>a &lt; b</td></tr></table>").arg(base),
         QStringLiteral("<table><tr><td>a &lt; b</td></tr></table>")},
        {"style background", QStringLiteral("<p style=\"background-image: url(%1/css.png)\">x</p>").arg(base),
         QStringLiteral("<p>x</p>")},
        {"style sheet", QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"file:///dev/zero\">x"),
         QStringLiteral("x")},
        {"style element", QStringLiteral("<style>@import url(%1/a.css); p { background: url(%1/b.png) }</style>x").arg(base),
         QStringLiteral("x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Feedback::Message message;
        message.id = QString::fromLatin1(c.what);
        message.title = c.text;
        message.content = c.text;
        message.actions = {{c.text, QStringLiteral("https://example.test/page")}};
        center->showMessage(message);
        ASSERT_GE(center->notifications()->count(), 1);
        const auto* shown = listed(0);
        EXPECT_EQ(shown->title(), c.shown);
        EXPECT_EQ(shown->description(), c.shown);
        ASSERT_NE(shown->firstAction(), nullptr);
        EXPECT_EQ(shown->firstAction()->title(), c.shown);
    }

    QQmlEngine engine;
    QQmlComponent rich(&engine);
    rich.setData("import QtQuick\nText { width: 300; wrapMode: Text.Wrap; textFormat: Text.RichText }", QUrl());
    ASSERT_TRUE(rich.isReady()) << rich.errorString().toStdString();
    // The button's label reads its title as styled text, which shows pictures too.
    QQmlComponent styled(&engine);
    styled.setData("import QtQuick\nText { }", QUrl());
    ASSERT_TRUE(styled.isReady()) << styled.errorString().toStdString();
    auto show = [](QQmlComponent& component, const QString& text) {
        std::unique_ptr<QObject> label(component.create());
        label->setProperty("text", text);
        label->property("implicitHeight");  // laid out
        QTest::qWait(500);
    };
    // The probe works: the feed's own text, shown as it is in either label, asks the server for its
    // picture.
    const QString hostile = QStringLiteral("<b>Sale</b> <img src=\"%1/title.png\"> now").arg(base);
    show(rich, hostile);
    ASSERT_TRUE(QTest::qWaitFor([&requests] { return requests > 0; }, 5000));
    int before = requests;
    show(styled, hostile);
    ASSERT_TRUE(QTest::qWaitFor([&requests, before] { return requests > before; }, 5000));
    before = requests;
    Feedback::Message message;
    message.id = QStringLiteral("hostile");
    message.title = hostile;
    message.content = hostile;
    message.actions = {{hostile, QStringLiteral("https://example.test/page")}};
    center->showMessage(message);
    show(rich, listed(0)->title());
    show(rich, listed(0)->description());
    ASSERT_NE(listed(0)->firstAction(), nullptr);
    show(styled, listed(0)->firstAction()->title());
    EXPECT_EQ(requests, before);
}

}  // namespace
