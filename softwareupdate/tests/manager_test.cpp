// The update manager over a scripted network: check, selection reaction, download with progress
// and digest check, unpacking to ReadyState, cancel at each stage, the failures with their errors
// and descriptions, skip and later, settings and statistics.
#include "archive_fixtures.h"
#include "scripted_network.h"

#include "softwareupdate/Analytics.h"
#include "softwareupdate/Manager.h"
#include "softwareupdate/Network.h"

#include "velmora/http/HttpError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <boost/asio/error.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using SoftwareUpdate::DownloadEvent;
using SoftwareUpdate::test::appcastWith;
using SoftwareUpdate::test::feedUrl;
using SoftwareUpdate::test::packageUrl;
using SoftwareUpdate::test::ScriptedNetwork;
using SoftwareUpdate::Manager;
using testing::ElementsAre;

// Keeps each event as a (category, action, label) tuple in the order sent, so a test can read the
// last one back or clear the list before the step it wants to observe. User properties are
// dropped, since no test here looks at them.
struct RecordingSender : SoftwareUpdate::Analytics::Sender {
    std::vector<std::tuple<QString, QString, QString>> events;
    void addEvent(const QString& category, const QString& action, const QString& label) override {
        events.emplace_back(category, action, label);
    }
    void scheduleUserProperties(const QVariantMap&) override {}
};

// The fixture and the manager share one scripted network. A test first puts the feed and package
// into it, then calls make, then drives the manager while the event loop delivers its signals into
// states and failures. The manager gets its network pointer in make, so replacing the network
// afterwards would have no effect on it.
class ManagerTest : public testing::Test {
public:
    void SetUp() override {
        // The skipped version and the auto-update switch are kept in QSettings, so without this a
        // test that skips 2.1 would change what later tests are offered.
        QSettings().clear();
        SoftwareUpdate::Analytics::setSender(sender);
        network = std::make_shared<ScriptedNetwork>();
        // This feed carries an empty digest, and usePackage on the next line fills the digest
        // member without touching the feed. A test that wants its package accepted must build the
        // feed again with appcastWith(digest).
        network->appcast.content = appcastWith(QString()).toStdString();
        usePackage(QStringLiteral("zip"));
    }
    void TearDown() override {
        // The manager goes while the sender is still installed, because its destruction may start
        // the hand-off and send an event. It must also go before the fixture's members are
        // destroyed: states and failures are declared after manager, so they would be gone first,
        // while its signals still write to them.
        manager.reset();
        SoftwareUpdate::Analytics::setSender(nullptr);
    }

    // Builds a real archive on disk, then keeps only its bytes in the network and their MD5 in
    // digest, so the scratch folder can vanish on return. It writes into the current network, so a
    // test that replaces the network has to do that first, and every feed naming the digest has to
    // be built after this call.
    void usePackage(const QString& compression, const std::vector<SoftwareUpdate::test::Entry>& entries = {
                                                     {"App/", {}, 0755}, {"App/bin/run", "new version", 0755}}) {
        QTemporaryDir scratch;
        const QString path = scratch.filePath(compression == QLatin1String("lzma") ? QStringLiteral("package.7z") : QStringLiteral("package.zip"));
        if (compression == QLatin1String("lzma")) SoftwareUpdate::test::make7z(path, entries);
        else SoftwareUpdate::test::makeZip(path, entries);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        network->package = file.readAll();
        // Lower-case hex of the exact bytes the network will serve. Changing network->package
        // directly leaves this value stale.
        digest = QString::fromLatin1(QCryptographicHash::hash(network->package, QCryptographicHash::Md5).toHex());
    }

    // Replaces the manager of an earlier loop pass. The new one is constructed before the
    // assignment destroys the old one, so both exist for a moment; a test that needs the old one
    // gone first resets it itself. The states and failures lists are not cleared here, so loops
    // clear them after this call.
    Manager& make(const QString& feed = feedUrl) {
        manager = std::make_unique<Manager>(QStringLiteral("com.example.app"), QStringLiteral("App"), QStringLiteral("2.0"),
                                            feed, network);
        manager->setBuildPlatform(QStringLiteral("linux-64"));
        manager->setRunPlatform(QStringLiteral("linux-64"));
        // The signal is used only as a trigger and the state is read back from the manager, so the
        // list holds the state in force when the slot runs. The lambda has no context object and
        // relies on the fixture outliving the manager.
        QObject::connect(manager.get(), &Manager::stateChanged, [this]() { states.push_back(manager->state()); });
        QObject::connect(manager.get(), &Manager::updateFailed, [this](Manager::Error error, const QString& text) {
            failures.emplace_back(error, text);
        });
        return *manager;
    }

