/*
 * Starts the D-Bus peers as child processes and talks to the mock over the session bus.
 * SessionBus::start() has to come before the process first uses QDBusConnection::sessionBus(),
 * because it exports the address which that connection reads, and DBusMock::start() needs that
 * connection. After that, addMethod() and calls() send blocking requests to the mock's control
 * interface on the mock's own object path. start() and addMethod() report failure as text, with an
 * empty string for success.
 */
#include "dbus_peers.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QStandardPaths>

namespace base_test {

namespace {

// Accepts a null pointer, so a peer whose start() never ran can be destroyed. Waiting after kill()
// lets the child end before its QProcess is deleted.
void stop(std::unique_ptr<QProcess>& process) {
    if (!process) return;
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(5000);
    }
    process.reset();
}

}  // namespace

SessionBus::~SessionBus() { stop(process_); }

QString SessionBus::start() {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) return QStringLiteral("dbus-daemon is not installed");
    process_ = std::make_unique<QProcess>();
    process_->setProgram(daemon);
    // Without --nofork the daemon could detach from this child, and killing the child would then
    // not end the bus. The printed address is read from standard output below.
    process_->setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    process_->start();
    if (!process_->waitForStarted(5000)) return QStringLiteral("dbus-daemon did not start");
    QDeadlineTimer deadline(10000);
    while (!process_->canReadLine() && !deadline.hasExpired()) process_->waitForReadyRead(int(deadline.remainingTime()));
    address_ = QString::fromUtf8(process_->readLine()).trimmed();
    if (address_.isEmpty()) return QStringLiteral("dbus-daemon printed no address");
    qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
    return {};
}

DBusMock::DBusMock(QString service, QString path, QString interface)
    : service_(std::move(service)), path_(std::move(path)), interface_(std::move(interface)) {}

DBusMock::~DBusMock() { stop(process_); }

QString DBusMock::start() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return QStringLiteral("no session bus");
    // The watcher is set up before the mock starts, so that its registration is not missed.
    QDBusServiceWatcher watcher(service_, bus, QDBusServiceWatcher::WatchForRegistration);
    QSignalSpy registered(&watcher, &QDBusServiceWatcher::serviceRegistered);
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Debian's interpreter: the one first on PATH may lack the mock module.
    process_->setProgram(QStringLiteral("/usr/bin/python3"));
    // With a template the service name and path are not passed on, yet service_ must match the
    // name the template takes, because start() waits for it.
    if (template_.isEmpty()) {
        process_->setArguments({QStringLiteral("-m"), QStringLiteral("dbusmock"), service_, path_, interface_});
    } else {
        QStringList arguments{QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"), template_};
        if (!parameters_.isEmpty()) arguments << QStringLiteral("--parameters") << parameters_;
        process_->setArguments(arguments);
    }
    process_->start();
    if (!process_->waitForStarted(5000)) return QStringLiteral("python3-dbusmock did not start");
    // The name may already be taken by now, so ask first. If it is taken after the question, the
    // signal is delivered once wait() runs the event loop.
    if (!bus.interface()->isServiceRegistered(service_) && !registered.wait(15000)) {
        return QStringLiteral("python3-dbusmock did not take the name %1").arg(service_);
    }
    return {};
}

std::unique_ptr<DBusMock> DBusMock::fromTemplate(QString templateName, QString service, QString path,
                                                 QString interface, QString parameters) {
    auto mock = std::make_unique<DBusMock>(std::move(service), std::move(path), std::move(interface));
    mock->template_ = std::move(templateName);
    mock->parameters_ = std::move(parameters);
    return mock;
}

QString DBusMock::addMethod(const QString& name, const QString& inSignature) {
    return addMethod(name, inSignature, QString(), QString());
}

QString DBusMock::addMethod(const QString& name, const QString& inSignature, const QString& outSignature,
                            const QString& code) {
    QDBusMessage call = QDBusMessage::createMethodCall(service_, path_, QStringLiteral("org.freedesktop.DBus.Mock"),
                                                       QStringLiteral("AddMethod"));
    call << interface_ << name << inSignature << outSignature << code;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
    return reply.type() == QDBusMessage::ErrorMessage ? reply.errorMessage() : QString();
}

QList<QVariantList> DBusMock::calls(const QString& method) const {
    QDBusMessage call = QDBusMessage::createMethodCall(service_, path_, QStringLiteral("org.freedesktop.DBus.Mock"),
                                                       QStringLiteral("GetMethodCalls"));
    call << method;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
    QList<QVariantList> result;
    // An error reply gives the same empty list as a method that was not called.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return result;
    // a(tav): time stamp and the arguments of each call.
    const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
    // The argument is read like a cursor, so the reads must follow the signature in order and each
    // begin needs its end. The time stamp has to be read to reach the arguments, though it is then
    // dropped.
    argument.beginArray();
    while (!argument.atEnd()) {
        qulonglong stamp = 0;
        QVariantList arguments;
        argument.beginStructure();
        argument >> stamp;
        argument.beginArray();
        while (!argument.atEnd()) {
            QDBusVariant value;
            argument >> value;
            arguments.append(value.variant());
        }
        argument.endArray();
        argument.endStructure();
        result.append(arguments);
    }
    argument.endArray();
    return result;
}

}  // namespace base_test
