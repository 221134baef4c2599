// The QML layer of the start-up chain: the Qt rules that must hold before the application object
// exists, the shared QML import paths, the dialog service that opens the windows, and the main
// window with its event loop. The product gives the main window's QML and its main view model.
#pragma once

#include "AppUtils/AppInitializer.h"

#include <QCommandLineOption>

#include <memory>

class QObject;
class QScreen;
namespace Mvvm::Qml {
class Dialog;
}

namespace AppUtils::Qml {

class AppInitializer : public AppUtils::AppInitializer {
public:
    AppInitializer(const QString& mainQmlUrl, const ApplicationDesc& desc,
                   velmora::http::HttpApplicationContext& httpContext,
                   const std::shared_ptr<velmora::http::HttpRequestsPool>& requestsPool, const QString& dialogFolder);
    ~AppInitializer() override;

    // Known to no option list, so the parser ignores it like any other unknown option.
    static const QCommandLineOption openglOption;

    static void initBaseDialog();

protected:
    QList<QCommandLineOption> specificCmdOptions() const override;
    void beforeSpecificApplicationCreated() override;
    void initSpecificResources() override;
    int runApp(const QSharedPointer<SoftwareUpdate::Manager>& manager,
               std::unique_ptr<Feedback::MessageCenter>&& messageCenter) override;

    virtual void initSpecificQmlResources() = 0;
    virtual void beforeSpecificQmlApplicationCreated() {}
    virtual QList<QCommandLineOption> specificQmlAppCmdOptions() const { return {}; }
    // The product's main view model: an object derived from AppUtils::Qml::MainViewModel.
    virtual std::unique_ptr<QObject> initMainViewModel(const QSharedPointer<SoftwareUpdate::Manager>& manager,
                                                       std::unique_ptr<Feedback::MessageCenter>&& messageCenter) = 0;

    QString mainQmlUrl;
    QString dialogFolder;
    std::unique_ptr<Mvvm::Qml::Dialog> dialogService;

private:
    void trackScreen(QScreen* screen);
    void logScreens();
};

// The collections are linked into the program and registered when it loads; these only log.
void initBaseResources();

}  // namespace AppUtils::Qml
