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
    if (!links)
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
    // The mail program is started with an argument vector, never through a shell.
    QProcess process;
    process.start(QStringLiteral("xdg-open"), {link});
    const bool ok = process.waitForStarted() && process.waitForFinished(-1) &&
                    process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok)
        QDesktopServices::openUrl(QUrl(links->webFeedbackUrl()));
}

void Communication::reportProblem(const QString& title, const QString& description) {
    sendMail(QStringLiteral("(Problem) ") + title, description);
}

void Communication::leaveFeedback(const QString& text) { sendMail(QStringLiteral("Feedback"), text); }

void Communication::askQuestion(const QString& text) { sendMail(QStringLiteral("Question"), text); }

void Communication::showSupport() {
    if (Links* links = Links::instance())
        QDesktopServices::openUrl(QUrl(links->webSupportUrl()));
}

}  // namespace Feedback
