// The update manager: check, selection reaction, package download with its digest check, and the
// unpacking worker with its delegates.
#include "softwareupdate/Manager.h"

#include "base/Dispatch.h"
#include "base/FileSystem.h"
#include "base/Log.h"
#include "base/Platform.h"
#include "base/SettingsDiagnostics.h"
#include "base/Shell.h"
#include "base/SystemNotificationCenter.h"
#include "base/Version.h"
#include "feedback/AnalyticsEvent.h"
#include "softwareupdate/Analytics.h"
#include "softwareupdate/Appcast.h"
#include "softwareupdate/ExitLaunch.h"
#include "softwareupdate/HttpNetwork.h"
#include "softwareupdate/Installer.h"
#include "softwareupdate/LzmaDecoder.h"
#include "softwareupdate/Network.h"
#include "softwareupdate/Parameters.h"
#include "softwareupdate/Unzip.h"

#include "velmora/http/HttpResponseHelpers.h"
#include "velmora/util/FileStream.h"
#include "velmora/util/OutputStream.h"
#include "velmora/util/document_limits.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QThreadPool>
#include <QVersionNumber>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include <unistd.h>

namespace SoftwareUpdate {

namespace {

// Written by setAutoUpdateEnabled and read once in the constructor, where a missing value counts
// as enabled.
const QString autoUpdateKey = QStringLiteral("SoftwareUpdate/autoUpdate");
// The failure description of a package cut at the ceiling; also its marker between the network
// callback and the manager's thread.
const QString tooLarge = QStringLiteral("package too large");
constexpr QFileDevice::Permissions ownerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
// Holds the version the user chose to skip: skip() stores it, later() empties it, and parseImpl
// hands it to the patch selection.
const QString skipVersionKey = QStringLiteral("SoftwareUpdate/skipVersion");

// Unpacking progress and failures, carried from the worker to the manager's thread.
class DecompressEvent : public QEvent {
public:
    // Lies above QEvent::User (1000), the range Qt leaves to applications, so it cannot collide
    // with a built-in event type. customEvent recognizes reports by this value.
    static constexpr QEvent::Type eventType = static_cast<QEvent::Type>(1001);
    DecompressEvent(bool isProgress, int progress, QString message)
        : QEvent(eventType), isProgress(isProgress), progress(progress), message(std::move(message)) {}
    bool isProgress;
    int progress;
    QString message;
};

// Replacing the installed application needs rights when its folder is not writable.
bool needAdmin() {
    // Creating a real file answers the question for read-only mounts and access lists too, which
    // the permission bits alone may not show. The probe is removed again at once.
    QFile probe(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("check.write")));
    if (!probe.open(QIODevice::WriteOnly)) return true;
    probe.close();
    probe.remove();
    return false;
}

// What the two unpacking delegates share: they report through a call queued to the manager's
// thread (dropped when the manager is gone) and stop when the manager's cancel flag is set.
class DecompressReporter {
public:
    using Post = std::function<void(bool, int, QString)>;
    // The flag is shared rather than referenced, since the worker may still be running when the
    // manager is destroyed.
    DecompressReporter(Post post, std::shared_ptr<std::atomic<bool>> canceled, bool silent)
        : post_(std::move(post)), canceled_(std::move(canceled)), silent_(silent) {}

    void progress(double percent) {
        // A silent run shows no progress, yet its errors are still posted by error(). The
        // percentage is cut to a whole number, so 99.9 is reported as 99.
        if (silent_ || *canceled_) return;
        post_(true, static_cast<int>(percent), QString());
    }
    bool interrupt() const { return *canceled_; }
    void error(const std::string& message) {
        // After a cancel the unpacker's message is dropped; the outcome is then reported from its
        // result code as a cancellation, not as a damaged archive.
        if (*canceled_) return;
        post_(false, 0, QString::fromStdString(message));
    }

private:
    Post post_;
    std::shared_ptr<std::atomic<bool>> canceled_;
    bool silent_;
};

// Adapts the zip unpacker's callbacks to the shared reporter. It keeps a reference, so the
// reporter has to outlive it; the worker declares the reporter first for that reason.
class ZipDecompressDelegate : public velmora::minizipcxx::UnzipDelegate {
public:
    explicit ZipDecompressDelegate(DecompressReporter& reporter) : reporter_(reporter) {}
    void unzipProgress(double percent) override { reporter_.progress(percent); }
    bool unzipCheckInterrupt() override { return reporter_.interrupt(); }
    void unzipErrorMessage(const std::string& message) override { reporter_.error(message); }

private:
    DecompressReporter& reporter_;
};

// The same adapter for the 7z unpacker, whose delegate interface has other method names. The
// lifetime rule for the reporter is the same.
class LzmaDecompressDelegate : public velmora::lzmacxx::DecodeDelegate {
public:
    explicit LzmaDecompressDelegate(DecompressReporter& reporter) : reporter_(reporter) {}
    void decodeProgress(double percent) override { reporter_.progress(percent); }
    bool decodeCheckInterrupt() override { return reporter_.interrupt(); }
    void decodeErrorMessage(const std::string& message) override { reporter_.error(message); }

private:
    DecompressReporter& reporter_;
};

std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

std::string errorCodeText(const boost::system::error_code& code) { return code.to_string() + ", " + code.message(); }

}  // namespace

