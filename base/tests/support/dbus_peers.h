// D-Bus peers of the Base tests: a private session bus (dbus-daemon) and python3-dbusmock objects
// on it. Each peer is a child process started with an argument vector and stopped by its owner's
// destructor (killed by its own pid and waited for), so a failing test leaves nothing running.
// A peer that cannot start makes start() fail with a message; the test then fails.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace base_test {

class SessionBus {
public:
    SessionBus() = default;
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    // Starts dbus-daemon with a session configuration and exports DBUS_SESSION_BUS_ADDRESS, so
    // that QDBusConnection::sessionBus() made afterwards talks to it. Empty on success.
    QString start();
    QString address() const { return address_; }

private:
    std::unique_ptr<QProcess> process_;
    QString address_;
};

// A python3-dbusmock object on the session bus: service name, object path, interface.
class DBusMock {
public:
    DBusMock(QString service, QString path, QString interface);
    // A mock made from one of python3-dbusmock's templates (for example "notification_daemon"),
    // whose service, path and interface are given for the calls below, with the template's
    // parameters as a JSON object (for example {"capabilities": "body"}), or none.
    static std::unique_ptr<DBusMock> fromTemplate(QString templateName, QString service, QString path,
                                                  QString interface, QString parameters = QString());
    ~DBusMock();
    DBusMock(const DBusMock&) = delete;
    DBusMock& operator=(const DBusMock&) = delete;

    // Starts the mock and waits until its name is on the bus. Empty on success.
    QString start();
    // Adds a method that accepts `inSignature` and returns nothing.
    QString addMethod(const QString& name, const QString& inSignature);
    // Adds a method that answers with `outSignature`, running the Python code (which sets "ret").
    QString addMethod(const QString& name, const QString& inSignature, const QString& outSignature,
                      const QString& code);
    // The recorded calls of a method: each call's arguments.
    QList<QVariantList> calls(const QString& method) const;

private:
    QString service_;
    QString path_;
    QString interface_;
    QString template_;
    QString parameters_;
    std::unique_ptr<QProcess> process_;
};

}  // namespace base_test
