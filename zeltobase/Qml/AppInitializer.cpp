/*
 * Carries out the shared part of an application's start and hands over to the application's own
 * hooks at each stage. The logging and pre-creation steps only forward; the resource step sets up
 * the QML dialogs, and the singleton step starts the advertisement and recommendation services. In
 * both of these the shared work comes first, so a hook can build on it. The singleton step reads
 * desc, httpContext and requestsPool, which must be ready by then.
 */
#include "zeltobase/Qml/AppInitializer.h"

#include "AppUtils/Qml/MetaTypeInit.h"
#include "base/Log.h"
#include "base/MetaTypeInit.h"
#include "base/QmlMetaTypeInit.h"
#include "feedback/Advertisement.h"
#include "feedback/Message.h"
#include "feedback/UrlParams.h"
#include "gui/MetaTypeInit.h"
#include "mvvm/Dialog.h"
#include "mvvm/MetaTypeInit.h"
#include "notification/Center.h"
#include "recommendation/RecommendationService.h"
#include "zeltobase/ApplicationLinks.h"
#include "zeltobase/MetaTypeInit.h"

#include <QCoreApplication>

namespace Zelto::Qml {

namespace {

// Kept only for their constructors, which run while the program's static objects are initialized,
// before any method of AppInitializer is called from main().
const Notification::MetaTypeInit notificationMetaTypeInit;
const Base::MetaTypeInit baseMetaTypeInit;
const Base::Qml::MetaTypeInit baseQmlMetaTypeInit;
const Gui::MetaTypeInit guiMetaTypeInit;
const Gui::Qml::MetaTypeInit guiQmlMetaTypeInit;
const Mvvm::Qml::MetaTypeInit mvvmQmlMetaTypeInit;
const Feedback::MetaTypeInit feedbackMetaTypeInit;
const AppUtils::Qml::MetaTypeInit appUtilsQmlMetaTypeInit;
const Zelto::MetaTypeInit zeltoMetaTypeInit;

const QString startChannel = QStringLiteral("start");

}  // namespace

void initZeltoResources() {
    // "AppUtilsQml", "NotificationQml", "NeskoQml", "ZeltoQml", "ZeltoGui", "NeskoImg" and
    // "ZeltoImg" are linked in with their libraries and registered when the program loads.
    Base::Log::trace(startChannel, QStringLiteral("Family resources are registered"));
}

// These are static calls, so they set up Dialog as a whole and not a single window. The qrc paths
// lead to resources built into the program, so they have to follow any move of a QML folder within
// them.
void AppInitializer::initZeltoDialog() {
    Mvvm::Qml::Dialog::addImportPath(QStringLiteral("qrc:/AppUtils/Qml"));
    Mvvm::Qml::Dialog::addImportPath(QStringLiteral("qrc:/notification/Gui"));
    Mvvm::Qml::Dialog::addImportPath(QStringLiteral("qrc:/Nesko/Qml"));
    Mvvm::Qml::Dialog::addImportPath(QStringLiteral("qrc:/zeltobase/Qml"));
    Mvvm::Qml::Dialog::setDebugQmlComponentPrefix(QStringLiteral("common"));
    // QML code refers to the theme by this name, so renaming it here means renaming it there as
    // well.
    Mvvm::Qml::Dialog::addQmlComponentContextProperty(QStringLiteral("themeContext"),
                                                     QStringLiteral("qrc:/Nesko/Qml/velmora/gui/nesko/Theme.qml"));
}

void AppInitializer::initSpecificLogging() { initZeltoAppLogging(); }

void AppInitializer::beforeSpecificQmlApplicationCreated() { beforeSpecificZeltoApplicationCreated(); }

void AppInitializer::initSpecificQmlResources() {
    initZeltoResources();
    initZeltoDialog();
    initZeltoAppResources();
}

void AppInitializer::initSpecificSingletons() {
    Base::Log::trace(startChannel, QStringLiteral("AppInitializer::initSpecificSingletons has started"));
    // The slash belongs to the suffix, so a version without one gets no trailing slash: "2.1" with
    // "beta" is reported as "2.1/beta", and with an empty suffix as "2.1".
    const QString suffix = desc.versionSuffix.isEmpty() ? QString() : QLatin1Char('/') + desc.versionSuffix;
    // Null when the installed link table isn't a family table. The advertisement service is then
    // still initialized, with an empty feed address.
    ApplicationLinks* links = ApplicationLinks::instance();
    const QString advertisementFeed = links ? links->webAdvertisementUrl() : QString();
    Feedback::Advertisement::initialize(httpContext, desc.feedAppName, desc.applicationVersion, advertisementFeed);
    // Name and version come from QCoreApplication here, but from desc for the advertisements
    // above. Both must therefore be set on the application object before this step.
    Recommendation::RecommendationService::initialize(requestsPool, Feedback::User::identifier(),
                                                      QCoreApplication::applicationName(),
                                                      QCoreApplication::applicationVersion() + suffix);
    initZeltoAppSingletons();
    Base::Log::trace(startChannel, QStringLiteral("AppInitializer::initSpecificSingletons has finished"));
}

}  // namespace Zelto::Qml