// The work runs as a chain of states: check, parse, download, decompress, commit, with each step
// testing the state it expects before it acts. The cancel flag starts out set because no step is
// running; check and download clear it.
Manager::Manager(const QString& appId, const QString& appName, const QString& appVersion, const QString& appcastUrl,
                 std::shared_ptr<Network> network, QObject* parent)
    : QObject(parent),
      appId_(appId),
      appName_(appName),
      appVersion_(appVersion),
      appcastUrl_(appcastUrl),
      network_(std::move(network)),
      buildPlatform_(Base::Platform::buildPlatform()),
      runPlatform_(Base::Platform::runPlatform()),
      canceled_(std::make_shared<std::atomic<bool>>(true)) {
    // Signals carrying these types can be queued between threads only once the types are
    // registered with Qt.
    qRegisterMetaType<SoftwareUpdate::Patch>("SoftwareUpdate::Patch");
    qRegisterMetaType<SoftwareUpdate::Manager::Error>("SoftwareUpdate::Manager::Error");
    write(velmora::log::info, "appId=", utf8(appId_), ", appName=", utf8(appName_), ", appVersion=", utf8(appVersion_),
          ", appCast=", utf8(appcastUrl_));
    autoUpdateEnabled_ = QSettings().value(autoUpdateKey, true).toBool();
    if (auto sender = Analytics::sender()) {
        sender->addEvent(QStringLiteral("Update"), QStringLiteral("AutoUpdateEnabled"),
                         autoUpdateEnabled_ ? QStringLiteral("1") : QStringLiteral("0"));
    }
    if (auto* application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this, &Manager::applicationAboutToQuit);
    }
    // Besides setting the idle state, this removes the update folder, so packages and unpacked
    // trees left by an earlier run do not pile up.
    reset();
}

Manager::Manager(const QString& appId, const QString& appName, const QString& appVersion, const QString& appcastUrl,
                 velmora::http::HttpApplicationContext& context,
                 const std::shared_ptr<velmora::http::HttpRequestsPool>& pool, QObject* parent)
    : Manager(appId, appName, appVersion, appcastUrl, std::make_shared<HttpNetwork>(context, pool), parent) {}

// Sets the shared flag first, so that an unpacking worker stops by itself; the worker holds no
// pointer to the manager. The hand-off comes last, and runs here only for the CallOnDestructor
// behavior.
Manager::~Manager() {
    write(velmora::log::info, "~Manager: behavior ", static_cast<int>(shellBehavior_));
    canceled_->exchange(true);
    cancelDownload();
    if (auto* application = QCoreApplication::instance()) {
        disconnect(application, &QCoreApplication::aboutToQuit, this, &Manager::applicationAboutToQuit);
    }
    if (shellBehavior_ == CallOnDestructor) {
        // The public download() reports this event when the user asks for the update. An automatic
        // one skipped that call, so the request is counted here, when its installation is really
        // handed off.
        if (state_ == InstallingState && autoUpdateAvailable_ && autoUpdateEnabled_) sendUpdateRequestedEvent();
        runShellCommand();
    }
}

// Overrides which tree is replaced and which program belongs to it. An empty value makes
// installShellCommand fall back to the running application.
void Manager::setInstallation(const QString& tree, const QString& program) {
    installedTree_ = tree;
    installedProgram_ = program;
}

QString Manager::ErrorToString(Error error) {
    // Without a default branch the compiler can warn when a new Error value has no text; a value
    // outside the enumeration gives an empty string.
    switch (error) {
    case CancelError: return QStringLiteral("operation canceled");
    case AppcastNetworkError: return QStringLiteral("update info download failed");
    case AutoUrlNetworkError: return QStringLiteral("update download failed");
    case ParseError: return QStringLiteral("update info parsing error");
    case AutoUrlError: return QStringLiteral("update link is missing");
    case FileSystemError: return QStringLiteral("cannot create files or folders");
    case DecompressError: return QStringLiteral("failed to extract archive");
    case NoAdminRightsError: return QStringLiteral("insufficient permissions");
    case ShellError: return QStringLiteral("failed running installer");
    case PatchFormatError: return QStringLiteral("failed preparing shell command");
    }
    return QString();
}

QString Manager::tempDirectory() {
    const QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // An empty location must not be turned into a path, because a QDir made from an empty string
    // means the current directory. Callers treat the empty result as a failure.
    if (location.isEmpty()) return QString();
    return QDir(location).absoluteFilePath(QStringLiteral("upd"));
}

void Manager::setAutoUpdateAvailable(bool value) {
    if (autoUpdateAvailable_ == value) return;
    autoUpdateAvailable_ = value;
    emit autoUpdateAvailableChanged();
}

// The value is stored before the signal goes out, so a slot that reads the settings finds the new
// one.
void Manager::setAutoUpdateEnabled(bool value) {
    if (autoUpdateEnabled_ == value) return;
    autoUpdateEnabled_ = value;
    QSettings().setValue(autoUpdateKey, value);
    emit autoUpdateEnabledChanged();
    if (auto sender = Analytics::sender()) sender->scheduleUserProperties({{QStringLiteral("auto-update-enabled"), value}});
}

void Manager::setBetaAccessEnabled(bool value) {
    if (betaAccessEnabled_ == value) return;
    betaAccessEnabled_ = value;
    emit betaAccessEnabledChanged();
    if (auto sender = Analytics::sender()) sender->scheduleUserProperties({{QStringLiteral("beta-access-enabled"), value}});
}

// Slots connected directly to stateChanged run inside this call and may move the manager on, which
// is why some callers test state_ again after setting it.
void Manager::setState(State state) {
    if (state_ == state) return;
    state_ = state;
    emit stateChanged();
}

