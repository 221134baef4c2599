#include "feedback/Communication.h"

#include "base/Platform.h"
#include "feedback/Links.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace Feedback {

namespace {

constexpr int openerTimeLimitMs = 10000;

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
    // The mail program is started with an argument vector, never through a shell. Some desktops'
    // openers stay until the mail program closes: after the time limit the mail counts as opened
    // and the opener is left running (its process object goes when it ends), so the window never
    // freezes for longer.
    auto* process = new QProcess(QCoreApplication::instance());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start(QStringLiteral("xdg-open"), {link});
    bool ok = false;
    if (!process->waitForStarted()) {
        process->deleteLater();
    } else if (process->waitForFinished(openerTimeLimitMs)) {
        ok = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    } else {
        ok = true;
    }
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
