// A small program of an installed tree for the install-mode test. With "suinstall" it runs the
// installer as the application does in install mode; with "suupdated" it writes its own path and
// arguments, one a line, to the file named by INSTALL_PROBE_REPORT and exits.
#include "softwareupdate/Installer.h"
#include "softwareupdate/Parameters.h"

#include <QCoreApplication>
#include <QFile>
#include <QSharedPointer>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const auto parameters = QSharedPointer<SoftwareUpdate::Parameters>::create(QCoreApplication::arguments());
    if (parameters->isUpdated()) {
        QFile report(QString::fromLocal8Bit(qgetenv("INSTALL_PROBE_REPORT")));
        if (!report.open(QIODevice::WriteOnly)) return 2;
        report.write((QStringList{QCoreApplication::applicationFilePath()} + QCoreApplication::arguments().mid(1))
                         .join(QLatin1Char('\n'))
                         .toUtf8());
        return 0;
    }
    if (!parameters->isInstall()) return 3;
    int status = 0;
    {
        auto installer = QSharedPointer<SoftwareUpdate::Installer>::create(parameters, QStringLiteral("com.example.compressor"));
        installer->setStartDelay(std::chrono::milliseconds(0));
        QObject::connect(installer.data(), &SoftwareUpdate::Installer::failed, [&status] { status = 1; });
        QObject::connect(installer.data(), &SoftwareUpdate::Installer::quitRequested, &application,
                         &QCoreApplication::quit, Qt::QueuedConnection);
        installer->install();
        QCoreApplication::exec();
    }
    return status;
}
