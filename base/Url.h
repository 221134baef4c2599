// Whether a text is an acceptable absolute URL (printable ASCII, generic URI syntax with a scheme).
#pragma once

#include <QObject>
#include <QString>

namespace Base {

class Url : public QObject {
    Q_OBJECT
public:
    explicit Url(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static bool isValid(const QString& url);
};

}  // namespace Base