    // Runs the event loop until the condition holds or 15 seconds pass, and returns whether it
    // held. Callers assert the result, since a timeout does not fail the test by itself.
    bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 15000); }
    // The state is polled between rounds of event processing, so a short-lived state can pass
    // unseen. Wait only for states the manager rests in, such as ReadyState or InstallingState;
    // the passing ones are checked through the states list.
    bool waitForState(Manager::State state) { return waitFor([&] { return manager->state() == state; }); }

    std::shared_ptr<RecordingSender> sender = std::make_shared<RecordingSender>();
    std::shared_ptr<ScriptedNetwork> network;
    std::unique_ptr<Manager> manager;
    std::vector<Manager::State> states;
    std::vector<std::pair<Manager::Error, QString>> failures;
    QString digest;
};

TEST_F(ManagerTest, InteractiveFlowToReady) {
    // Both archive formats must go through the same states and signals. The second pass also shows
    // that a fresh manager works after an earlier one that reached ReadyState.
    for (const QString compression : {QStringLiteral("zip"), QStringLiteral("lzma")}) {
        SCOPED_TRACE(compression.toStdString());
        usePackage(compression);
        // The feed gives the digest in upper case while usePackage computes lower case, so the
        // comparison has to ignore case for this test to reach ReadyState.
        network->appcast.content = appcastWith(digest.toUpper(), compression).toStdString();
        Manager& m = make();
        states.clear();
        QSignalSpy available(&m, &Manager::updateAvailable);
        QSignalSpy downloaded(&m, &Manager::downloadProgress);
        QSignalSpy extracted(&m, &Manager::extractProgress);
        QSignalSpy completed(&m, &Manager::extractCompleted);

        m.check();
        // QSignalSpy::wait sees only emissions that come after it is called. This works because
        // check returns first and the answer is delivered later by the event loop.
        ASSERT_TRUE(available.wait(15000));
        EXPECT_EQ(network->requestedUrl, feedUrl.toStdString());
        EXPECT_EQ(network->requestedMaxContentSize, 4u * 1024 * 1024);  // the feed stops at 4 MiB
        const auto patch = available.at(0).at(0).value<SoftwareUpdate::Patch>();
        EXPECT_EQ(patch.version, "2.1");
        EXPECT_EQ(patch.compression, compression);

        m.download();
        ASSERT_TRUE(waitForState(Manager::ReadyState)) << testing::PrintToString(failures);
        EXPECT_THAT(states, ElementsAre(Manager::CheckingState, Manager::UpdateAvailableState, Manager::DownloadingState,
                                        Manager::ExtractingState, Manager::ReadyState));
        EXPECT_EQ(network->downloadedUrl, packageUrl.toStdString());
        // Guards the last() calls below, which must not be made on an empty spy.
        ASSERT_FALSE(downloaded.isEmpty());
        // The two arguments are the bytes received and the total. The final report must have both
        // equal to the package size, so a progress display ends at 100 percent.
        EXPECT_EQ(downloaded.last().at(0).toLongLong(), network->package.size());
        EXPECT_EQ(downloaded.last().at(1).toLongLong(), network->package.size());
        EXPECT_FALSE(extracted.isEmpty());
        EXPECT_EQ(completed.count(), 1);
        EXPECT_TRUE(failures.empty());

        // The package's own top folder is kept below the extracted directory, hence the App part
        // of the path.
        QFile run(m.extractedDirectory() + QStringLiteral("/App/bin/run"));
        ASSERT_TRUE(run.open(QIODevice::ReadOnly));
        EXPECT_EQ(run.readAll(), "new version");
        EXPECT_TRUE(m.extractedDirectory().startsWith(Manager::tempDirectory() + u'/'));
    }
}