void Manager::check(bool silent) {
    // A check may start when idle or while an update waits for a decision. In the other states the
    // call is ignored, so a second check cannot disturb a running download or installation.
    if (state_ != NoUpdateState && state_ != UpdateAvailableState) return;
    // A build without an update feed has nothing to ask: the scheduled checks stay quiet, a check
    // the user asked for fails as a feed that cannot be reached.
    if (appcastUrl_.isEmpty() && silent) {
        write(velmora::log::info, "no update feed, check skipped");
        return;
    }
    write(velmora::log::info, "checking");
    // The flag is still set from the last reset; left so, the answer to this check would be taken
    // for a canceled one.
    canceled_->exchange(false);
    setState(CheckingState);
    if (!silent) emit checkStarted();

    velmora::http::HttpSimpleRequest request;
    request.url = utf8(appcastUrl_);
    request.maxContentSize = velmora::feedDocumentMaxBytes;
    // Wraps the handler so that it runs in the manager's thread, where state_ and patch_ may be
    // touched without a lock.
    auto deliver = Base::Dispatch::executableInContextThread(
        this, [this, silent](const QByteArray& body, bool ok, const QString& failure, const QString& label) {
            if (auto sender = Analytics::sender()) {
                const auto event = Feedback::AnalyticsEvents::Request::ConfigDownloadResult::event();
                sender->addEvent(event.category, event.action, label);
            }
            onAppcastResponse(silent, body, ok, failure);
        });
    // The network callback does not touch the manager: it turns the response into plain values and
    // leaves the rest to deliver. The failure text joins the transport error with the HTTP error,
    // if there is one.
    network_->performRequest(request, [deliver](velmora::http::HttpSimpleResponse&& response) {
        const QString label = Feedback::AnalyticsEvents::Request::ConfigDownloadResult::label(response);
        Base::Log::writeHttpRequestResult(response);
        const bool ok = velmora::http::IsOk(response);
        QString failure;
        if (!ok) {
            std::string text = errorCodeText(response.error);
            if (response.httpError) text += "; http code: " + errorCodeText(*response.httpError);
            failure = QString::fromStdString(text);
        }
        deliver(QByteArray::fromStdString(response.content), ok, failure, label);
    });
}

void Manager::onAppcastResponse(bool silent, const QByteArray& body, bool ok, const QString& failure) {
    if (state_ != CheckingState) return;
    // cancel() does not change the state of a running check, so the cancellation takes effect
    // here, once the response arrives. It is reported even for a silent check.
    if (*canceled_) {
        write(velmora::log::error, "check canceled");
        fail(CancelError);
        return;
    }
    if (ok) {
        parse(body, silent);
        return;
    }
    // A scheduled check that cannot reach the feed returns to idle without a signal; a check the
    // user started reports the failure.
    if (silent) {
        reset();
    } else {
        fail(AppcastNetworkError, failure);
    }
}

// Collects what the selection depends on and lets selectPatch fill patch_ and error. The result
// tells whether a patch was taken.
bool Manager::parseImpl(const QByteArray& data, bool silent, bool beta, QString& error) {
    AppcastInputs in;
    in.appVersion = appVersion_;
    in.buildPlatform = buildPlatform_;
    in.runPlatform = runPlatform_;
    in.skipVersion = QSettings().value(skipVersionKey, QString()).toString();
    in.segment = Analytics::segment();
    in.silent = silent;
    in.beta = beta;
    // Rights count as missing only when the program's folder is not writable and the process is
    // not already running as administrator.
    in.installNeedsRights = needAdmin() && !Base::Shell::isAdmin();
    in.feedUrl = appcastUrl_;
    // The same error string passes through the normal and the beta pass. Comparing it with its
    // earlier value logs the document only when this pass changed it, not again for an error
    // carried over.
    const QString before = error;
    const bool taken = selectPatch(data, in, patch_, error);
    if (error != before) {
        const auto level = error == QLatin1String(invalidXml) ? velmora::log::info : velmora::log::trace;
        write(level, "xml data:\n", data.toStdString());
    }
    return taken;
}

void Manager::parse(const QByteArray& data, bool silent) {
    write(velmora::log::info, "parsing");
    QString error;
    bool found = parseImpl(data, silent, false, error);
    // The beta pass runs only for users with beta access, and only when the first pass found no
    // patch or left an error. After that, whatever text is left in error decides whether the parse
    // failed.
    if (betaAccessEnabled_ && !(found && error.isEmpty())) found = parseImpl(data, silent, true, error);
    if (!error.isEmpty()) {
        fail(ParseError, error);
        return;
    }
    if (!found) {
        write(velmora::log::info, "no update available");
        setState(NoUpdateState);
        if (!silent) emit updateNotAvailable();
        return;
    }
    write(velmora::log::info, "update to ", utf8(patch_.version), " version available");
    setState(UpdateAvailableState);
    // Versions are compared number by number, so system 22.04 satisfies a minimum of 9.10 because
    // 22 is greater than 9; a text comparison would refuse it.
    const bool systemAllows = QVersionNumber::compare(QVersionNumber::fromString(Base::Platform::version()),
                                                      QVersionNumber::fromString(patch_.minimumSystemVersion)) >= 0;
    // An automatic download needs all of these conditions. If one does not hold, even a silent
    // check ends by offering the update to the user.
    if (silent && autoUpdateAvailable_ && autoUpdateEnabled_ && !patch_.manual && systemAllows) {
        download(true);
    } else {
        emit updateAvailable(patch_);
    }
}

