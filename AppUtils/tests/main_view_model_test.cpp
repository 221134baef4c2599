// Opening the application database from the main view model: a first start, a damaged file moved
// aside with its write-ahead companions, a busy or unreachable database reported and left where
// it is, and the names of the backups.
#include "AppUtils/ApplicationDatabase.h"
#include "AppUtils/Qml/MainViewModel.h"
#include "base/NotifyList.h"
#include "notification/Center.h"
#include "notification/Notification.h"
#include "softwareupdate/Manager.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using AppUtils::Qml::MainViewModel;
using AppUtils::Qml::MainViewModelWithDefaultAppDb;

// A missing file reads as empty bytes, just like an empty one, so a comparison with non-empty
// content also proves that the file exists.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT here leaves only this function; the calling test is marked as failed but goes
// on.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Each test gets an empty data folder of its own and a known version, which becomes part of the
// backup names.
struct DatabaseFixture : ::testing::Test {
    void SetUp() override {
        // Qt takes the user's data location from this variable on Linux, so it must be set before
        // a view model works out its database path.
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        QCoreApplication::setApplicationVersion(QStringLiteral("26.0.0.0300"));
    }

    std::unique_ptr<MainViewModelWithDefaultAppDb> makeViewModel() {
        // The first argument is the update manager; these tests do without it.
        return std::make_unique<MainViewModelWithDefaultAppDb>(nullptr, nullptr, nullptr, QString());
    }

    // The files of the database folder, by name.
    QStringList files(const QString& folder) const {
        // Sorted by name, so two listings of an unchanged folder compare equal.
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir data;
};

TEST_F(DatabaseFixture, AFirstStartMakesTheDatabaseWithoutABackup) {
    auto viewModel = makeViewModel();
    QSignalSpy failed(viewModel.get(), &AppUtils::Qml::MainViewModelWithAppDb::appDbLoadingFailed);
    viewModel->loadAppDb();
    ASSERT_TRUE(viewModel->appDb());
    EXPECT_TRUE(viewModel->appDb()->notificationsStorage());
    EXPECT_TRUE(QFileInfo(viewModel->appDbPath()).fileName() == QStringLiteral("app.db"));
    // A failure is signalled through the event loop after the opening, so pending events must run
    // before a count of zero means anything.
    QCoreApplication::processEvents();
    EXPECT_EQ(failed.count(), 0);
    // SQLite's companions, such as "app.db-wal", pass this check; a backup would begin with "app_"
    // and fail it.
    for (const QString& name : files(QFileInfo(viewModel->appDbPath()).path()))
        EXPECT_TRUE(name.startsWith(QLatin1String("app.db"))) << name.toStdString();
}

// SQLite drops a write-ahead log it cannot use when the failed connection closes; what it leaves
// beside the damaged file (here a stray shared-memory index) moves with the backup, so nothing of
// the old file reaches the fresh database.
TEST_F(DatabaseFixture, ADamagedFileMovesAsideWithItsCompanionsAndAFreshOneIsMade) {
    // Filled with one letter, the file lacks SQLite's header and is recognised as damaged.
    const QByteArray garbage(4096, 'x');
    const QByteArray shm(64, 's');
    QString firstBackup;
    // The second round damages the database again on the same day, so the backup has to take the
    // next free name.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        auto viewModel = makeViewModel();
        const QString path = viewModel->appDbPath();
        // The path is available before loading, so the damaged file can be put in place first.
        write(path, garbage);
        write(path + QStringLiteral("-shm"), shm);
        QSignalSpy failed(viewModel.get(), &AppUtils::Qml::MainViewModelWithAppDb::appDbLoadingFailed);

        viewModel->loadAppDb();

        // The second damaged start of the day finds the first name taken.
        const QString backup = MainViewModel::createBackupPath(path, start);
        // Round 0 expects "app_26.0.0.0300_<date>.db" and round 1 the same name with "_1" before
        // the extension.
        EXPECT_EQ(readAll(backup), garbage);
        // The companion's suffix goes after the whole backup name, giving "….db-shm", so SQLite
        // would still match it to its file.
        EXPECT_EQ(readAll(backup + QStringLiteral("-shm")), shm);
        ASSERT_TRUE(viewModel->appDb());
        // A new database has taken the old path and begins with SQLite's own header.
        EXPECT_TRUE(readAll(path).startsWith("SQLite format 3"));
        // Holds both when SQLite has written a new index and when there is none.
        EXPECT_NE(readAll(path + QStringLiteral("-shm")), shm);
        // The failure reaches listeners after the opening, once.
        EXPECT_EQ(failed.count(), 0);
        // The wait runs the event loop, which delivers the signal; the zero above shows that it
        // was not sent during loadAppDb.
        ASSERT_TRUE(failed.wait(2000));
        EXPECT_EQ(failed.count(), 1);
        EXPECT_FALSE(failed.at(0).at(1).toString().isEmpty());
        if (start == 0)
            firstBackup = backup;
        // In the second round this shows that the first backup was not overwritten.
        EXPECT_TRUE(QFileInfo::exists(firstBackup));
        // Closes the fresh database before the next round writes garbage over its file.
        viewModel.reset();
    }
}

