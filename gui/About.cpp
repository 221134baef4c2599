/*
 * Builds the texts anew on each call instead of storing them, so a later change to the application
 * object, company or stage shows at the next read.
 */
#include "gui/About.h"

#include <QCoreApplication>
#include <QDate>

namespace Gui {

QString About::name() const { return QCoreApplication::applicationName(); }

QString About::version() const {
    QString text = QCoreApplication::applicationVersion();
    if (!stage_.isEmpty()) text += u' ' + stage_;
    return text;
}

QString About::years() const { return QString::number(QDate::currentDate().year()); }

QString About::company() const { return company_.isEmpty() ? QCoreApplication::organizationName() : company_; }

}  // namespace Gui
