// Dotted version texts: comparison of their four numeric parts and a short form for display.
#pragma once

#include <QObject>
#include <QString>

#include <array>

namespace Base {

class Version : public QObject {
    Q_OBJECT
public:
    explicit Version(QObject* parent = nullptr) : QObject(parent) {}

    // (major, minor, third, fourth): numbers read with the stream rules, one separator character
    // skipped between them; a part that cannot be read, and every part after it, is 0.
    static std::array<int, 4> parse(const QString& version);

    Q_INVOKABLE static bool isLess(const QString& version1, const QString& version2);
    // "1.2.3" when the third part is not 0, else "1.2"; the fourth part is never shown.
    Q_INVOKABLE static QString minimize(const QString& version);
};

}  // namespace Base