void Manager::skip() {
    if (state_ != UpdateAvailableState || patch_.version.isEmpty()) return;
    write(velmora::log::info, "skipping");
    // Has to come before reset(), which clears patch_ and with it the version to remember.
    QSettings().setValue(skipVersionKey, patch_.version);
    reset();
}

void Manager::later() {
    if (state_ != UpdateAvailableState) return;
    write(velmora::log::info, "later selected");
    // Clears an earlier skip, so the version can be offered again. The state stays
    // UpdateAvailableState, from which both download() and a new check are possible.
    QSettings().setValue(skipVersionKey, QString());
}

void Manager::download() {
    sendUpdateRequestedEvent();
    download(false);
}

// Asks the running step to stop but leaves the state alone. The transfer's Cancel event, the feed
// response or the unpacker's result then leads to fail(CancelError), so the user still gets a
// signal.
void Manager::cancel() {
    canceled_->exchange(true);
    if (downloader_) {
        downloader_->Cancel();
        downloader_.reset();
    }
}

// Drops the transfer without a report: with the generation raised, events still on their way from
// it no longer match in onDownloadEvent and are ignored. cancel() leaves the generation alone,
// because its Cancel event has to arrive.
void Manager::cancelDownload() {
    ++downloadGeneration_;
    if (downloader_) {
        downloader_->Cancel();
        downloader_.reset();
    }
}

void Manager::applicationAboutToQuit() {
    write(velmora::log::info, "application about to quit: behavior ", static_cast<int>(shellBehavior_));
    // Remembered because a privileged install can outlast the quit; onPrivilegedInstallFinished
    // uses it to decide whether the program starts again.
    applicationQuit_ = true;
    if (shellBehavior_ == CallOnQuit) runShellCommand();
}

// Returns to idle from any state. The flag and the transfer come first, so that the running work
// is told to stop before its files are removed.
void Manager::reset() {
    canceled_->exchange(true);
    cancelDownload();
    patch_ = Patch();
    setState(NoUpdateState);
    // Only the update folder itself, never a folder an empty or odd location would stand for.
    const QString folder = tempDirectory();
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The removal is recursive, so the path is derived a second time and must match: with data at
    // /home/u/app, only /home/u/app/upd passes. A relative or empty location removes nothing.
    if (!folder.isEmpty() && !data.isEmpty() && QDir::isAbsolutePath(data) &&
        QDir::cleanPath(folder) == QDir::cleanPath(data + QStringLiteral("/upd"))) {
        QDir(folder).removeRecursively();
    }
}

void Manager::fail(Error error, const QString& description) {
    write(velmora::log::error, utf8(ErrorToString(error)), ", description: ", utf8(description));
    if (auto sender = Analytics::sender()) {
        sender->addEvent(QStringLiteral("Update"), QStringLiteral("Failed"),
                         Analytics::Update::Failed::label({static_cast<int>(error), description}));
    }
    // The manager is idle again before the signal goes out, so a slot connected to updateFailed
    // can start a new check right away.
    reset();
    emit updateFailed(error, description);
}

void Manager::sendUpdateRequestedEvent() {
    if (auto sender = Analytics::sender()) {
        sender->addEvent(QStringLiteral("Update"), QStringLiteral("Requested"),
                         Analytics::Update::Requested::label({QCoreApplication::applicationVersion(), patch_.version}));
    }
}

