// The dialog manager with real Qt Quick windows on the offscreen platform: view models reaching
// QML, modal results, the close protocol, load failures from C++ and from QML, and the main
// window's geometry kept in the settings.
#include "mvvm/Dialog.h"

#include "gui/About.h"

#include "view_model.h"

#include "log_capture.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using Mvvm::Qml::Dialog;

namespace {

QString qml(const char* name) { return QUrl::fromLocalFile(QStringLiteral(MVVM_TEST_QML "/") + QLatin1String(name)).toString(); }

// Windows without a loaded root are skipped before the predicate runs, so predicates may use
// rootObject() unchecked. The first match wins, and null means none.
QQuickView* findView(const std::function<bool(QQuickView*)>& match) {
    for (QWindow* window : QGuiApplication::allWindows()) {
        auto* view = qobject_cast<QQuickView*>(window);
        if (view && view->rootObject() && match(view)) return view;
    }
    return nullptr;
}

QQuickView* mainView() {
    return findView([](QQuickView* view) { return view->property("dialogType").toInt() == Dialog::MainWindow; });
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The stored group is cleared before the manager is created, so that folders or geometry
        // left by an earlier test cannot influence this one.
        QSettings().remove(QStringLiteral("Dialog"));
        dialog = Dialog::initialize(QStringLiteral("/tmp"), QString());
    }
    void TearDown() override {
        dialog.reset();
        // Events still queued when the manager goes are handled here, before the next test creates
        // its own.
        QCoreApplication::processEvents();
    }

    std::unique_ptr<Dialog> dialog;
};

}  // namespace

TEST_F(DialogTest, ModalDialogSeesItsViewModelAndReturnsItsResult) {
    QObject viewModel;
    viewModel.setObjectName(QStringLiteral("viewModel"));
    // The answer depends on the view model: the named object yields 42 and the unnamed one below
    // yields 1, so a root that never saw the object could not satisfy both.
    EXPECT_EQ(dialog->showDialog(qml("ViewModelDialog.qml"), &viewModel, Dialog::ApplicationModalDialog), 42);
    // The modal window is gone with the call.
    EXPECT_EQ(findView([](QQuickView*) { return true; }), nullptr);

    QObject other;
    EXPECT_EQ(dialog->showDialog(qml("ViewModelDialog.qml"), &other, Dialog::WindowModalDialog), 1);
}

TEST_F(DialogTest, GadgetViewModelAndImmediateResultOfAFloatingWindow) {
    // The name is process-wide and stays set for the tests that follow. The root's "seen" property
    // is compared with it below, which shows that the gadget's content reached QML.
    QCoreApplication::setApplicationName(QStringLiteral("gui-tests"));
    // A floating window does not block: the call returns the root's result of 3 while the window
    // stays open, so it can still be found afterwards.
    EXPECT_EQ(dialog->showDialog(qml("GadgetDialog.qml"), QVariant::fromValue(Gui::About()), Dialog::FloatingDialog), 3);
    QQuickView* view = findView([](QQuickView* v) { return v->rootObject()->property("dialogResult").toInt() == 3; });
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->rootObject()->property("seen").toString(), QStringLiteral("gui-tests"));
    EXPECT_FALSE(view->property("dialogType").isValid());  // floating windows carry no marker
}

TEST_F(DialogTest, CloseRefusedUntilTheRootAllowsIt) {
    // The same steps run for both files, so each root must be named "closing" and provide "allow"
    // and "closedCalls".
    for (const char* file : {"MethodRefusal.qml", "ScriptRefusal.qml"}) {
        EXPECT_EQ(dialog->showDialog(qml(file), Dialog::FloatingDialog), 0) << file;
        // The guarded pointer turns null when the manager deletes the window, which the end of the
        // loop waits for.
        QPointer<QQuickView> view = findView([](QQuickView* v) { return v->rootObject()->objectName() == u"closing"; });
        ASSERT_TRUE(view) << file;
        ASSERT_TRUE(view->isVisible());

        // The refusal makes the event filter ignore the Close event, so close() reports false. No
        // Hide event follows, and the count of closed calls stays at 0.
        EXPECT_FALSE(view->close()) << file;
        EXPECT_TRUE(view->isVisible()) << file;
        EXPECT_EQ(view->rootObject()->property("closedCalls").toInt(), 0);

        view->rootObject()->setProperty("allow", true);
        // Once allowed, the close hides the window, and that Hide event calls the root's
        // dialogClosed() exactly once.
        EXPECT_TRUE(view->close()) << file;
        EXPECT_FALSE(view->isVisible());
        EXPECT_EQ(view->rootObject()->property("closedCalls").toInt(), 1) << file;
        // The manager deletes the window on the next turn of the event loop.
        EXPECT_TRUE(QTest::qWaitFor([&] { return view.isNull(); }, 2000)) << file;
    }
}

