// main() of the Gui and Mvvm tests: the layers' registrations queued before the application
// object (Qt runs them when it is made), a widget application object on the offscreen platform,
// Qt Quick drawn in software, settings in a temporary folder, then every GoogleTest case on the
// main thread.
#include "mvvm/MetaTypeInit.h"

#include <QApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    Mvvm::Qml::MetaTypeInit registrations;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VelmoraTests"));
    QCoreApplication::setApplicationName(QStringLiteral("gui-tests"));
    QTemporaryDir settings;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    return RUN_ALL_TESTS();
}
