// Crash reporting: at start-up, a fatal-signal handler that writes a report into the report folder
// ("crashdb"), with the version annotation and, with the user's consent, the log file named in
// it; the reports left by earlier runs are sent to the report server, each with its own run's log,
// when the user has agreed to send them and this process turned out to be the first instance. A small JSON document from the maker's server may change the report server and the
// name of the version annotation from the next start on.
//
// Settings (default QSettings): "Crash/ServerUrl", "Crash/AppVersionKey" (default
// "sentry[release]"), "Crash/SendCrashAttachments" (absent until the user answers). Environment:
// "CRASHPAD_PATH" names the handler folder reported in the log; "DISABLE_CRASH_LIMITS" lifts the
// limit of one sent report per hour.
#pragma once

#include "base/SafeSingleton.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

namespace velmora::http {
class HttpRequestsPool;
}

namespace Base {

class CrashDump : public SafeSingleton<CrashDump> {
    Q_OBJECT
    Q_PROPERTY(Base::CrashDump::SendAttachments sendCrashAttachments READ canSendCrashAttachments WRITE
                   setSendCrashAttachments NOTIFY sendCrashAttachmentsChanged)
    Q_PROPERTY(int numberOfCrashes READ numberOfCrashes CONSTANT)
public:
    enum SendAttachments { Uninitialized = 0, Send = 1, DoNotSend = 2 };
    Q_ENUM(SendAttachments)

    // Fetches the crash-settings document at the address and calls `done` (on any thread) with the
    // HTTP status (0 when no answer came) and the body.
    using SettingsFetcher =
        std::function<void(const QString& address, std::function<void(int status, const QByteArray& body)> done)>;
    // Sends one report file with its attachments to the server and calls `done` (on the main
    // thread) with whether the server took it.
    using ReportSender = std::function<void(const QUrl& server, const QString& reportPath,
                                            const QStringList& attachments, std::function<void(bool sent)> done)>;

    // Installs the handler over the report folder and counts the reports of earlier runs. Nothing
    // is sent here: a start that only hands over to a running instance must send nothing. A stored
    // version annotation name holding a line break or "=", longer than 256 bytes, or leaving no room
    // for the attachment lines in a report's header is not used (the default is, and a line is
    // logged); the setting itself stays as stored.
    static void init(const QString& folder, const QString& address, const std::vector<QString>& attachments);
    // Once this process is known to be the first instance: sends the pending reports found by the
    // last init when the user allows it, each with the attachments its crashed run named that are
    // files in the application's log folder (Base::Log::logFolder; links and ".." resolved first).
    // An empty sender means the built-in one (an HTTP form post). A second call sends nothing more.
    static void sendPendingReports(ReportSender sender = {});
    // Fetches the document; the answer is handled on the main thread while the service exists.
    static void updateSettings(SettingsFetcher fetcher, const QString& address);
    // The same over the application's HTTP requests pool (a GET, asynchronous).
    static void updateSettings(const std::shared_ptr<velmora::http::HttpRequestsPool>& pool, const QString& address);
    // The fetcher that asks the pool; the status is 0 when no HTTP answer came.
    static SettingsFetcher poolFetcher(const std::shared_ptr<velmora::http::HttpRequestsPool>& pool);
    // Applies one answer of the settings document to the stored settings.
    static void applySettings(int status, const QByteArray& body);
    // Only https, or http to this machine, may receive reports.
    static bool isAllowedServerUrl(const QString& url);

    static SendAttachments canSendCrashAttachments();
    static void setSendCrashAttachments(SendAttachments value);
    static int numberOfCrashes();

    // The built-in sender: a multipart form post of the report ("upload_file_minidump") and each
    // attachment; any 2xx answer counts as taken.
    static void postReport(const QUrl& server, const QString& reportPath, const QStringList& attachments,
                           std::function<void(bool sent)> done);

signals:
    void sendCrashAttachmentsChanged();
    // Every pending report found by init has been offered to the server.
    void pendingReportsHandled(int sent);

protected:
    CrashDump() = default;
};

}  // namespace Base
