#include "feedback/Communication.h"

#include "base/Platform.h"
#include "feedback/Links.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace Feedback {

namespace {

QString withFacts(const QString& body) {
    return body + QStringLiteral("\n\nApplication Name: ") + QCoreApplication::applicationName() +
           QStringLiteral("\nApplication Version: ") + QCoreApplication::applicationVersion() +
           QStringLiteral("\nProgram Version: ") + Base::Platform::buildPlatform() +
           QStringLiteral("\nOperating System: ") + Base::Platform::runPlatform();
}

}  // namespace

QString Communication::mailLink(const QString& subject, const QString& body) {
    Links* links = Links::instance();
    if (!links || links->mailSupport().isEmpty())
        return {};
    return (links->mailSupport() + QStringLiteral("?subject=%1&body=%2"))
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(subject)),
             QString::fromLatin1(QUrl::toPercentEncoding(withFacts(body))));
}

void Communication::sendMail(const QString& subject, const QString& body) {
    Links* links = Links::instance();
    if (!links)
        return;
    const QString link = mailLink(subject, body);
    // The mail program is started with an argument vector, never through a shell, and the window
    // never waits for it: some desktops' openers stay until the mail program closes. When the
    // opener cannot start or reports failure, the feedback page opens instead (when the build
    // names one). The process object goes when the opener ends.
    auto* process = new QProcess(QCoreApplication::instance());
    auto fallBack = [] {
        Links* table = Links::instance();
        const QString page = table ? table->webFeedbackUrl() : QString();
        if (!page.isEmpty())
            QDesktopServices::openUrl(QUrl(page));
    };
    QObject::connect(process, &QProcess::errorOccurred, process, [process, fallBack](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        fallBack();
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process, [process, fallBack](int exitCode, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || exitCode != 0)
            fallBack();
        process->deleteLater();
    });
    if (link.isEmpty()) {
        // No support address in this build.
        delete process;
        fallBack();
        return;
    }
    process->start(QStringLiteral("xdg-open"), {link});
}

void Communication::reportProblem(const QString& title, const QString& description) {
    sendMail(QStringLiteral("(Problem) ") + title, description);
}

void Communication::leaveFeedback(const QString& text) { sendMail(QStringLiteral("Feedback"), text); }

void Communication::askQuestion(const QString& text) { sendMail(QStringLiteral("Question"), text); }

void Communication::showSupport() {
    Links* links = Links::instance();
    const QString page = links ? links->webSupportUrl() : QString();
    if (!page.isEmpty())
        QDesktopServices::openUrl(QUrl(page));
}

}  // namespace Feedback
