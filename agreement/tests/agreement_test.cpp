/*
 * Checks the agreement's decisions against the real dialog and the real settings store. validate()
 * blocks in the dialog's own event loop, so a DialogAnswerer has to be created before the call;
 * its timer then fires inside that loop and answers. The tests that call validate() clear the
 * settings first, because they share one default QSettings store.
 */
#include "agreement/AgreementManager.h"
#include "agreement/AgreementView.h"

#include "log_capture.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// None starts no timer and is meant for cases without a dialog; if one opened there, nothing would
// answer it and validate() would not return.
enum class Answer { Accept, Cancel, Escape, None };

// Answers the next modal dialog once the event loop runs it; records whether one appeared.
struct DialogAnswerer {
    explicit DialogAnswerer(Answer answer) {
        if (answer == Answer::None)
            return;
        // The timer callbacks capture this, so the answerer has to stay alive until the dialog has
        // been answered.
        QTimer::singleShot(0, [this, answer] { poll(answer); });
    }
    void poll(Answer answer) {
        auto* view = qobject_cast<Agreement::AgreementView*>(QApplication::activeModalWidget());
        if (!view) {
            // The dialog may not be up yet, so the search is repeated every 5 ms.
            QTimer::singleShot(5, [this, answer] { poll(answer); });
            return;
        }
        shown = true;
        // The text is copied before the answer, since the view is a local of validate() and is
        // gone once that returns.
        text = view->textView()->toPlainText();
        if (answer == Answer::Accept)
            view->acceptButton()->click();
        else if (answer == Answer::Cancel)
            view->cancelButton()->click();
        else
            view->reject();
    }
    bool shown = false;
    QString text;
};

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A fatal assertion needs a function returning void, and it leaves just this helper: the
    // calling test runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

// Each row starts from cleared settings and a new folder, so the rows do not depend on their
// order.
TEST(Agreement, ValidateAcceptedRejectedAbsent) {
    struct Case {
        const char* what;
        bool acceptedBefore;
        const char* file;  // file name in the folder, or null for none
        Answer answer;
        bool result;
        bool shown;
        bool acceptedAfter;
        const char* log;
        // The trailing underscore keeps the name clear of Qt's signals macro.
        int signals_;
    };
    const Case cases[] = {
        {"accepted before", true, "eula.txt", Answer::None, true, false, true, nullptr, 0},
        {"no text installed", false, nullptr, Answer::None, true, false, false, "Agreement not found", 0},
        {"accepted now", false, "eula.txt", Answer::Accept, true, true, true, "Agreement accepted", 1},
        {"file without suffix", false, "eula", Answer::Accept, true, true, true, "Agreement accepted", 1},
        {"cancelled", false, "eula.txt", Answer::Cancel, false, true, false, "Agreement rejected", 0},
        {"escape", false, "eula.txt", Answer::Escape, false, true, false, "Agreement rejected", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QSettings().clear();
        QTemporaryDir folder;
        if (c.file)
            writeFile(folder.filePath(QString::fromLatin1(c.file)), "Terms \xc3\xa9t\xc3\xa9\n");
        Agreement::Manager manager(QStringLiteral("app"), QStringLiteral("eula"), 1);
        // The first folder does not exist, so each search also has to step over a missing folder.
        // The bytes c3 a9 written above are one UTF-8 "é", which the text comparison below expects
        // back.
        manager.setFolders({folder.filePath(QStringLiteral("missing")), folder.path()});
        EXPECT_EQ(manager.agreemeentKey(), QStringLiteral("Agreement/eula_v1"));
        if (c.acceptedBefore)
            QSettings().setValue(QStringLiteral("Agreement/eula_v1"), true);
        QSignalSpy accepted(&manager, &Agreement::Manager::acceptedChanged);
        velmora::test::LogCapture capture;
        DialogAnswerer answerer(c.answer);
        EXPECT_EQ(manager.validate(), c.result);
        EXPECT_EQ(answerer.shown, c.shown);
        if (c.shown) {
            EXPECT_EQ(answerer.text, QStringLiteral("Terms \u00e9t\u00e9\n"));
        }
        EXPECT_EQ(manager.isAccepted(), c.acceptedAfter);
        // Looks for the key itself: a rejection must leave no entry at all, not a stored false.
        EXPECT_EQ(QSettings().contains(QStringLiteral("Agreement/eula_v1")), c.acceptedAfter);
        EXPECT_EQ(accepted.count(), c.signals_);
        if (c.log) {
            EXPECT_EQ(capture.count(c.log), 1u);
        }
    }
}

TEST(Agreement, NewVersionAsksAgain) {
    QSettings().clear();
    QTemporaryDir folder;
    writeFile(folder.filePath(QStringLiteral("eula.txt")), "text");
    QSettings().setValue(QStringLiteral("Agreement/eula_v1"), true);
    // The stored flag belongs to version 1, while this manager looks up "Agreement/eula_v2", so it
    // has to ask.
    Agreement::Manager manager(QStringLiteral("app"), QStringLiteral("eula"), 2);
    manager.setFolders({folder.path()});
    EXPECT_FALSE(manager.isAccepted());
    DialogAnswerer answerer(Answer::Accept);
    EXPECT_TRUE(manager.validate());
    EXPECT_TRUE(answerer.shown);
    EXPECT_TRUE(QSettings().value(QStringLiteral("Agreement/eula_v2")).toBool());
}

// The view is built but not run, so no answerer is needed.
TEST(Agreement, UnreadableFileGivesEmptyDialog) {
    Agreement::AgreementView view(QStringLiteral("/nonexistent/eula.txt"));
    EXPECT_TRUE(view.textView()->toPlainText().isEmpty());
    EXPECT_TRUE(view.textView()->isReadOnly());
    EXPECT_TRUE(view.acceptButton()->isDefault());
    EXPECT_TRUE(view.windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Agreement"));
}