// Each digest situation is run both interactively and silently, because the two flows must refuse
// the same packages. A missing digest is refused just like a wrong one, with its own description.
TEST_F(ManagerTest, DigestDecidesBeforeUnpacking) {
    struct Case {
        const char* label;
        bool wrongHash;
        bool emptyHash;
        bool silent;
        std::optional<QString> failure;  // description of AutoUrlNetworkError
    };
    const std::vector<Case> cases = {
        {"wrong digest, interactive", true, false, false, QStringLiteral("hash mismatch")},
        {"wrong digest, automatic", true, false, true, QStringLiteral("hash mismatch")},
        {"no digest, automatic", false, true, true, QStringLiteral("no expected hash")},
        {"no digest, interactive", false, true, false, QStringLiteral("no expected hash")},
        {"right digest, interactive", false, false, false, std::nullopt},
        {"right digest, automatic", false, false, true, std::nullopt},
    };
    // The automatic flow goes on to prepare the hand-off: the package holds a marked tree.
    QTemporaryDir temp;
    const QString installed = SoftwareUpdate::test::makeInstalledTree(temp.filePath("app"));
    // Called once before the loop: all cases share this package and its digest, and only the hash
    // written into the feed differs.
    usePackage(QStringLiteral("zip"), SoftwareUpdate::test::markedPackage());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // An empty hash takes precedence over a wrong one. The wrong one has 32 characters, the
        // length of an MD5 in hex, so it differs from the right one by content and not by length.
        const QString hash = c.emptyHash ? QString() : c.wrongHash ? QString(32, u'0') : digest;
        network->appcast.content = appcastWith(hash).toStdString();
        Manager& m = make();
        m.setInstallation(installed, installed + "/bin/run");
        // The silent success cases stop in InstallingState, and the next make destroys that
        // manager. With this behavior its destruction starts no program.
        m.setShellBehavior(Manager::CallOnQuit);
        states.clear();
        failures.clear();
        QSignalSpy available(&m, &Manager::updateAvailable);
        QSignalSpy extracted(&m, &Manager::extractProgress);
        QSignalSpy completed(&m, &Manager::extractCompleted);
        m.check(c.silent);
        if (!c.silent) {
            ASSERT_TRUE(available.wait(15000));
            m.download();
        }
        // The interactive flow rests in ReadyState until install is called, while the silent one
        // passes through it and prepares the hand-off by itself, so each needs its own end state.
        const Manager::State done = c.silent ? Manager::InstallingState : Manager::ReadyState;
        // Either outcome ends the wait, so a case that goes the wrong way fails at once on the
        // checks below instead of after the timeout.
        ASSERT_TRUE(waitFor([&] { return !failures.empty() || m.state() == done; }));
        if (c.failure) {
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_EQ(failures[0].first, Manager::AutoUrlNetworkError);
            EXPECT_EQ(failures[0].second, *c.failure);
            // The states list must never have held ExtractingState: the digest is compared after
            // the download and before the first entry is unpacked, so a refused package never
            // reaches the archive code.
            EXPECT_EQ(std::count(states.begin(), states.end(), Manager::ExtractingState), 0);
            // A refusal also removes the update folder, so the rejected download does not stay on
            // disk.
            EXPECT_FALSE(QDir(Manager::tempDirectory()).exists());
        } else {
            EXPECT_EQ(m.state(), done) << testing::PrintToString(failures);
        }
        if (c.silent) {
            // The automatic flow downloads without asking and reports no unpacking progress.
            EXPECT_EQ(available.count(), 0);
            EXPECT_EQ(extracted.count(), 0);
            EXPECT_EQ(completed.count(), 0);
        }
    }
}

// Whatever the stage, a cancel must end the same way: exactly one CancelError with an empty
// description, the idle state and no update folder.
TEST_F(ManagerTest, CancelAtEachStage) {
    network->appcast.content = appcastWith(digest).toStdString();
    const std::vector<const char*> stages = {"checking", "downloading", "extracting"};
    for (const std::string stage : stages) {
        SCOPED_TRACE(stage);
        Manager& m = make();
        failures.clear();
        QSignalSpy extracted(&m, &Manager::extractProgress);
        QSignalSpy available(&m, &Manager::updateAvailable);
        if (stage == "checking") {
            // The gate is closed before check and opened only after cancel, so the cancel arrives
            // while the request is still unanswered. Without it the outcome would depend on
            // timing.
            network->responseGate.close();
            m.check();
            m.cancel();
            network->responseGate.open();
        } else {
            m.check();
            ASSERT_TRUE(available.wait(15000));
            if (stage == "downloading") {
                network->downloadGate.close();
                // The cancel comes from inside the manager's own progress signal, with the
                // transfer held at the gate so that it cannot complete first. The manager is also
                // the context object, so the connection ends with it.
                QObject::connect(&m, &Manager::downloadProgress, &m, &Manager::cancel);
            } else {
                // Canceled as the unpacking starts: the worker's first interrupt test stops it.
                QObject::connect(&m, &Manager::downloadCompleted, &m, &Manager::cancel);
            }
            m.download();
        }
        ASSERT_TRUE(waitFor([&] { return !failures.empty(); }));
        // Releases a transfer still held at the gate, so that it can end before the next pass
        // replaces the manager, and leaves the gate open for that pass.
        network->downloadGate.open();
        QTest::qWait(50);  // late reports, if any, would arrive now
        // The whole list is compared and not just its first entry, so a second report for the same
        // cancel fails the test.
        EXPECT_THAT(failures, ElementsAre(std::make_pair(Manager::CancelError, QString())));
        EXPECT_EQ(m.state(), Manager::NoUpdateState);
        EXPECT_EQ(extracted.count(), 0);
        EXPECT_FALSE(QDir(Manager::tempDirectory()).exists());
    }
}

