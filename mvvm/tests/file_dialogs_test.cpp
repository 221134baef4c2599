// File, folder and message dialogs of the dialog manager, driven by a timer that acts on the
// modal dialog once it runs: the remembered folders (canonical, kept across runs), the save
// dialog's default suffix, and message-box buttons, default and escape.
#include "mvvm/Dialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using Mvvm::Qml::Dialog;

namespace {

// Runs the action on the first modal widget of type T as soon as it appears.
template <typename T>
void whenShown(std::function<void(T*)> action) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* widget = qobject_cast<T*>(QApplication::activeModalWidget()); widget && widget->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(widget);
        }
    });
    timer->start();
}

class FileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings().remove(QStringLiteral("Dialog"));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("real/sub")));
        ASSERT_TRUE(QFile::link(path("real"), path("link")));
        for (const char* name : {"real/a.png", "real/b.png", "real/sub/c.png"}) {
            QFile file(path(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    QString path(const char* relative) const { return root.filePath(QLatin1String(relative)); }

    QTemporaryDir root;
};

}  // namespace

TEST_F(FileDialogsTest, OpenDialogRemembersTheCanonicalFolderAcrossRuns) {
    auto dialog = Dialog::initialize(path("real/sub"), QStringLiteral("_test"));
    EXPECT_EQ(dialog->openDialogDirectory(), path("real/sub"));
    EXPECT_EQ(dialog->dirDialogDirectory(), path("real/sub"));

    QString startedIn;
    whenShown<QFileDialog>([&](QFileDialog* chooser) {
        startedIn = chooser->directory().absolutePath();
        chooser->setDirectory(path("link"));
        chooser->selectFile(path("link/a.png"));
        QMetaObject::invokeMethod(chooser, "accept");
    });
    const QStringList chosen = dialog->showOpenDialog(true, QStringLiteral("Images (*.png)\nAll files (*)"));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(QFileInfo(chosen.first()).fileName(), QStringLiteral("a.png"));
    EXPECT_EQ(startedIn, path("real/sub"));
    EXPECT_EQ(dialog->openDialogDirectory(), QFileInfo(path("real")).canonicalFilePath());

    // Cancelling keeps the folder.
    whenShown<QFileDialog>([&](QFileDialog* chooser) {
        startedIn = chooser->directory().absolutePath();
        chooser->reject();
    });
    EXPECT_TRUE(dialog->showOpenDialog(false).isEmpty());
    EXPECT_EQ(startedIn, QFileInfo(path("real")).canonicalFilePath());

    dialog.reset();
    EXPECT_EQ(QSettings().value(QStringLiteral("Dialog/openDialogDirectory_test")).toString(), QFileInfo(path("real")).canonicalFilePath());
    dialog = Dialog::initialize(path("real/sub"), QStringLiteral("_test"));
    EXPECT_EQ(dialog->openDialogDirectory(), QFileInfo(path("real")).canonicalFilePath());
    dialog = Dialog::initialize(path("real/sub"), QStringLiteral("_other"));
    EXPECT_EQ(dialog->openDialogDirectory(), path("real/sub"));
}

// A remembered or given folder that no longer exists: the dialogs open in the home folder, and no
// part of the missing path is offered as a file name.
TEST_F(FileDialogsTest, MissingStartFolderOpensHomeWithoutAName) {
    const QString missing = path("real/Videos");
    auto dialog = Dialog::initialize(missing, QStringLiteral("_missing"));
    QString startedIn, offeredName = QStringLiteral("unset");
    auto record = [&](QFileDialog* chooser) {
        startedIn = chooser->directory().absolutePath();
        if (auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) offeredName = name->text();
        chooser->reject();
    };
    whenShown<QFileDialog>(record);
    EXPECT_TRUE(dialog->showOpenDialog(false).isEmpty());
    EXPECT_EQ(startedIn, QDir::homePath());
    EXPECT_EQ(offeredName, QString());

    startedIn.clear();
    whenShown<QFileDialog>(record);
    EXPECT_TRUE(dialog->showDirectoryDialog(missing, QString()).isEmpty());
    EXPECT_EQ(startedIn, QDir::homePath());
}

TEST_F(FileDialogsTest, SaveDialogAddsTheDefaultSuffixAndFolderDialogRemembers) {
    auto dialog = Dialog::initialize(path("real"), QString());
    whenShown<QFileDialog>([](QFileDialog* chooser) { QMetaObject::invokeMethod(chooser, "accept"); });
    const QString saved = dialog->showSaveDialog(QString(), path("link"), QString(), QStringLiteral("settings"));
    EXPECT_EQ(QFileInfo(saved).fileName(), QStringLiteral("settings.json"));
    // The file does not exist yet; its folder is remembered by its resolved path.
    EXPECT_EQ(dialog->saveDialogDirectory(), QFileInfo(path("real")).canonicalFilePath());

    whenShown<QFileDialog>([&](QFileDialog* chooser) {
        // With nothing selected the folder dialog answers the folder it shows.
        chooser->setDirectory(path("link/sub"));
        QMetaObject::invokeMethod(chooser, "accept");
    });
    const QString folder = dialog->showDirectoryDialog(QString(), QStringLiteral("Save To"));
    EXPECT_FALSE(folder.isEmpty());
    EXPECT_EQ(dialog->dirDialogDirectory(), QFileInfo(path("real/sub")).canonicalFilePath());
}

TEST_F(FileDialogsTest, MessageBoxAnswersTheIndexOfTheClickedButton) {
    auto dialog = Dialog::initialize(QString(), QString());
    const QVariantList buttons{QVariantMap{{QStringLiteral("text"), QStringLiteral("Delete")}, {QStringLiteral("role"), Dialog::DestructiveButton}},
                               QVariantMap{{QStringLiteral("text"), QStringLiteral("Keep")}, {QStringLiteral("role"), Dialog::RejectButton}}};
    struct Case {
        const char* what;
        int defaultIndex;
        int escapeIndex;
        std::function<void(QMessageBox*)> act;
        int expected;
    };
    // The box lays its buttons out by role; they are found by caption.
    const auto click = [](const QString& caption) {
        return [caption](QMessageBox* box) {
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == caption) return button->click();
            }
            box->reject();
        };
    };
    const Case cases[] = {
        {"first button", 1, 1, click(QStringLiteral("Delete")), 0},
        {"second button", 1, 1, click(QStringLiteral("Keep")), 1},
        {"escape key", 1, 1, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, 1},
        {"default out of range", 5, -1, click(QStringLiteral("Keep")), 1},
    };
    for (const Case& c : cases) {
        QString title;
        bool hasDefault = false;
        QStringList captions;
        whenShown<QMessageBox>([&](QMessageBox* box) {
            title = box->windowTitle();
            hasDefault = box->defaultButton() != nullptr;
            for (QAbstractButton* button : box->buttons()) captions.append(button->text());
            c.act(box);
        });
        EXPECT_EQ(dialog->showMessageDialog(QStringLiteral("Delete the file?"), Dialog::WarningIcon, QString(), buttons,
                                            c.defaultIndex, c.escapeIndex),
                  c.expected)
            << c.what;
        EXPECT_EQ(title, QCoreApplication::applicationName()) << c.what;
        EXPECT_EQ(hasDefault, c.defaultIndex == 1) << c.what;
        EXPECT_EQ(captions.size(), 2) << c.what;
    }

    // Entries that are no map, or carry a role outside the four, still count as buttons.
    const QVariantList odd{QStringLiteral("not a map"),
                           QVariantMap{{QStringLiteral("text"), QStringLiteral("Odd")}, {QStringLiteral("role"), 42}},
                           QVariantMap{{QStringLiteral("text"), QStringLiteral("Last")}, {QStringLiteral("role"), Dialog::AcceptButton}}};
    whenShown<QMessageBox>(click(QStringLiteral("Last")));
    EXPECT_EQ(dialog->showMessageDialog(QStringLiteral("Odd buttons"), Dialog::NoIcon, QStringLiteral("Caption"), odd), 2);

    // No buttons at all: closing the box answers -1.
    whenShown<QMessageBox>([](QMessageBox* box) { box->reject(); });
    EXPECT_EQ(dialog->showMessageDialog(QStringLiteral("Nothing to press")), -1);
}
