// The updater's command-line options: "suinstall" (the installed tree to replace; the program runs
// in install mode), "sunolaunch" (do not relaunch after installing) and "suupdated" (this start
// follows an update). A hand-off that needs administrator rights adds "supackage" (the downloaded
// package) and "sudigest" (the MD5 the feed gave for it), so that the privileged step installs
// only what it checked itself. Every option takes a value, so later versions parse what this one
// sends.
#pragma once

#include <QCommandLineParser>
#include <QObject>
#include <QString>
#include <QStringList>

namespace SoftwareUpdate {

class Parameters : public QObject {
    Q_OBJECT
public:
    // `arguments` is the full argument list, program name first. Parse errors and unknown options
    // are ignored.
    explicit Parameters(const QStringList& arguments);

    static QString installParameter();
    static QString nolaunchParameter();
    static QString updatedParameter();
    static QString packageParameter();
    static QString digestParameter();

    bool isInstall() const;
    bool isNoLaunch() const;
    bool isUpdated() const;
    // The value of "suinstall", empty without the option.
    QString installPath() const;
    // The values of "supackage" and "sudigest", empty without the options.
    QString packagePath() const;
    QString packageDigest() const;

private:
    QCommandLineParser parser_;
};

}  // namespace SoftwareUpdate