TEST_F(ManagerTest, FailuresAndTheirErrors) {
    struct Case {
        const char* label;
        // Receives the fixture as well as the network, because the feed must name the digest of
        // the package prepared for that case.
        std::function<void(ScriptedNetwork&, ManagerTest&)> arrange;
        bool silent;
        Manager::Error error;
        QString description;
        // Only the ceiling case overrides this. Its value of 100 bytes is below even a small zip:
        // the fixed headers of a single entry already take 30 + 46 + 22 = 98 bytes, before its
        // name is stored twice.
        quint64 ceiling = Manager::defaultPackageCeiling;
    };
    // Reads the digest when it is called, not when the table is built, so a case that changes the
    // package has to do that before calling it.
    const auto withDigest = [](ScriptedNetwork& n, ManagerTest& t) { n.appcast.content = appcastWith(t.digest).toStdString(); };
    const std::vector<Case> cases = {
        {"unreadable feed",
         [](ScriptedNetwork& n, ManagerTest&) { n.appcast.content = "<rss"; }, false, Manager::ParseError,
         QStringLiteral("can't read xml data")},
        {"feed without channel",
         [](ScriptedNetwork& n, ManagerTest&) { n.appcast.content = "<rss/>"; }, true, Manager::ParseError,
         QStringLiteral("invalid xml data")},
        {"transfer fails",
         [&](ScriptedNetwork& n, ManagerTest& t) { withDigest(n, t); n.endWith = DownloadEvent::ErrorDownload; }, true,
         Manager::AutoUrlNetworkError, QString()},
        {"file error",
         [&](ScriptedNetwork& n, ManagerTest& t) { withDigest(n, t); n.endWith = DownloadEvent::ErrorFile; }, true,
         Manager::FileSystemError, QStringLiteral("can't create patch file")},
        {"disk full",
         [&](ScriptedNetwork& n, ManagerTest& t) { withDigest(n, t); n.endWith = DownloadEvent::ErrorNotEnoughSpace; },
         true, Manager::AutoUrlNetworkError, QStringLiteral("unknown event received")},
        {"package above the ceiling", withDigest, false, Manager::AutoUrlNetworkError,
         QStringLiteral("package too large"), 100},
        {"not an archive",
         [](ScriptedNetwork& n, ManagerTest& t) {
             // The package is replaced directly, so the fixture's digest no longer fits. The feed
             // gets a hash computed from these bytes, which lets the package pass the digest check
             // and fail in the unpacking, where this case belongs.
             n.package = "plain text";
             n.appcast.content =
                 appcastWith(QString::fromLatin1(QCryptographicHash::hash(n.package, QCryptographicHash::Md5).toHex()))
                     .toStdString();
             (void)t;
         },
         true, Manager::DecompressError, QStringLiteral("zip code 4")},
        {"hostile package",
         [&](ScriptedNetwork& n, ManagerTest& t) {
             // The digest of this archive is correct, so only the check of entry names stands
             // between it and a file written above the unpack folder.
             t.usePackage(QStringLiteral("zip"), {{"../escaped", "x"}});
             withDigest(n, t);
         },
         true, Manager::DecompressError, QStringLiteral("refused entry name '../escaped'")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh network per case keeps a scripted ending or package from leaking into the next
        // one. The order matters: usePackage fills the new network, arrange may change it, and
        // make then hands it to the manager.
        network = std::make_shared<ScriptedNetwork>();
        usePackage(QStringLiteral("zip"));
        c.arrange(*network, *this);
        Manager& m = make();
        m.setPackageCeiling(c.ceiling);
        failures.clear();
        QSignalSpy available(&m, &Manager::updateAvailable);
        m.check(c.silent);
        // A case can fail during the check or stop at the offer. Silent cases continue to the
        // download by themselves; an interactive one waits for the call on the next line, which is
        // skipped if the feed already failed.
        ASSERT_TRUE(waitFor([&] { return !failures.empty() || !available.isEmpty(); }));
        if (failures.empty()) m.download();
        ASSERT_TRUE(waitFor([&] { return !failures.empty(); }));
        QTest::qWait(50);  // a second report of the same failure would arrive now
        EXPECT_THAT(failures, ElementsAre(std::make_pair(c.error, c.description)));
        EXPECT_EQ(m.state(), Manager::NoUpdateState);
        // A failure also forgets the offered patch, so its version reads as empty afterwards.
        EXPECT_EQ(m.patch().version, QString());
        ASSERT_FALSE(sender->events.empty());
        // The failure must be the last event sent. Its label is built from the same error and
        // description that updateFailed carried, so the statistics and the user see the same
        // cause.
        EXPECT_EQ(sender->events.back(),
                  std::make_tuple(QStringLiteral("Update"), QStringLiteral("Failed"),
                                  QStringLiteral("SoftwareUpdate::Manager: %1 error, description: %2")
                                      .arg(Manager::ErrorToString(c.error), c.description)));
        EXPECT_FALSE(QDir(Manager::tempDirectory()).exists());
    }
}

TEST_F(ManagerTest, AppcastNetworkFailure) {
    // Both fields hold the same 404, so the transport error and the HTTP error agree as they would
    // for a server that answers with that status.
    network->appcast.error = boost::system::error_code(404, velmora::http::get_http_error_category());
    network->appcast.httpError = network->appcast.error;
    Manager& m = make();
    // Silent: back to idle, nothing reported.
    QSignalSpy notAvailable(&m, &Manager::updateNotAvailable);
    m.check(true);
    // The silent failure emits neither updateFailed nor updateNotAvailable, so the return to idle
    // can only be seen as the second state change.
    ASSERT_TRUE(waitFor([&] { return states.size() == 2; }));
    EXPECT_THAT(states, ElementsAre(Manager::CheckingState, Manager::NoUpdateState));
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(notAvailable.count(), 0);
    EXPECT_TRUE(sender->events.empty() || std::get<1>(sender->events.back()) != "Failed");
    // Every appcast response is reported, a failed one with its error.
    ASSERT_FALSE(sender->events.empty());
    EXPECT_EQ(std::get<0>(sender->events.back()), "Request");
    EXPECT_EQ(std::get<1>(sender->events.back()), "ConfigDownloadResult");
    EXPECT_THAT(std::get<2>(sender->events.back()).toStdString(), testing::HasSubstr(" | failed | 404"));

    // The same manager and the same scripted error now go through the interactive path, which
    // reports what the silent one kept quiet, with the HTTP code in the description.
    m.check(false);
    ASSERT_TRUE(waitFor([&] { return !failures.empty(); }));
    EXPECT_EQ(failures[0].first, Manager::AppcastNetworkError);
    EXPECT_THAT(failures[0].second.toStdString(), testing::HasSubstr("; http code: "));
    EXPECT_THAT(failures[0].second.toStdString(), testing::HasSubstr("404"));
}

TEST_F(ManagerTest, WithoutAFeedOnlyTheUsersCheckAsksAndFails) {
    network->appcast.error = boost::system::error_code(EINVAL, boost::system::generic_category());
    Manager& m = make(QString());
    m.check(true);
    // Lets queued work run, so that the zero requests and empty states below mean nothing was
    // started and not merely that nothing was delivered yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(network->requests.load(), 0);
    EXPECT_TRUE(states.empty());

    m.check(false);
    ASSERT_TRUE(waitFor([&] { return !failures.empty(); }));
    EXPECT_EQ(failures[0].first, Manager::AppcastNetworkError);
    // The silent check added nothing to the count: the one request belongs to the user's check,
    // and its scripted error becomes the reported failure.
    EXPECT_EQ(network->requests.load(), 1);
}

TEST_F(ManagerTest, ManualPatchAndStatesThatIgnoreCalls) {
    network->appcast.content = appcastWith(QString(), QStringLiteral("zip"), QStringLiteral("http://elsewhere.test/a.zip")).toStdString();
    Manager& m = make();
    QSignalSpy available(&m, &Manager::updateAvailable);
    m.check(true);  // a manual patch is offered even to a silent check
    ASSERT_TRUE(available.wait(15000));
    EXPECT_TRUE(m.patch().manual);
    m.download();
    // Checked without waiting: for a manual patch, download fails before it returns, and no
    // transfer is started.
    EXPECT_THAT(failures, ElementsAre(std::make_pair(Manager::AutoUrlError, QString())));
    EXPECT_EQ(m.state(), Manager::NoUpdateState);
    EXPECT_EQ(network->downloads, 0);

    // The slot sends its statistics event whatever the state; check is ignored while checking.
    sender->events.clear();
    m.download();
    // The manager is idle with no patch, so this single event is all the call produces.
    ASSERT_EQ(sender->events.size(), 1u);
    EXPECT_EQ(std::get<1>(sender->events[0]), "Requested");
    // Holds the answer back so that the second check arrives while the first is still running.
    // Once the gate opens, the first check completes as usual.
    network->responseGate.close();
    QSignalSpy started(&m, &Manager::checkStarted);
    m.check();
    m.check();
    EXPECT_EQ(started.count(), 1);
    network->responseGate.open();
    ASSERT_TRUE(available.wait(15000));
}

TEST_F(ManagerTest, SkipLaterAndSettings) {
    network->appcast.content = appcastWith(digest).toStdString();
    Manager& m = make();
    m.setAutoUpdateEnabled(false);
    // The setter writes through at once, so the value is already stored before the manager is
    // destroyed.
    EXPECT_FALSE(QSettings().value(QStringLiteral("SoftwareUpdate/autoUpdate")).toBool());
    QSignalSpy available(&m, &Manager::updateAvailable);
    QSignalSpy notAvailable(&m, &Manager::updateNotAvailable);

    m.check(true);  // auto-update off: offered instead of downloaded
    ASSERT_TRUE(available.wait(15000));
    // Postponing stores nothing and keeps the offer open, whereas skip below stores the version
    // and returns to idle.
    m.later();
    EXPECT_EQ(m.state(), Manager::UpdateAvailableState);
    EXPECT_EQ(QSettings().value(QStringLiteral("SoftwareUpdate/skipVersion")).toString(), QString());
    m.skip();
    EXPECT_EQ(m.state(), Manager::NoUpdateState);
    EXPECT_EQ(QSettings().value(QStringLiteral("SoftwareUpdate/skipVersion")).toString(), "2.1");

    m.check(true);  // the skipped version is not offered silently...
    // This relies on check leaving NoUpdateState before it returns; otherwise the idle state left
    // by skip would satisfy the wait at once.
    ASSERT_TRUE(waitFor([&] { return m.state() == Manager::NoUpdateState; }));
    EXPECT_EQ(available.count(), 1);
    EXPECT_EQ(notAvailable.count(), 0);
    m.check(false);  // ...but is when the user asks
    ASSERT_TRUE(available.wait(15000));
    EXPECT_EQ(available.count(), 2);

    // A new manager reads the setting and clears what an earlier run left in the update folder.
    QDir().mkpath(Manager::tempDirectory() + QStringLiteral("/old"));
    // Destroyed explicitly, because make would otherwise construct the next manager while this one
    // still exists.
    manager.reset();
    Manager& next = make();
    EXPECT_FALSE(next.isAutoUpdateEnabled());
    EXPECT_FALSE(QDir(Manager::tempDirectory()).exists());
    EXPECT_EQ(next.state(), Manager::NoUpdateState);
}

// With nothing running, cancel must have no effect at all: no failure, no state change, and no
// leftover request that would stop the next download as soon as it starts.
TEST_F(ManagerTest, CancelWhileWaitingForTheUserDoesNotStopALaterDownload) {
    network->appcast.content = appcastWith(digest).toStdString();
    Manager& m = make();
    QSignalSpy available(&m, &Manager::updateAvailable);
    QSignalSpy progress(&m, &Manager::downloadProgress);
    m.check();
    ASSERT_TRUE(available.wait(15000));
    m.cancel();
    EXPECT_EQ(m.state(), Manager::UpdateAvailableState);
    m.download();
    ASSERT_TRUE(waitFor([&] { return !failures.empty() || m.state() == Manager::ReadyState; }));
    EXPECT_EQ(m.state(), Manager::ReadyState) << testing::PrintToString(failures);
    EXPECT_FALSE(progress.isEmpty());
}

TEST_F(ManagerTest, BetaPassOnlyWithoutARegularUpdate) {
    // The installed version is 2.0. The regular pass compares 1.0 and finds nothing newer, so only
    // the beta pass, which reads the conditional version 3.1, can offer this item.
    const std::string beta = R"(<item><sparkle:conditionalVersion sparkle:beta="true">3.1</sparkle:conditionalVersion>)"
                             R"(<sparkle:version>1.0</sparkle:version><enclosure url="https://e.test/b.zip"/></item>)";
    // The regular pass reads this item by its "sparkle:version": 3.0 is the regular update.
    const std::string betaOverRegular =
        R"(<item><sparkle:conditionalVersion sparkle:beta="true">3.1</sparkle:conditionalVersion>)"
        R"(<sparkle:version>3.0</sparkle:version><enclosure url="https://e.test/b.zip"/></item>)";
    struct Case {
        const char* label;
        std::string items;
        bool betaAccess;
        const char* offered;  // empty: nothing
    };
    const std::vector<Case> cases = {
        {"beta access, regular update present", betaOverRegular, true, "3.0"},
        {"beta access, only a beta", beta, true, "3.1"},
        {"no beta access, only a beta", beta, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        network->appcast.content = "<rss><channel>" + c.items + "</channel></rss>";
        Manager& m = make();
        m.setBetaAccessEnabled(c.betaAccess);
        QSignalSpy available(&m, &Manager::updateAvailable);
        QSignalSpy notAvailable(&m, &Manager::updateNotAvailable);
        m.check();
        // Either signal ends the check, so a case with nothing to offer does not run into the
        // timeout.
        ASSERT_TRUE(waitFor([&] { return available.count() + notAvailable.count() > 0; }));
        EXPECT_EQ(m.patch().version, QString::fromLatin1(c.offered));
        // The first character decides: an empty string starts with its terminator, which counts as
        // false, so no offer is expected.
        EXPECT_EQ(available.count(), *c.offered ? 1 : 0);
    }
}

using SoftwareUpdate::test::makeInstalledTree;
using SoftwareUpdate::test::markedPackage;

TEST_F(ManagerTest, InstallHandsOffToTheNewTree) {
    QTemporaryDir temp;
    // Spaces, quotes and a command substitution reach the new program unchanged: no shell reads them.
    const QString installed = makeInstalledTree(temp.filePath(QStringLiteral("my \"apps\" $(touch pwned)/app's tree")));
    usePackage(QStringLiteral("zip"), markedPackage());
    network->appcast.content = appcastWith(digest).toStdString();
    Manager& m = make();
    // Gives the installed tree and the program inside it. The program's path relative to the tree,
    // bin/run, is looked up again in the unpacked tree.
    m.setInstallation(installed, installed + "/bin/run");
    QSignalSpy available(&m, &Manager::updateAvailable);
    QSignalSpy quit(&m, &Manager::quitRequested);
    QSignalSpy ready(&m, &Manager::readyToInstall);
    m.check();
    ASSERT_TRUE(available.wait(15000));
    m.install();  // not ready yet: nothing happens
    EXPECT_EQ(m.state(), Manager::UpdateAvailableState);
    m.download();
    ASSERT_TRUE(waitForState(Manager::ReadyState)) << testing::PrintToString(failures);

    m.install();
    EXPECT_EQ(m.state(), Manager::InstallingState);
    // In the interactive flow install asks the application to quit straight away. The
    // readyToInstall signal belongs to the automatic flow, where the user has yet to be told.
    EXPECT_EQ(quit.count(), 1);
    EXPECT_EQ(ready.count(), 0);
    const QString program = m.extractedDirectory() + "/App/bin/run";
    EXPECT_EQ(m.handOffProgram(), program);
    // The new program is told which tree to replace. Without the --sunolaunch argument it also
    // relaunches the application afterwards.
    EXPECT_EQ(m.handOffArguments(), QStringList{"--suinstall=" + installed});

    // The hand-off runs when the manager goes, at the end of the application.
    const QString report = temp.filePath("report");
    // Set before the manager is destroyed, because the program started then inherits the
    // environment and uses this variable to find where to write its report.
    qputenv("HANDOFF_REPORT", QFile::encodeName(report));
    sender->events.clear();
    manager.reset();
    EXPECT_TRUE(failures.empty()) << testing::PrintToString(failures);
    ASSERT_FALSE(sender->events.empty());
    // The last event is the request and not a failure, so starting the program succeeded as far as
    // the manager can tell.
    EXPECT_EQ(std::get<1>(sender->events.back()), "Requested");
    // The started program runs on its own, so its report appears some time later. A new QFileInfo
    // is made on each try, since an existing one would keep the size it read first.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(report).size() > 0, 15000);
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The report holds the program path and then each argument on a line of its own. An argument
    // split at a space or stripped of its quotes would show up as a different list.
    EXPECT_EQ(QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts),
              (QStringList{program, "--suinstall=" + installed}));
    // A shell reading the path would have run the touch command and left this file, either beside
    // the tree or, as checked next, in the working directory.
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("pwned")));
    EXPECT_FALSE(QFileInfo::exists("pwned"));
}