// Starts the transfer and returns; the outcome arrives later in onDownloadEvent. The silent flag
// travels along through unpacking to commit, where it selects between asking for a restart and
// installing at once.
void Manager::download(bool silent) {
    if (state_ != UpdateAvailableState) return;
    if (patch_.autoUrl.isEmpty()) {
        fail(AutoUrlError);
        return;
    }
    // Nothing is unpacked unless it is the package the feed describes: without a digest there is
    // nothing to check it against, so it is not even fetched.
    if (patch_.hash.trimmed().isEmpty()) {
        write(velmora::log::info, "no expected hash");
        fail(AutoUrlNetworkError, QStringLiteral("no expected hash"));
        return;
    }
    write(velmora::log::info, "downloading");
    // A cancel given while the update only waited for the user belongs to no running step; left
    // set, it would silence this download's progress and stop its unpacking.
    canceled_->exchange(false);
    setState(DownloadingState);
    const QString folder = tempDirectory();
    // Owner-only: the privileged install step refuses a package that others could write.
    if (folder.isEmpty() || !QDir().mkpath(folder) || !QFile::setPermissions(folder, ownerOnlyFolder)) {
        fail(FileSystemError, QStringLiteral("can't create directory"));
        return;
    }
    // The unique name stays reserved until it is released, which happens after the file has been
    // created or creating it has failed, so no other caller is given the same name in between.
    archivePath_ = Base::FileSystem::generateUniqueFilePath(folder);
    write(velmora::log::info, "update path ", utf8(archivePath_));
    boost::shared_ptr<velmora::HashOutputStream> hashing;
    boost::shared_ptr<velmora::BoundedOutputStream> bounded;
    try {
        auto file = boost::shared_ptr<velmora::OutputStream>(new velmora::FileStream(utf8(archivePath_), 0));
        QFile::setPermissions(archivePath_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The streams are nested: the transfer writes to the hash stream, that one to the bounded
        // stream, and that one to the file. The digest is thus computed while the bytes arrive,
        // without reading the file again.
        bounded = velmora::BoundedOutputStream::create(file, packageCeiling_);
        hashing = velmora::HashOutputStream::createMd5HashStream(bounded);
    } catch (const std::exception& e) {
        Base::FileSystem::releaseUniqueFilePath(archivePath_);
        write(velmora::log::error, "can't open the package file: ", e.what());
        fail(FileSystemError, QStringLiteral("can't create patch file"));
        return;
    }
    Base::FileSystem::releaseUniqueFilePath(archivePath_);  // the file exists now

    // Identifies this transfer. The number is captured by value, so an event of an earlier
    // transfer cannot be taken for one of this one.
    const quint64 generation = ++downloadGeneration_;
    auto canceled = canceled_;
    auto progress = Base::Dispatch::executableInContextThread(this, [this, canceled](qint64 received, qint64 total) {
        if (!*canceled) emit downloadProgress(received, total);
    });
    auto outcome = Base::Dispatch::executableInContextThread(
        this, [this, generation, silent](DownloadEvent event, const QString& digest) {
            onDownloadEvent(generation, event, silent, digest);
        });
    auto onEvent = [hashing, bounded, outcome](DownloadEvent event) {
        // These two events do not end the transfer, so the streams stay open and nothing is passed
        // on.
        if (event == DownloadEvent::Download || event == DownloadEvent::Pause) return;
        // Tested before the event itself is looked at, so an oversized package is reported as such
        // whatever the transfer made of the refused write. The marker travels in the digest
        // argument.
        if (bounded->exceeded()) {
            // The sink refused bytes beyond the ceiling; the transfer reports it as a full disk.
            try {
                hashing->close();
            } catch (const std::exception&) {
            }
            outcome(DownloadEvent::ErrorNotEnoughSpace, tooLarge);
            return;
        }
        QString digest;
        if (event == DownloadEvent::Finish || event == DownloadEvent::ErrorDownload || event == DownloadEvent::ErrorFile ||
            event == DownloadEvent::Cancel) {
            try {
                // Closing completes the file and the hash, so it has to come before hash() is
                // read. The digest is filled only for Finish; the other events pass it on empty.
                hashing->close();
                if (event == DownloadEvent::Finish) {
                    const std::vector<unsigned char> hash = hashing->hash();
                    // Turns the 16 bytes of an MD5 value into 32 lowercase hex digits, the form
                    // the feed's hash is compared with.
                    digest = QString::fromLatin1(
                        QByteArray(reinterpret_cast<const char*>(hash.data()), static_cast<qsizetype>(hash.size())).toHex());
                }
            } catch (const std::exception&) {
                // A file that cannot be completed is a file error, whatever the transfer said.
                outcome(DownloadEvent::ErrorFile, QString());
                return;
            }
        }
        outcome(event, digest);
    };
    auto onProgress = [progress](unsigned long long received, unsigned long long total) {
        progress(static_cast<qint64>(received), static_cast<qint64>(total));
    };
    try {
        downloader_ = network_->download(utf8(patch_.autoUrl), hashing, onEvent, onProgress);
    } catch (const std::exception& e) {
        write(velmora::log::error, "download failed to start: ", e.what());
        fail(AutoUrlNetworkError);
    }
}

void Manager::onDownloadEvent(quint64 generation, DownloadEvent event, bool silent, const QString& digest) {
    // Events of a dropped transfer, or ones arriving after the state has moved on, end here.
    // Otherwise a late error could reset a manager that is already unpacking.
    if (generation != downloadGeneration_ || state_ != DownloadingState) return;
    downloader_.reset();
    switch (event) {
    case DownloadEvent::Finish: {
        write(velmora::log::info, "downloaded hash ", utf8(digest));
        const QString expected = patch_.hash.trimmed();
        if (expected.isEmpty()) {
            write(velmora::log::info, "no expected hash");
        } else {
            write(velmora::log::info, "expected hash ", utf8(expected));
        }
        // Nothing is unpacked unless the package is the one the feed describes.
        if (expected.isEmpty()) {
            fail(AutoUrlNetworkError, QStringLiteral("no expected hash"));
            return;
        }
        // toHex writes lowercase digits while a feed may use uppercase ones, so "AB12" and "ab12"
        // have to match.
        if (expected.compare(digest, Qt::CaseInsensitive) != 0) {
            fail(AutoUrlNetworkError, QStringLiteral("hash mismatch"));
            return;
        }
        emit downloadCompleted();
        decompress(silent);
        return;
    }
    case DownloadEvent::ErrorDownload:
        write(velmora::log::error, "download failed");
        fail(AutoUrlNetworkError);
        return;
    case DownloadEvent::ErrorFile:
        fail(FileSystemError, QStringLiteral("can't create patch file"));
        return;
    case DownloadEvent::Cancel:
        write(velmora::log::error, "download canceled");
        fail(CancelError);
        return;
    default:
        // The transfer's own error for a full disk also lands in this branch; the marker text
        // tells a package cut at the ceiling from other events.
        if (digest == tooLarge) {
            write(velmora::log::error, "download stopped at ", packageCeiling_, " bytes");
            fail(AutoUrlNetworkError, tooLarge);
            return;
        }
        write(velmora::log::error, "download failed, unknown event");
        fail(AutoUrlNetworkError, QStringLiteral("unknown event received"));
        return;
    }
}

void Manager::decompress(bool silent) {
    if (state_ != DownloadingState) return;  // a slot connected to downloadCompleted may have failed it
    write(velmora::log::info, "extracting");
    // Asked again although the selection was already told about the rights, since the folder's
    // permissions may have changed during the download.
    if (needAdmin() && !Base::Shell::isAdmin()) {
        fail(NoAdminRightsError);
        return;
    }
    setState(ExtractingState);
    // The tree is unpacked into a new folder beside the package, inside the update folder, so
    // reset() removes both together.
    const QString folder = Base::FileSystem::generateUniqueFilePath(QFileInfo(archivePath_).absolutePath());
    write(velmora::log::info, "decompressDirectory: ", utf8(folder));
    const bool made = !folder.isEmpty() && QDir().mkdir(folder, ownerOnlyFolder);
    // Released whether or not the folder could be made; the folder, if it exists, now holds the
    // name itself.
    if (!folder.isEmpty()) Base::FileSystem::releaseUniqueFilePath(folder);
    if (!made) {
        fail(FileSystemError, QStringLiteral("can't create output directory"));
        return;
    }

    // The worker gets copies, because a failure or reset can clear patch_ and archivePath_ while
    // it is still running.
    const QString compression = patch_.compression;
    const std::string archive = utf8(QFileInfo(archivePath_).absoluteFilePath());
    const std::string destination = utf8(folder);
    DecompressReporter::Post post = Base::Dispatch::executableInContextThread(
        this, [this](bool isProgress, int progress, const QString& message) {
            DecompressEvent event(isProgress, progress, message);
            // sendEvent calls customEvent before it returns, so the event can live on the stack.
            // This is already the manager's thread, as the wrapper around this function moved the
            // call there.
            QCoreApplication::sendEvent(this, &event);
        });
    auto canceled = canceled_;
    auto* watcher = new QFutureWatcher<int>(this);
    // Connected before the future is set, so that a worker which ends very quickly cannot finish
    // unnoticed.
    connect(watcher, &QFutureWatcher<int>::finished, this, [this, watcher, compression, folder, silent]() {
        const int result = watcher->result();
        watcher->deleteLater();
        onDecompressFinished(result, compression, folder, silent);
    });
    // Runs in a pool thread and captures no pointer to the manager. The reporter and the delegate
    // live on the worker's stack for the length of the unpacking.
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [post, canceled, silent, compression, archive,
                                                                        destination]() -> int {
        DecompressReporter reporter(post, canceled, silent);
        if (compression == QLatin1String("lzma")) {
            // The two unpackers have their own result codes, so each branch answers an early
            // cancel with its own Interrupted; onDecompressFinished picks the matching one by the
            // same compression text.
            if (*canceled) return velmora::lzmacxx::Decoder::Interrupted;
            LzmaDecompressDelegate delegate(reporter);
            return velmora::lzmacxx::Decoder::start(delegate, archive, destination);
        }
        if (*canceled) return velmora::minizipcxx::Unzip::Interrupted;
        ZipDecompressDelegate delegate(reporter);
        return velmora::minizipcxx::Unzip::start(delegate, archive, destination);
    }));
}

