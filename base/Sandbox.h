// Access to files outside the application's own folders across runs. This desktop has no app
// sandbox: a "bookmark" is the file's path itself, stored under "Sandbox/resources" (keys are the
// Base64 of the path's UTF-8 bytes), and access succeeds while the file exists. Access counts
// live for the process.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace Base {

class Sandbox : public QObject {
    Q_OBJECT
public:
    explicit Sandbox(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static bool startAccessingResource(const QString& resource);
    Q_INVOKABLE static void stopAccessingResource(const QString& resource);
    // The number of open accesses of a path.
    static int accessCount(const QString& resource);
};

}  // namespace Base