TEST_F(DialogTest, LoadFailureThrowsOnTheStartUpPathAndLeavesNoWindow) {
    try {
        dialog->showDialogOrThrow(qml("Broken.qml"), QVariant(), Dialog::MainWindow);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        const QString text = QString::fromUtf8(error.what());
        EXPECT_TRUE(text.contains(QStringLiteral("Broken.qml"))) << error.what();
        EXPECT_TRUE(text.endsWith(u'\n'));
    }
    EXPECT_EQ(mainView(), nullptr);

    // Capturing starts after the throwing call, so the count of one belongs to the showDialog()
    // failure alone.
    velmora::test::LogCapture log;
    EXPECT_EQ(dialog->showDialog(qml("Broken.qml"), Dialog::ApplicationModalDialog), Dialog::LoadFailed);
    EXPECT_EQ(log.count("Cannot show the dialog '" + qml("Broken.qml").toStdString() + "'"), 1u);
}

TEST_F(DialogTest, LoadFailureCalledFromQmlReturnsAFailureAndTheCallerRuns) {
    // The caller's QML gets the broken address through this context property, which has to be set
    // before the file is loaded.
    Dialog::addContextProperty(QStringLiteral("brokenUrl"), qml("Broken.qml"));
    velmora::test::LogCapture log;
    // The outer window loads and answers 0; the failure of the inner call shows up only in the
    // root's "answer" property.
    EXPECT_EQ(dialog->showDialog(qml("Caller.qml"), Dialog::FloatingDialog), 0);
    QQuickView* caller = findView([](QQuickView* v) { return v->rootObject()->objectName() == u"caller"; });
    ASSERT_NE(caller, nullptr);
    EXPECT_EQ(caller->rootObject()->property("answer").toInt(), Dialog::LoadFailed);
    EXPECT_EQ(log.count("Cannot show the dialog"), 1u);
    const auto records = log.withPrefix("Cannot show the dialog");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NE(records.front().message.find("Broken.qml"), std::string::npos);
}

TEST_F(DialogTest, SingletonIsTheManagerOrNull) {
    const auto probe = [](bool expected) {
        // A fresh engine for each probe keeps a singleton resolved earlier from being reused after
        // the manager is gone.
        QQmlEngine engine;
        QQmlComponent component(&engine, QUrl(qml("SingletonProbe.qml")));
        std::unique_ptr<QObject> object(component.create());
        // A fatal assertion leaves only this lambda, so the test goes on to its next statement
        // even when the component could not be created.
        ASSERT_TRUE(object) << component.errorString().toStdString();
        EXPECT_EQ(object->property("present").toBool(), expected);
        if (expected) {
            EXPECT_EQ(object->property("floating").toInt(), int(Dialog::FloatingDialog));
        }
    };
    probe(true);
    EXPECT_EQ(Dialog::instance(), dialog.get());
    dialog.reset();
    EXPECT_EQ(Dialog::instance(), nullptr);
    probe(false);
}

