// The record the About view shows: application name and version from the application object,
// the current year, the company (or the organisation name) and an optional release stage.
#pragma once

#include <QMetaType>
#include <QString>

namespace Gui {

class About {
    Q_GADGET
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString years READ years CONSTANT)
    Q_PROPERTY(QString company READ company CONSTANT)
    Q_PROPERTY(QString stage READ stage CONSTANT)
public:
    QString name() const;
    // The application version, then a blank and the stage when one is set.
    QString version() const;
    QString years() const;
    // The company when set, else the organisation name.
    QString company() const;
    QString stage() const { return stage_; }

    void setCompany(const QString& company) { company_ = company; }
    void setStage(const QString& stage) { stage_ = stage; }

private:
    QString company_;
    QString stage_;
};

}  // namespace Gui

Q_DECLARE_METATYPE(Gui::About)