void Manager::customEvent(QEvent* event) {
    if (event->type() != DecompressEvent::eventType) return;
    // Reports that arrive after the unpacking ended (failed or canceled) change nothing.
    if (state_ != ExtractingState) return;
    auto* report = static_cast<DecompressEvent*>(event);
    if (report->isProgress) {
        emit extractProgress(report->progress);
    } else {
        // fail() resets the state, so the worker's result code, when it arrives afterwards, is
        // ignored and the more telling message is the one the user sees.
        fail(DecompressError, report->message);
    }
}

void Manager::onDecompressFinished(int result, const QString& compression, const QString& folder, bool silent) {
    // A failure already reported by a delegate has reset the manager: one failure, one signal.
    if (state_ != ExtractingState) return;
    const bool lzma = compression == QLatin1String("lzma");
    const int interrupted = lzma ? static_cast<int>(velmora::lzmacxx::Decoder::Interrupted)
                                 : static_cast<int>(velmora::minizipcxx::Unzip::Interrupted);
    if (result == interrupted) {
        fail(CancelError);
        return;
    }
    // Reached when no delegate message has ended the step, so the bare code is reported: result 3
    // of the 7z unpacker gives "lzma code 3".
    if (result != 0) {
        fail(DecompressError, (lzma ? QStringLiteral("lzma code %1") : QStringLiteral("zip code %1")).arg(result));
        return;
    }
    write(velmora::log::info, "extract completed");
    extractedDirectory_ = folder;
    setState(ReadyState);
    if (!silent) {
        // The user's run stops here and waits for install(). A silent one goes straight on, but
        // only if no slot called by setState has moved the manager out of ReadyState.
        emit extractCompleted();
    } else if (state_ == ReadyState) {
        commit(extractedDirectory_, true);
    }
}

void Manager::install() {
    if (state_ != ReadyState) return;
    commit(extractedDirectory_, false);
}

// Prepares the hand-off. For a silent update the command is kept until the application ends;
// otherwise installShellCommand starts the privileged step or asks the application to quit.
void Manager::commit(const QString& directory, bool silent) {
    write(velmora::log::info, "installing");
    write(velmora::log::info, "directory: ", utf8(directory));
    setState(InstallingState);
    installShellCommand(directory, silent);
    // A hand-off that could not be prepared has failed and reset the manager: nothing is ready.
    if (silent && state_ == InstallingState) {
        emit readyToInstall(tr("Ready to update to version %1").arg(Base::Version::minimize(patch_.version)),
                            tr("Restart the application to install the update."), tr("Restart the App"));
    }
}