TEST_F(DialogTest, MainWindowGeometryRoundTripsThroughTheSettings) {
    struct Case {
        const char* what;
        QRect stored;
        QRect expected;  // null: centred on the screen with the QML size
    };
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    // The pushed cases expect the same gap at opposite edges. On a desktop spanning 0 to 799, the
    // right-hand case gives x = 799 - 400 - 4 = 395, so the window covers 395 to 794 and leaves 5
    // pixels free. At the top left, x = 0 + 5 also leaves 5.
    const Case cases[] = {
        // First, before any main window of this process recorded a geometry.
        {"first start: centred", QRect(), QRect()},
        {"stored rectangle applied", QRect(100, 120, 400, 300), QRect(100, 120, 400, 300)},
        {"pushed inside the desktop", QRect(desktop.right() - 100, desktop.bottom() - 50, 400, 300),
         QRect(desktop.right() - 400 - 4, desktop.bottom() - 300 - 4, 400, 300)},
        // Plus the frame margins, added below.
        {"pushed inside from the top left", QRect(-200, -100, 400, 300), QRect(desktop.left() + 5, desktop.top() + 5, 400, 300)},
        {"narrower than the minimum: centred", QRect(10, 10, 150, 300), QRect()},
    };
    QObject viewModel;
    for (const Case& c : cases) {
        // The old manager must go before the settings are cleared, because it stores the last main
        // window's rectangle when destroyed and would otherwise overwrite this case's setup.
        dialog.reset();
        QCoreApplication::processEvents();
        QSettings().remove(QStringLiteral("Dialog"));
        // A null rectangle stands for an absent key, so nothing is written for the first start.
        if (!c.stored.isNull()) QSettings().setValue(QStringLiteral("Dialog/mainWindowRect"), c.stored);
        dialog = Dialog::initialize(QString(), QString());
        dialog->showDialog(qml("Main.qml"), &viewModel, Dialog::MainWindow);
        QQuickView* view = mainView();
        ASSERT_NE(view, nullptr) << c.what;
        EXPECT_TRUE(view->isVisible()) << c.what;
        EXPECT_EQ(view->title(), QStringLiteral("Main"));
        const QRect screen = view->screen()->geometry();
        // The centred position follows QRect's inclusive edges, where a width of 300 spans 0 to
        // 299. On a screen from 0 to 799, x is 799 / 2 - 299 / 2 = 399 - 149 = 250 in integer
        // arithmetic, which leaves 250 pixels on either side.
        QRect expected = c.expected.isNull()
                             ? QRect((screen.left() + screen.right()) / 2 - 299 / 2, (screen.top() + screen.bottom()) / 2 - 199 / 2, 300, 200)
                             : c.expected;
        // Only the top-left case has a negative stored edge. A null rectangle has left 0, so the
        // centred cases are not shifted.
        if (c.stored.left() < 0) expected.translate(view->frameMargins().left(), view->frameMargins().top());
        // The window system may apply the geometry after the call returns, so the test polls for
        // up to two seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->geometry() == expected; }, 2000))
            << c.what << ": " << view->geometry().x() << "," << view->geometry().y() << " " << view->geometry().width() << "x"
            << view->geometry().height();
    }

    // The user moves and resizes the window; the manager stores where it ended.
    QQuickView* view = mainView();
    ASSERT_NE(view, nullptr);
    const QRect moved(60, 70, 420, 310);
    view->setGeometry(moved);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->geometry() == moved; }, 2000));
    // Pending move and resize events must pass the event filter before the manager goes, since the
    // filter records the rectangle that is then stored.
    QCoreApplication::processEvents();
    dialog.reset();
    EXPECT_EQ(QSettings().value(QStringLiteral("Dialog/mainWindowRect")).toRect(), moved);
    EXPECT_FALSE(QSettings().value(QStringLiteral("Dialog/mainWindowMaximized")).toBool());
}

TEST_F(DialogTest, MainWindowStateAndContextReset) {
    QObject viewModel;
    dialog->showDialog(qml("Main.qml"), &viewModel, Dialog::MainWindow);
    QQuickView* view = mainView();
    ASSERT_NE(view, nullptr);
    QQuickItem* root = view->rootObject();
    EXPECT_TRUE(root->property("hasViewModel").toBool());

    // The root appends to "states" from its callbacks. The test waits for "max;" before restoring,
    // because the restored call depends on the window having been maximized.
    view->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return root->property("states").toString() == u"max;"; }, 2000))
        << root->property("states").toString().toStdString();
    view->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return root->property("states").toString() == u"max;restored;"; }, 2000));

    // The window stays open here, so the root has to notice the loss of its view model while
    // running.
    dialog->resetMainWindowContextProperty();
    EXPECT_FALSE(root->property("hasViewModel").toBool());

    dialog.reset();
    // The stored flag reflects the last state change, which was back to normal, not the earlier
    // maximizing.
    EXPECT_FALSE(QSettings().value(QStringLiteral("Dialog/mainWindowMaximized")).toBool());
}