TEST_F(ManagerTest, AutomaticFlowEndsReadyToInstall) {
    QTemporaryDir temp;
    const QString installed = makeInstalledTree(temp.filePath("app"));
    usePackage(QStringLiteral("lzma"), markedPackage());
    network->appcast.content = appcastWith(digest, QStringLiteral("lzma")).toStdString();
    Manager& m = make();
    m.setInstallation(installed, installed + "/bin/run");
    m.setShellBehavior(Manager::CallOnQuit);  // nothing runs when the test's manager goes
    QSignalSpy quit(&m, &Manager::quitRequested);
    QSignalSpy ready(&m, &Manager::readyToInstall);
    // No download or install call follows: with auto-update on, the silent check runs the whole
    // way to the prepared hand-off.
    m.check(true);
    ASSERT_TRUE(waitForState(Manager::InstallingState)) << testing::PrintToString(failures);
    ASSERT_EQ(ready.count(), 1);
    // The arguments are the title, the text and the label of the restart action, ready to be shown
    // as a notification.
    EXPECT_EQ(ready.at(0), (QVariantList{"Ready to update to version 2.1", "Restart the application to install the update.",
                                         "Restart the App"}));
    EXPECT_EQ(quit.count(), 0);
    // The user has not asked for a restart here, so the hand-off carries --sunolaunch=true and
    // would install without starting the application again.
    EXPECT_EQ(m.handOffArguments(), (QStringList{"--suinstall=" + installed, "--sunolaunch=true"}));

    // The user's restart action prepares it again, to relaunch this time, and asks to quit.
    m.installShellCommand();
    EXPECT_EQ(m.handOffProgram(), m.extractedDirectory() + "/App/bin/run");
    EXPECT_EQ(m.handOffArguments(), QStringList{"--suinstall=" + installed});
    EXPECT_EQ(quit.count(), 1);
    EXPECT_TRUE(failures.empty());
}

