#include "base/UrlScheme.h"

#include "base/Application.h"

#include <QFileOpenEvent>
#include <QRegularExpression>

namespace Base {

UrlScheme::UrlScheme(const QString& scheme, const QString&) : scheme_(scheme) {
    if (scheme_.isEmpty()) return;
    if (Application* application = Application::instance()) {
        application->installEventFilter(this);
        connect(application, &Application::messageAvailable, this, &UrlScheme::onMessageAvailable);
    }
    // The address this process was started with, once the receivers are connected.
    QMetaObject::invokeMethod(
        this, [this] { onMessageAvailable(QCoreApplication::arguments().mid(1).join(u' ')); }, Qt::QueuedConnection);
}

bool UrlScheme::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::FileOpen) onMessageAvailable(static_cast<QFileOpenEvent*>(event)->url().toString());
    return false;
}

void UrlScheme::onMessageAvailable(const QString& inputData) {
    QString pattern = scheme_;
    pattern.replace(u'+', QStringLiteral("\\+"));
    pattern += QStringLiteral(":\\/{1,2}(\\w+)");
    // The word class of the default options is ASCII letters, digits and underscore.
    const QRegularExpression expression(pattern);
    const QRegularExpressionMatch match = expression.match(inputData);
    if (match.hasMatch()) emit urlDataExtracted(match.captured(1));
}

}  // namespace Base
