#include "base/CrashDump.h"

#include "velmora/http/HttpError.h"
#include "velmora/http/HttpRequestsPool.h"

#include "base/Dispatch.h"
#include "base/Log.h"
#include "base/linux/CrashReports.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>

#include <memory>
#include <utility>

namespace Base {

namespace {

const QString channel = QStringLiteral("CrashDump");
const QString serverUrlKey = QStringLiteral("Crash/ServerUrl");
const QString versionKeyKey = QStringLiteral("Crash/AppVersionKey");
const QString sendAttachmentsKey = QStringLiteral("Crash/SendCrashAttachments");
const QString lastUploadFile = QStringLiteral("last_upload");
const QString defaultVersionKey = QStringLiteral("sentry[release]");
// A release name is a short word; a longer name is not taken from the network.
constexpr int maxVersionKeyBytes = 256;

int reportCount = 0;
bool databaseReady = false;

// Without "DISABLE_CRASH_LIMITS", one report per hour goes out, as a crash loop must not flood the
// server; the time of the last attempt is the modification time of a file in the folder.
bool uploadAllowedNow(const QString& folder) {
    if (qEnvironmentVariableIsSet("DISABLE_CRASH_LIMITS")) return true;
    const QFileInfo last(folder + u'/' + lastUploadFile);
    return !last.exists() || last.lastModified().secsTo(QDateTime::currentDateTime()) >= 3600;
}

void recordUpload(const QString& folder) {
    QFile file(folder + u'/' + lastUploadFile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(QByteArray::number(QDateTime::currentSecsSinceEpoch()));
}

// What init learnt for the sending that follows once this process is known to be the first
// instance: the folder, the server and whether the user allows sending.
struct SendingPlan {
    QString folder;
    QString server;
    bool allowed = false;
};

SendingPlan& plan() {
    static SendingPlan value;
    return value;
}

// The files of a report that may leave the machine: those it names that lie in the application's
// log folder, as the logs its run named there do. A report is a file anyone with access to the
// folder, or a bad version annotation, may have put lines into: a path that resolves elsewhere
// (through "..", a link or any other folder) is never sent.
QStringList uploadableAttachments(const QString& report) {
    const QString logFolder = QFileInfo(Log::logFolder()).canonicalFilePath();
    QStringList attachments;
    for (const QString& attachment : Linux::CrashReports::attachmentsOf(report)) {
        const QFileInfo resolved(QFileInfo(attachment).canonicalFilePath());
        if (resolved.filePath().isEmpty() || !resolved.isFile()) continue;  // gone since the crash
        if (logFolder.isEmpty() || resolved.absolutePath() != logFolder) {
            Log::warning(channel, QStringLiteral("Report %1 names a file outside the log folder; the file is not sent")
                                      .arg(QFileInfo(report).fileName()));
            continue;
        }
        attachments << resolved.filePath();
    }
    return attachments;
}

// Each report goes with the files its own run named (that run's log), never with this run's.
void sendPending(const QString& folder, const QUrl& server, const CrashDump::ReportSender& sender) {
    QStringList reports = Linux::CrashReports::pendingReports(folder);
    const bool unlimited = qEnvironmentVariableIsSet("DISABLE_CRASH_LIMITS");
    if (!unlimited && !reports.isEmpty()) {
        if (!uploadAllowedNow(folder)) reports.clear();
        else reports = reports.mid(reports.size() - 1);  // the newest one
    }
    CrashDump* service = CrashDump::instance();
    if (reports.isEmpty()) {
        if (service) emit service->pendingReportsHandled(0);
        return;
    }
    recordUpload(folder);
    struct Progress {
        int open = 0;
        int sent = 0;
    };
    auto progress = std::make_shared<Progress>();
    progress->open = int(reports.size());
    QPointer<CrashDump> guard(service);
    for (const QString& report : reports) {
        sender(server, report, uploadableAttachments(report), [folder, report, progress, guard](bool sent) {
            if (sent && Linux::CrashReports::markCompleted(folder, report)) ++progress->sent;
            else if (!sent) Log::warning(channel, QStringLiteral("Report %1 was not taken by the server").arg(report));
            if (--progress->open == 0 && guard) emit guard->pendingReportsHandled(progress->sent);
        });
    }
}

}  // namespace

bool CrashDump::isAllowedServerUrl(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("https")) return true;
    const QString host = url.host().toLower();
    return scheme == QStringLiteral("http") && (host == QStringLiteral("127.0.0.1") || host == QStringLiteral("localhost"));
}

void CrashDump::init(const QString& folder, const QString& address, const std::vector<QString>& attachments) {
    static bool firstCall = true;
    if (firstCall) {
        firstCall = false;
        databaseReady = Linux::CrashReports::prepareFolder(folder);
        if (databaseReady) {
            reportCount += int(Linux::CrashReports::pendingReports(folder).size());
            reportCount += int(Linux::CrashReports::completedReports(folder).size());
        }
    }
    const QString handlerFolder = qEnvironmentVariableIsSet("CRASHPAD_PATH")
                                      ? qEnvironmentVariable("CRASHPAD_PATH")
                                      : QCoreApplication::applicationDirPath() + QStringLiteral("/../Helpers/");
    Log::info(channel, QStringLiteral("Starting handler at ") + handlerFolder);

    QSettings settings;
    const QString serverUrl = settings.value(serverUrlKey, address).toString();
    QStringList files;
    if (canSendCrashAttachments() == Send) {
        for (const QString& attachment : attachments) files << attachment;
    }
    const auto annotationsWith = [](const QString& versionKey) {
        return QList<QPair<QByteArray, QByteArray>>{{QByteArrayLiteral("format"), QByteArrayLiteral("minidump")},
                                                    {versionKey.toUtf8(), QCoreApplication::applicationVersion().toUtf8()}};
    };
    // The name comes from the network. Each header line of a report is "annotation <name>=<value>"
    // or "attachment=<path>": a name with a line break would add lines of its own, one with "="
    // would move the value, and a long one would push the attachment lines out of the header,
    // which is cut at 16 KB, so that the report would go without its run's log. The stored setting
    // stays as it is.
    QString versionKey = settings.value(versionKeyKey, defaultVersionKey).toString();
    QString unfit;
    if (versionKey.contains(u'\n') || versionKey.contains(u'\r') || versionKey.contains(u'='))
        unfit = QStringLiteral("holds a line break or \"=\"");
    else if (versionKey.toUtf8().size() > maxVersionKeyBytes)
        unfit = QStringLiteral("is longer than %1 bytes").arg(maxVersionKeyBytes);
    else if (!Linux::CrashReports::headerHolds(annotationsWith(versionKey), files))
        unfit = QStringLiteral("leaves no room for the attachments in a report");
    if (!unfit.isEmpty()) {
        Log::warning(channel, QStringLiteral("The stored version annotation name %1; %2 is used").arg(unfit, defaultVersionKey));
        versionKey = defaultVersionKey;
    }
    const QList<QPair<QByteArray, QByteArray>> annotations = annotationsWith(versionKey);
    if (!Linux::CrashReports::installHandler(folder, annotations, files)) {
        Log::error(channel, QStringLiteral("Failed to initialize crashpad with parameters handlerPath=%1 dbPath=%2 serverUrl= %3")
                                .arg(handlerFolder, folder, serverUrl));
    }

    // Reports leave the machine only with the user's consent and to an acceptable server, and only
    // when sendPendingReports is called.
    plan() = {};
    if (!databaseReady || canSendCrashAttachments() != Send) return;
    if (!isAllowedServerUrl(serverUrl)) {
        if (!serverUrl.isEmpty()) Log::error(channel, QStringLiteral("Reports are not sent to ") + serverUrl);
        return;
    }
    plan() = {folder, serverUrl, true};
}

void CrashDump::sendPendingReports(ReportSender sender) {
    const SendingPlan current = std::exchange(plan(), SendingPlan{});
    if (!current.allowed) return;
    sendPending(current.folder, QUrl(current.server), sender ? std::move(sender) : ReportSender(&CrashDump::postReport));
}

void CrashDump::updateSettings(SettingsFetcher fetcher, const QString& address) {
    if (!fetcher) return;
    // A build without a settings address keeps the settings it has and asks nobody.
    if (address.isEmpty()) {
        Log::info(channel, QStringLiteral("No settings address, the stored settings stay"));
        return;
    }
    auto handle = Dispatch::executableInContextThread(instance(), [](int status, const QByteArray& body) {
        applySettings(status, body);
    });
    fetcher(address, [handle](int status, const QByteArray& body) { handle(status, body); });
}

CrashDump::SettingsFetcher CrashDump::poolFetcher(const std::shared_ptr<velmora::http::HttpRequestsPool>& pool) {
    std::weak_ptr<velmora::http::HttpRequestsPool> weak = pool;
    return [weak](const QString& address, std::function<void(int status, const QByteArray& body)> done) {
        auto pool = weak.lock();
        if (!pool) return done(0, {});
        velmora::http::HttpSimpleRequest request;
        request.url = address.toStdString();
        request.method = boost::beast::http::verb::get;
        request.version = 11;
        pool->performRequest(request, true, [done](velmora::http::HttpSimpleResponse&& response) {
            int status = 0;
            if (!response.error.failed()) status = 200;
            else if (&response.error.category() == &velmora::http::get_http_error_category()) status = response.error.value();
            done(status, QByteArray::fromStdString(response.content));
        });
    };
}

void CrashDump::updateSettings(const std::shared_ptr<velmora::http::HttpRequestsPool>& pool, const QString& address) {
    updateSettings(poolFetcher(pool), address);
}

void CrashDump::applySettings(int status, const QByteArray& body) {
    if (status < 200 || status > 299) {
        Log::error(channel, QStringLiteral("Failed to read settings: HTTP status %1").arg(status));
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        Log::error(channel, QStringLiteral("Failed to read settings ") + error.errorString());
        return;
    }
    const QJsonValue crashpad = document.object().value(QStringLiteral("crashpad"));
    if (crashpad.isNull() || crashpad.isUndefined()) return;
    QSettings settings;
    const QJsonValue url = crashpad.toObject().value(QStringLiteral("url"));
    if (url.isString() && !url.toString().isEmpty()) {
        if (isAllowedServerUrl(url.toString())) settings.setValue(serverUrlKey, url.toString());
        else Log::error(channel, QStringLiteral("Ignored report server ") + url.toString());
    }
    const QJsonValue keys = crashpad.toObject().value(QStringLiteral("keys"));
    if (keys.isNull() || keys.isUndefined()) return;
    const QJsonValue release = keys.toObject().value(QStringLiteral("release"));
    if (release.isString() && !release.toString().isEmpty()) settings.setValue(versionKeyKey, release.toString());
}

CrashDump::SendAttachments CrashDump::canSendCrashAttachments() {
    const QVariant value = QSettings().value(sendAttachmentsKey);
    if (!value.isValid()) return Uninitialized;
    return value.toBool() ? Send : DoNotSend;
}

void CrashDump::setSendCrashAttachments(SendAttachments value) {
    if (value == canSendCrashAttachments()) return;
    if (value == Send) QSettings().setValue(sendAttachmentsKey, true);
    else if (value == DoNotSend) QSettings().setValue(sendAttachmentsKey, false);
    if (CrashDump* service = instance()) emit service->sendCrashAttachmentsChanged();
}

int CrashDump::numberOfCrashes() { return reportCount; }

void CrashDump::postReport(const QUrl& server, const QString& reportPath, const QStringList& attachments,
                           std::function<void(bool sent)> done) {
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) manager = new QNetworkAccessManager(instance());
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    auto addFile = [form](const QString& name, const QString& path) {
        auto* file = new QFile(path, form);
        if (!file->open(QIODevice::ReadOnly)) return;
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(name, QFileInfo(path).fileName()));
        part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
        part.setBodyDevice(file);
        form->append(part);
    };
    addFile(QStringLiteral("upload_file_minidump"), reportPath);
    for (const QString& attachment : attachments) addFile(QFileInfo(attachment).fileName(), attachment);
    QNetworkRequest request(server);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = manager->post(request, form);
    form->setParent(reply);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        done(reply->error() == QNetworkReply::NoError && status >= 200 && status < 300);
    });
}

}  // namespace Base