void Manager::installShellCommand(const QString& directory, bool silent) {
    if (privilegedRun_) return;  // the installation that needs rights is already running
    // Cleared first because an empty command is how a refusal is recognized below; a leftover from
    // an earlier attempt would otherwise be run.
    shellCommand_.clear();
    shellArguments_.clear();
    privilegedHandOff_ = false;
    const QString source = directory.isEmpty() ? extractedDirectory_ : directory;
    const QString installed = QFileInfo(installedTree_.isEmpty() ? Installer::runningTree() : installedTree_).absoluteFilePath();
    const QString program = installedProgram_.isEmpty() ? QCoreApplication::applicationFilePath() : installedProgram_;
    const bool admin = needAdmin();
    // The new tree is the folder named after the application id, else after its name.
    QString bundle;
    for (const QString& name : {appId_, appName_}) {
        const QFileInfo entry(QDir(source).filePath(name));
        // An empty source would stand for the current directory and an empty name for the source
        // folder itself, so both are excluded. A symbolic link is not accepted as the new tree.
        if (!source.isEmpty() && !name.isEmpty() && entry.isDir() && !entry.isSymLink()) {
            bundle = entry.absoluteFilePath();
            break;
        }
    }
    // The install's own checks, made here so that a refusal is seen while the application runs.
    QString refusal;
    if (!bundle.isEmpty()) {
        // The new program sits where the running one sits in its tree.
        const QString relative = QDir(installed).relativeFilePath(program);
        const QFileInfo newProgram(QDir(bundle).filePath(relative));
        const QString archive = QFileInfo(archivePath_).canonicalFilePath();
        InstallChecks::Method method = InstallChecks::Swap;
        // A relative path beginning with ".." means the program is not inside the tree about to be
        // replaced, so it has no counterpart in the new one. The branches that follow run in order
        // and the first refusal stands.
        if (relative.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(relative)) {
            refusal = QStringLiteral("the program %1 lies outside its tree %2").arg(program, installed);
        } else if (!newProgram.isFile() || !newProgram.isExecutable()) {
            refusal = QStringLiteral("the new version has no program %1").arg(relative);
        } else if (!InstallChecks::carriesMarker(bundle, appId_)) {
            refusal = QStringLiteral("the new version %1 is not marked as %2").arg(bundle, appId_);
        } else if (!InstallChecks::carriesMarker(installed, appId_)) {
            refusal = QStringLiteral("the installation %1 is not marked as %2").arg(installed, appId_);
        } else if (!admin) {
            InstallChecks::checkTrees(bundle, installed, appId_, ::getuid(), &method, &refusal);
        } else if (!InstallChecks::linksStayInside(bundle, &refusal)) {
        } else if (!InstallChecks::rootOnly(program, &refusal)) {
            // Root would run a program someone else could replace.
            refusal = QStringLiteral("the installed program cannot be run with administrator rights: ") + refusal;
        } else if (archive.isEmpty() || patch_.hash.trimmed().isEmpty()) {
            refusal = QStringLiteral("no downloaded package to hand over");
        } else {
            // Opened only to learn whether the package would be accepted, so the descriptor is
            // closed at once; a negative result leaves the reason in refusal.
            const int package = InstallChecks::openPackage(archive, ::getuid(), &refusal);
            if (package >= 0) ::close(package);
        }
        if (refusal.isEmpty() && !admin) {
            // Without extra rights the new version's own program does the installing and is told
            // which tree to replace. A silent update is not launched afterwards, since the user
            // was the one who ended the application.
            shellCommand_ = newProgram.absoluteFilePath();
            shellArguments_ << QStringLiteral("--%1=%2").arg(Parameters::installParameter(), installed);
            if (silent) shellArguments_ << QStringLiteral("--%1=true").arg(Parameters::nolaunchParameter());
        } else if (refusal.isEmpty()) {
            // The privileged step installs from the package it checks itself, with the installed
            // tree's own program; the application relaunches itself.
            privilegedHandOff_ = true;
            shellCommand_ = QFileInfo(program).absoluteFilePath();
            shellArguments_ << QStringLiteral("--%1=%2").arg(Parameters::installParameter(), installed)
                            << QStringLiteral("--%1=true").arg(Parameters::nolaunchParameter())
                            << QStringLiteral("--%1=%2").arg(Parameters::packageParameter(), archive)
                            << QStringLiteral("--%1=%2").arg(Parameters::digestParameter(), patch_.hash.trimmed());
        }
    } else {
        refusal = QStringLiteral("the package holds no folder named %1 or %2").arg(appId_, appName_);
    }
    write(velmora::log::info, "shell commands: ", utf8(shellCommand_), " ", utf8(shellArguments_.join(u' ')));
    // Both ways of refusing, a failed check and a missing folder, leave the command empty. The
    // reset inside fail() then also removes the unpacked tree.
    if (shellCommand_.isEmpty()) {
        write(velmora::log::error, "refused: ", utf8(refusal));
        fail(PatchFormatError, refusal);
        return;
    }
    // The command stays stored; quitting or destroying the manager runs it, depending on
    // shellBehavior_.
    if (silent) return;
    // This step starts now, while the application lives. The unprivileged one waits for the
    // application to end, so there only a quit is requested.
    if (privilegedHandOff_) {
        startPrivilegedInstall();
        return;
    }
    write(velmora::log::info, "quit requested");
    emit quitRequested();
}

namespace {

void notifyInstalling() {
    // Without a notification service the installation goes on unannounced. The texts are
    // translated in the context of Manager, as this is a free function.
    if (!Gui::SystemNotificationCenter::isAvailable()) return;
    Gui::SystemNotification notification;
    notification.title = Manager::tr("Updates in progress");
    notification.body = Manager::tr("Software updates are currently being installed. It may take several minutes.");
    Gui::SystemNotificationCenter::deliver(notification);
}

}  // namespace

