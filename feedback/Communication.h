// Writing to support: a new mail in the user's mail program with a prepared subject and a body
// that ends with facts about the application and the system, or the support web page. The mail
// program is started without waiting for it; an address the build leaves empty opens nothing.
#pragma once

#include <QObject>
#include <QString>

namespace Feedback {

class Communication : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE static void reportProblem(const QString& title, const QString& description);
    Q_INVOKABLE static void leaveFeedback(const QString& text = {});
    Q_INVOKABLE static void askQuestion(const QString& text = {});
    Q_INVOKABLE static void showSupport();

    // The mail link: mailSupport() of the link table with the encoded subject and body.
    static QString mailLink(const QString& subject, const QString& body);

private:
    static void sendMail(const QString& subject, const QString& body);
};

}  // namespace Feedback