TEST_F(DialogTest, WindowsFollowTheirRootAndCloseOnTheStandardKey) {
    dialog->showDialog(qml("FixedSize.qml"), Dialog::FloatingDialog);
    dialog->showDialog(qml("Resizable.qml"), Dialog::FloatingDialog);
    QPointer<QQuickView> fixed = findView([](QQuickView* v) { return v->rootObject()->objectName() == u"fixed"; });
    QPointer<QQuickView> resizable = findView([](QQuickView* v) { return v->rootObject()->objectName() == u"resizable"; });
    ASSERT_TRUE(fixed && resizable);
    // Equal minimum and maximum sizes are what keeps the fixed window from being resized.
    EXPECT_EQ(fixed->minimumSize(), QSize(200, 100));
    EXPECT_EQ(fixed->maximumSize(), QSize(200, 100));
    EXPECT_TRUE(fixed->flags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
    EXPECT_FALSE(fixed->flags().testFlag(Qt::WindowFullscreenButtonHint));

    // The root asks for a new width: the fixed window is pinned to it, the other only follows.
    fixed->rootObject()->setProperty("dialogTitle", QStringLiteral("Wider"));
    // The width signal runs the window's slot directly, so the results can be checked without
    // waiting. The fixed window goes from 200x100 to 260x100 and both limits move along.
    fixed->rootObject()->setWidth(260);
    resizable->rootObject()->setWidth(260);
    EXPECT_EQ(fixed->width(), 260);
    EXPECT_EQ(fixed->minimumSize(), QSize(260, 100));
    EXPECT_EQ(fixed->maximumSize(), QSize(260, 100));
    EXPECT_EQ(fixed->title(), QStringLiteral("Wider"));
    EXPECT_EQ(resizable->width(), 260);
    // A minimum still at zero shows that the resizable window took the new width without being
    // pinned.
    EXPECT_EQ(resizable->minimumSize(), QSize(0, 0));

    // The key goes to one window only; the checks below make sure that the other survives.
    QTest::keySequence(resizable.data(), QKeySequence(QKeySequence::Close));
    EXPECT_TRUE(QTest::qWaitFor([&] { return resizable.isNull(); }, 2000));
    ASSERT_TRUE(fixed);
    EXPECT_TRUE(fixed->isVisible());
}

TEST_F(DialogTest, ImageProvidersOfTheViewModelServeTheWindow) {
    PictureViewModel viewModel;
    for (int round = 0; round < 2; ++round) {  // each window gets its own proxy; the cache stays
        EXPECT_EQ(dialog->showDialog(qml("Pictures.qml"), &viewModel, Dialog::FloatingDialog), 16) << round;
        QPointer<QQuickView> view = findView([](QQuickView* v) { return v->rootObject()->objectName() == u"pictures"; });
        ASSERT_TRUE(view);
        view->close();
        // The window must be gone before the second round, or findView() could return the old one
        // for the same root name.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.isNull(); }, 2000));
    }
    // The pixmap is still held by the view model's own provider after both windows have been
    // deleted.
    EXPECT_TRUE(static_cast<Base::Qml::ImageProvider*>(viewModel.thumbnailProvider())->containsPixmap(QStringLiteral("red")));
}

TEST_F(DialogTest, QuitHidesTheWindowsAtOnceWhenTheMainWindowMayClose) {
    QObject viewModel;
    dialog->showDialog(qml("ScriptRefusal.qml"), &viewModel, Dialog::MainWindow);
    dialog->showDialog(qml("Resizable.qml"), Dialog::FloatingDialog);
    QPointer<QQuickView> main = mainView();
    QPointer<QQuickView> other = findView([](QQuickView* v) { return v->rootObject()->objectName() == u"resizable"; });
    ASSERT_TRUE(main && other);
    ASSERT_TRUE(main->isVisible() && other->isVisible());
    // The root is watched separately because it may disappear with its window; a closedCalls of -1
    // then means that it could not be asked.
    QPointer<QQuickItem> root = main->rootObject();

    struct Seen {
        bool mainShown = false;
        bool otherShown = false;
        bool loopWentOn = false;
        int closedCalls = -1;
    };
    // Quits from inside the application's event loop, notes what is shown when the call returns
    // and whether the loop still turns after it; the loop then ends with 7 unless the quit ended it.
    const auto quitInLoop = [&](Seen& seen) {
        // The call has to come from within exec(), since the test is about whether a running loop
        // continues or ends.
        QTimer::singleShot(0, dialog.get(), [&] {
            dialog->quitApplication();
            // Visibility is read right after the call, before the loop turns again, so windows
            // hidden only later would be reported as shown.
            seen.mainShown = main && main->isVisible();
            seen.otherShown = other && other->isVisible();
            seen.closedCalls = root ? root->property("closedCalls").toInt() : -1;
            // If the quit ends the loop first, this timer is still pending with references to
            // locals. Having the manager as its context discards it in TearDown(), before events
            // are processed again.
            QTimer::singleShot(0, dialog.get(), [&] {
                seen.loopWentOn = true;
                QCoreApplication::exit(7);
            });
        });
        return QCoreApplication::exec();
    };

    // The root refuses: every window stays and the loop goes on.
    Seen refused;
    // The 7 comes from the second timer, so it proves that the loop survived the refused quit; an
    // accepted quit ends it with 0.
    EXPECT_EQ(quitInLoop(refused), 7);
    EXPECT_TRUE(refused.mainShown);
    EXPECT_TRUE(refused.otherShown);
    EXPECT_TRUE(refused.loopWentOn);
    EXPECT_EQ(refused.closedCalls, 0);

    // The root agrees: the windows are hidden before the call returns, the main window's root
    // hears that it closed, and the loop ends.
    ASSERT_TRUE(root);
    // The refused attempt left the window and its root alive, so the same root can now change its
    // answer.
    root->setProperty("allow", true);
    Seen allowed;
    EXPECT_EQ(quitInLoop(allowed), 0);
    EXPECT_FALSE(allowed.mainShown);
    EXPECT_FALSE(allowed.otherShown);
    EXPECT_FALSE(allowed.loopWentOn);
    EXPECT_EQ(allowed.closedCalls, 1);
}