// Picks the text for a failure from the mixed output of pkexec and the installer. A line holding
// the failure phrase wins and is cut to start at it, which drops whatever stands before it.
QString Manager::privilegedRunMessage(const QByteArray& output) {
    QStringList lines;
    for (const QString& line : QString::fromLocal8Bit(output).split(u'\n')) {
        const QString text = line.trimmed();
        if (const qsizetype failure = text.indexOf(QLatin1String("The update failed")); failure >= 0)
            return text.mid(failure);
        if (!text.isEmpty() && !text.startsWith(QLatin1String("Installing the update"))) lines << text;
    }
    constexpr int shown = 3;
    // Keeps the last three lines: with five lines the start is 5 - 3 = 2, so the third to fifth
    // are joined. With two lines the difference is negative and max keeps the start at 0.
    return lines.mid(std::max<qsizetype>(0, lines.size() - shown)).join(u' ');
}

void Manager::startPrivilegedInstall() {
    // Takes the command out of the member, so a quit during the installation finds nothing in
    // runShellCommand and does not start it a second time.
    const QString program = std::exchange(shellCommand_, QString());
    write(velmora::log::info, "run shell commands: ", utf8(program), " ", utf8(shellArguments_.join(u' ')),
          " (needAdmin=1)");
    Base::SettingsDiagnostics::log(QStringLiteral("update-handoff"));
    notifyInstalling();
    // A child of this process, which stays alive while it runs: pkexec serves only a live parent.
    privilegedRun_ = new QProcess(this);
    // Standard error joins standard output, so privilegedRunMessage sees the messages of both in
    // one text.
    privilegedRun_->setProcessChannelMode(QProcess::MergedChannels);
    // The child reads an empty input, so it cannot block waiting for something typed.
    privilegedRun_->setStandardInputFile(QProcess::nullDevice());
    connect(privilegedRun_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        onPrivilegedInstallFinished(exitCode, status != QProcess::NormalExit);
    });
    connect(privilegedRun_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // QProcess sends no finished signal when a program could not be started, so this case is
        // passed on by hand with -1. A crash does send finished and is left to the other
        // connection.
        if (error == QProcess::FailedToStart) onPrivilegedInstallFinished(-1, true);
    });
    privilegedRun_->start(QStringLiteral("pkexec"), QStringList{program} + shellArguments_);
    emit installStarted();
}

void Manager::onPrivilegedInstallFinished(int exitCode, bool crashed) {
    // Clearing the member lets the result be handled once and permits a new attempt. The process
    // object is deleted later because this method runs inside one of its own signals.
    if (!privilegedRun_) return;
    QProcess* run = std::exchange(privilegedRun_, nullptr);
    run->deleteLater();
    const QByteArray output = run->readAll();
    const QString started = run->errorString();
    write(velmora::log::info, "privileged install ended: ", crashed ? -1 : exitCode, ", output:\n", output.toStdString());
    const QString program = QFileInfo(installedProgram_.isEmpty() ? QCoreApplication::applicationFilePath() : installedProgram_)
                                .absoluteFilePath();
    // After the user quit, the program starts again only when a later start asked for it.
    const bool startAgain = !applicationQuit_ || startAfterInstall_;
    if (applicationQuit_)
        write(velmora::log::info, "the application had quit; a later start asked for the program meanwhile: ",
              startAfterInstall_ ? "yes" : "no");
    if (!crashed && exitCode == 0) {
        // The updated program starts once this one has ended and given up its single instance.
        if (startAgain) ExitLaunch::launch({program, {QStringLiteral("--%1=true").arg(Parameters::updatedParameter())}, false});
        write(velmora::log::info, "quit requested");
        emit quitRequested();
        return;
    }
    // The install failed after the user had quit, so a requested start brings up the program
    // without the parameter that announces an update. If the application has not quit, it simply
    // keeps running.
    if (applicationQuit_ && startAgain) ExitLaunch::launch({program, {}, false});
    // pkexec ends with 126 when the password dialog was dismissed, so this counts as a
    // cancellation by the user and not as an installer failure.
    if (!crashed && exitCode == 126) {
        write(velmora::log::info, "authentication dismissed");
        fail(CancelError);
        return;
    }
    QString message = privilegedRunMessage(output);
    // Used when the output holds no usable line. A negative code comes from a failed start, where
    // the process error text says more than a number would.
    if (message.isEmpty()) message = exitCode < 0 ? QStringLiteral("pkexec: ") + started : QStringLiteral("exit code %1").arg(exitCode);
    fail(ShellError, message);
}

void Manager::runShellCommand() {
    // Nothing is prepared, or the command was already taken by startPrivilegedInstall or an
    // earlier call, so calling this on quit and again on destruction does no harm.
    if (shellCommand_.isEmpty()) return;
    const bool admin = privilegedHandOff_;
    write(velmora::log::info, "run shell commands: ", utf8(shellCommand_), " ", utf8(shellArguments_.join(u' ')),
          " (needAdmin=", admin ? 1 : 0, ")");
    Base::SettingsDiagnostics::log(QStringLiteral("update-handoff"));
    notifyInstalling();
    // Run once: the argument vector goes to the program as it stands, no shell reads it.
    // Once the application has ended (its single instance given up), so that the new version's
    // relaunch finds no instance to hand over to; through pkexec waited for by this process, as
    // pkexec serves only a live parent.
    const QString program = std::exchange(shellCommand_, QString());
    if (!ExitLaunch::launch({program, shellArguments_, admin})) fail(ShellError);
}

}  // namespace SoftwareUpdate