// The install's own checks are made before the application quits: a refusal fails the update
// with PatchFormatError and the check's text, while the application (and its windows) still run.
TEST_F(ManagerTest, HandOffOnlyBetweenTreesOfThisApplication) {
    struct Case {
        const char* label;
        std::vector<SoftwareUpdate::test::Entry> package;
        // Content of the marker in the installed tree; empty leaves that tree unmarked. The new
        // tree has its own marker inside the package, and both must name this application.
        QByteArray installedMarker;
        QString expectedFolder;  // empty: PatchFormatError
        const char* refusal = "";
        // Changes the new tree on disk after it has been unpacked, for conditions the package
        // itself does not bring about.
        std::function<void(const QString& tree)> arrange = {};
    };
    // The archive then holds two valid trees, com.example.app and App, and the folder named after
    // the application's id must be chosen over the one with the application's name.
    auto both = markedPackage(QStringLiteral("com.example.app"));
    for (const auto& entry : markedPackage()) both.push_back(entry);
    auto leaving = markedPackage();
    // The last field makes this entry a link. From App/share, the first step up is App and the
    // second is the unpack folder, so it points at the file added on the next line. The target
    // exists, which shows that the refusal is about leaving the tree and not about a dangling
    // link.
    leaving.push_back({"App/share/out", "../../outside-of-tree", 0777, true});
    leaving.push_back({"outside-of-tree", "in the unpack folder, not in the tree", 0644});
    const std::vector<Case> cases = {
        {"tree named after the id wins", both, "com.example.app\n", "com.example.app"},
        {"tree named otherwise", markedPackage(QStringLiteral("Other")), "com.example.app\n", {}, "holds no folder named"},
        {"new tree without marker", markedPackage(QStringLiteral("App"), {}), "com.example.app\n", {}, "is not marked"},
        {"new tree of another application", markedPackage(QStringLiteral("App"), "org.other\n"), "com.example.app\n", {},
         "is not marked"},
        {"new tree without the program", markedPackage(QStringLiteral("App"), "com.example.app\n", "bin/other"),
         "com.example.app\n", {}, "has no program"},
        {"installed tree without marker", markedPackage(), {}, {}, "is not marked"},
        {"a link leaving the new tree", leaving, "com.example.app\n", {}, "leads out of the tree"},
        {"a new tree others could change", markedPackage(), "com.example.app\n", {}, "writable by the group",
         [](const QString& tree) {
             // Group "users", which the running user does not have alone.
             ASSERT_EQ(::chown(QFile::encodeName(tree + "/bin").constData(), static_cast<uid_t>(-1), 100), 0);
             // Mode 0775 lets the group write to the folder holding the program, so its members
             // could swap the program before it is started. A failed assertion here leaves only
             // the lambda; the test goes on but still counts as failed.
             ASSERT_EQ(::chmod(QFile::encodeName(tree + "/bin").constData(), 0775), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.arrange && ::geteuid() != 0) {
            std::cout << "[  SKIPPED ] " << c.label << ": giving a folder to another group needs root\n";
            continue;
        }
        QTemporaryDir temp;
        const QString installed = makeInstalledTree(temp.filePath("app"), c.installedMarker);
        usePackage(QStringLiteral("zip"), c.package);
        network->appcast.content = appcastWith(digest).toStdString();
        Manager& m = make();
        m.setInstallation(installed, installed + "/bin/run");
        m.setShellBehavior(Manager::CallOnQuit);
        failures.clear();
        QSignalSpy available(&m, &Manager::updateAvailable);
        QSignalSpy quit(&m, &Manager::quitRequested);
        m.check();
        ASSERT_TRUE(available.wait(15000));
        m.download();
        ASSERT_TRUE(waitForState(Manager::ReadyState)) << testing::PrintToString(failures);
        // Read before install, so that the paths compared below do not depend on what install
        // leaves in the manager.
        const QString extracted = m.extractedDirectory();
        // Must come after the unpacking, which creates the tree, and before install, which
        // inspects it.
        if (c.arrange) c.arrange(extracted + "/App");
        m.install();
        if (c.expectedFolder.isEmpty()) {
            // Checked without waiting: install makes its checks and reports the refusal before it
            // returns, and the application is never asked to quit.
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_EQ(failures[0].first, Manager::PatchFormatError);
            EXPECT_THAT(failures[0].second.toStdString(), testing::HasSubstr(c.refusal));
            EXPECT_EQ(m.state(), Manager::NoUpdateState);
            EXPECT_EQ(quit.count(), 0);
            EXPECT_TRUE(m.handOffProgram().isEmpty());
        } else {
            EXPECT_TRUE(failures.empty());
            EXPECT_EQ(m.handOffProgram(), extracted + "/" + c.expectedFolder + "/bin/run");
            EXPECT_EQ(quit.count(), 1);
        }
    }
}

}  // namespace

// The failure box shows what the privileged run said. Its log shares its standard error and is
// written by a thread of its own, so the failure line can begin part-way through a log line.
TEST(PrivilegedRunMessage, TheFailureLineWhereverItBeginsElseTheLastLines) {
    // The expected message runs from the failure text to the end of its line, wherever in the line
    // it starts, so the log text glued before it and the rest on the following line are dropped.
    // Without such text, the last three lines that are not blank are joined by spaces: four lines
    // lose the first, and the empty line in the pkexec output adds no extra space.
    const struct {
        const char* label;
        const char* output;
        const char* message;
    } rows[] = {
        {"failure line alone", "Installing the update...\nThe update failed: hash mismatch\n",
         "The update failed: hash mismatch"},
        {"failure line inside a log line",
         "Installing the update...\n2026-12-14 05:02:05.609030 +0000 [info] [Installer] ~InstallThe update failed: hash "
         "mismatch\ner: behavior 0\n2026-12-14 05:02:05.609168 +0000 [info] [http] finishing\n",
         "The update failed: hash mismatch"},
        {"pkexec's refusal", "Error executing command as another user: Not authorized\n\nThis incident has been reported.\n",
         "Error executing command as another user: Not authorized This incident has been reported."},
        {"the last three lines", "one\ntwo\nthree\nfour\n", "two three four"},
        {"nothing said", "", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(SoftwareUpdate::Manager::privilegedRunMessage(row.output).toStdString(), row.message) << row.label;
}
