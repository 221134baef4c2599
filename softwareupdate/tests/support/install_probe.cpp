// A small program of an installed tree for the install-mode test.
// - With INSTALL_PROBE_HANDOFF naming a folder that holds a new tree ("app"), it acts as the running
//   old version: its update manager prepares the hand-off to the new tree's program and runs it
//   when the manager goes, as at the end of the application.
// - With "suinstall" it runs the installer as the application does in install mode.
// - With "suupdated", or started with neither option nor a hand-off (as a launcher starts it from
//   its desktop entry), it writes its own path and arguments, one a line, to the file named by
//   INSTALL_PROBE_REPORT and exits.
#include "softwareupdate/Installer.h"
#include "softwareupdate/Manager.h"
#include "softwareupdate/Parameters.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QSharedPointer>

namespace {

const QString applicationId = QStringLiteral("com.example.compressor");

int handOff(QCoreApplication& application, const QString& folder) {
    bool prepared = false;
    {
        SoftwareUpdate::Manager manager(applicationId, QStringLiteral("app"), QStringLiteral("1.0"), QString(), nullptr);
        QObject::connect(&manager, &SoftwareUpdate::Manager::quitRequested, &application, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        manager.installShellCommand(folder);
        prepared = !manager.handOffProgram().isEmpty();
        if (prepared) QCoreApplication::exec();
    }
    return prepared ? 0 : 4;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const auto parameters = QSharedPointer<SoftwareUpdate::Parameters>::create(QCoreApplication::arguments());
    const QString folder = QString::fromLocal8Bit(qgetenv("INSTALL_PROBE_HANDOFF"));
    if (parameters->isUpdated() || (!parameters->isInstall() && folder.isEmpty())) {
        QSaveFile report(QString::fromLocal8Bit(qgetenv("INSTALL_PROBE_REPORT")));
        if (!report.open(QIODevice::WriteOnly)) return 2;
        report.write((QStringList{QCoreApplication::applicationFilePath()} + QCoreApplication::arguments().mid(1))
                         .join(QLatin1Char('\n'))
                         .toUtf8());
        return report.commit() ? 0 : 2;
    }
    if (!parameters->isInstall()) return handOff(application, folder);
    int status = 0;
    {
        auto installer = QSharedPointer<SoftwareUpdate::Installer>::create(parameters, applicationId);
        installer->setStartDelay(std::chrono::milliseconds(0));
        QObject::connect(installer.data(), &SoftwareUpdate::Installer::failed, [&status] { status = 1; });
        QObject::connect(installer.data(), &SoftwareUpdate::Installer::quitRequested, &application,
                         &QCoreApplication::quit, Qt::QueuedConnection);
        installer->install();
        QCoreApplication::exec();
    }
    return status;
}
