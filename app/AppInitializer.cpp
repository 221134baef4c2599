// The product's start-up hooks.
#include "app/AppInitializer.h"

#include "app/ApplicationLinks.h"
#include "app/viewmodel/Main.h"
#include "app/viewmodel/PictureCost.h"
#include "app/viewmodel/PictureReaders.h"
#include "base/FileSystem.h"
#include "base/NetworkReachability.h"
#include "feedback/MessageCenter.h"
#include "mvvm/Dialog.h"
#include "notification/Center.h"
#include "softwareupdate/Manager.h"

#include <QFile>
#include <QStandardPaths>

namespace ZeltoImageCompressor {

// The base constructor runs before the link table is installed, so it cannot count on the
// product's addresses. The HTTP context is kept by reference and has to outlive this object.
AppInitializer::AppInitializer(const QString& mainQmlUrl, const AppUtils::ApplicationDesc& desc,
                               velmora::http::HttpApplicationContext& httpContext,
                               const std::shared_ptr<velmora::http::HttpRequestsPool>& requestsPool)
    : Zelto::Qml::AppInitializer(mainQmlUrl, desc, httpContext, requestsPool,
                                 Base::FileSystem::location(QStandardPaths::MoviesLocation, false, false)),
      httpContext_(httpContext) {
    Feedback::Links::reset(std::make_unique<ApplicationLinks>());
}

// Static, so the setup can run without an initializer object. The check and the registration name
// the same resource: QFile takes the ":/" form, a URL the "qrc:/" form. When it is absent,
// themeContext is not touched here.
void AppInitializer::initImageCompressorDialog() {
    Mvvm::Qml::Dialog::setDebugMainPrefix(QStringLiteral("zeltoImageCompressor/View"));
    Mvvm::Qml::Dialog::setDebugQmlComponentPrefix(QStringLiteral("zeltoImageCompressor"));
    // The product's theme replaces the family's once the views bring it.
    if (QFile::exists(QStringLiteral(":/Gui/Theme.qml")))
        Mvvm::Qml::Dialog::addQmlComponentContextProperty(QStringLiteral("themeContext"),
                                                          QStringLiteral("qrc:/Gui/Theme.qml"));
}

// Both settings reads come before ViewModel::Main is made, so they are done by the time its
// constructor runs. The message centre is handed on to the view model, and the caller should not
// use its pointer afterwards.
std::unique_ptr<QObject> AppInitializer::initMainViewModel(const QSharedPointer<SoftwareUpdate::Manager>& manager,
                                                           std::unique_ptr<Feedback::MessageCenter>&& messageCenter) {
    // The limits of the picture readers the user may have lowered.
    ViewModel::PictureLimits::readSettings();
    ViewModel::PictureReaders::readSettings();
    return std::make_unique<ViewModel::Main>(manager, requestsPool, std::move(messageCenter));
}

void AppInitializer::initZeltoAppSingletons() {
    // Without a notification centre just the sound is skipped; network reachability is initialized
    // either way, with an empty list.
    if (Notification::Center* center = Notification::Center::instance())
        center->setAudioFilePath(QStringLiteral("alert.mp3"));
    Base::NetworkReachability::initialize(QList<QString>());
}

void AppInitializer::initZeltoAppResources() { initImageCompressorDialog(); }

}  // namespace ZeltoImageCompressor