TEST_F(DatabaseFixture, AGarbageWriteAheadLogNeverReachesTheFreshDatabase) {
    auto viewModel = makeViewModel();
    const QString path = viewModel->appDbPath();
    write(path, QByteArray(4096, 'x'));
    // SQLite looks for the log under this name beside the database, so leftover content could
    // otherwise be taken for the new file's log.
    write(path + QStringLiteral("-wal"), QByteArray("not a write-ahead log"));
    viewModel->loadAppDb();
    ASSERT_TRUE(viewModel->appDb());
    EXPECT_EQ(readAll(MainViewModel::createBackupPath(path, 0)), QByteArray(4096, 'x'));
    // Passes as well when there is no log file, since that reads as empty.
    EXPECT_FALSE(readAll(path + QStringLiteral("-wal")).contains("not a write-ahead log"));
}

TEST_F(DatabaseFixture, ABusyDatabaseIsReportedAndLeftInPlace) {
    QString path;
    {
        // The block makes a sound database and closes it, so the only obstacle left for the next
        // opening is the lock.
        auto viewModel = makeViewModel();
        viewModel->loadAppDb();
        ASSERT_TRUE(viewModel->appDb());
        path = viewModel->appDbPath();
    }
    // Another process holds the database exclusively.
    sqlite3* other = nullptr;
    // A second SQLite connection opened by the test plays the other process.
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    // The content and the listing are taken after the lock, so files that the locking itself
    // creates are not counted as changes.
    const QByteArray before = readAll(path);
    const QStringList filesBefore = files(QFileInfo(path).path());

    auto viewModel = makeViewModel();
    QSignalSpy failed(viewModel.get(), &AppUtils::Qml::MainViewModelWithAppDb::appDbLoadingFailed);
    // A busy file is not a damaged one: the attempt fails and is signalled, but no backup is made
    // and no new database replaces the file.
    EXPECT_FALSE(viewModel->tryLoadAppDb());
    EXPECT_FALSE(viewModel->appDb());
    ASSERT_TRUE(failed.wait(2000));
    // An added backup or a moved file would change this listing.
    EXPECT_EQ(files(QFileInfo(path).path()), filesBefore);
    EXPECT_EQ(readAll(path), before);
    // Ends the exclusive transaction before the connection is closed.
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

TEST_F(DatabaseFixture, AReadOnlyFolderIsReportedWithoutMovingAnything) {
    // The superuser can write into the folder despite its permissions, so the opening would
    // succeed and the test would prove nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
    // Used only to learn the folder's path; it is destroyed without loading, so no database file
    // is created.
    auto probe = makeViewModel();
    const QString folder = QFileInfo(probe->appDbPath()).path();
    probe.reset();
    // The folder can be listed and entered but not written to, so SQLite cannot create the file.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    auto viewModel = makeViewModel();
    QSignalSpy failed(viewModel.get(), &AppUtils::Qml::MainViewModelWithAppDb::appDbLoadingFailed);
    // EXPECT lets the test continue after a failure, so the permissions are given back at the end
    // in either case.
    EXPECT_FALSE(viewModel->tryLoadAppDb());
    EXPECT_TRUE(failed.wait(2000));
    // Neither a database nor a backup was left behind.
    EXPECT_TRUE(files(folder).isEmpty());
    // Without write permission the temporary folder could not be emptied and removed.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(MainViewModel, BackupNamesCarryVersionDateAndIndex) {
    QCoreApplication::setApplicationVersion(QStringLiteral("26.0.0.0300"));
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // Index 0 adds no number; from 1 on the index follows the date, still before the extension.
    EXPECT_EQ(MainViewModel::createBackupPath(QStringLiteral("/data/app.db"), 0),
              QStringLiteral("/data/app_26.0.0.0300_%1.db").arg(today));
    EXPECT_EQ(MainViewModel::createBackupPath(QStringLiteral("/data/app.db"), 2),
              QStringLiteral("/data/app_26.0.0.0300_%1_2.db").arg(today));
    // A name without an extension gets the parts at its end and no trailing dot.
    EXPECT_EQ(MainViewModel::createBackupPath(QStringLiteral("/data/store"), 1),
              QStringLiteral("/data/store_26.0.0.0300_%1_1").arg(today));
}

// Also checks the behaviour without an update manager: the stage comes from the constructor's last
// argument, and no update check is offered.
TEST(MainViewModel, ASecondStartsCommandLineRaisesTheAlert) {
    MainViewModelWithDefaultAppDb viewModel(nullptr, nullptr, nullptr, QStringLiteral("beta"));
    QSignalSpy alert(&viewModel, &MainViewModel::alertTriggered);
    viewModel.receiveAlert(QStringLiteral("/opt/app --x"));
    EXPECT_EQ(alert.count(), 1);
    EXPECT_EQ(viewModel.about().stage(), QStringLiteral("beta"));
    EXPECT_FALSE(viewModel.checkUpdatesAvailable());
}

TEST(MainViewModel, AnUpdateReadyToInstallBecomesAPinnedNotificationWithItsButton) {
    // No desktop service: the notification stays in the application.
    Notification::Center::setSystemNotifier({[] { return false; }, [](const Gui::SystemNotification&) {}});
    auto manager = QSharedPointer<SoftwareUpdate::Manager>::create(QStringLiteral("app"), QStringLiteral("App"),
                                                                   QStringLiteral("1.0"), QString(), nullptr);
    MainViewModelWithDefaultAppDb viewModel(manager, nullptr, nullptr, QString());
    // The centre is one shared instance that may already hold notifications from other tests, so
    // the count is compared with its earlier value.
    Base::NotifyList* list = Notification::Center::instance()->notifications();
    const int before = list->count();
    // The three texts are the title, the message and the caption of the button; the view model
    // connected itself to the manager when it was made.
    emit manager->readyToInstall(QStringLiteral("Version 2.0 is ready"), QStringLiteral("Restart to finish."),
                                 QStringLiteral("Install and Relaunch"));
    ASSERT_EQ(list->count(), before + 1);
    // The new notification is expected at the front of the list. The cast gives null for an object
    // of another type, which the next line catches.
    const auto notification = qSharedPointerObjectCast<Notification::Notification>(list->at(0));
    ASSERT_TRUE(notification);
    EXPECT_EQ(notification->title(), QStringLiteral("Version 2.0 is ready"));
    EXPECT_TRUE(notification->isPinned());
    ASSERT_TRUE(notification->firstAction());
    EXPECT_EQ(notification->firstAction()->title(), QStringLiteral("Install and Relaunch"));
    // The signal names one button, so there must be no second action.
    EXPECT_FALSE(notification->secondAction());
}

}  // namespace
