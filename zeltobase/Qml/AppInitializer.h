// The family layer of the start-up chain: the advertisement front and the recommendation
// service, the family's QML import paths and theme. It declares the product's hooks.
#pragma once

#include "AppUtils/Qml/AppInitializer.h"

namespace Zelto::Qml {

class AppInitializer : public AppUtils::Qml::AppInitializer {
public:
    using AppUtils::Qml::AppInitializer::AppInitializer;

    static void initZeltoDialog();

protected:
    void initSpecificLogging() override;
    void initSpecificSingletons() override;
    void initSpecificQmlResources() override;
    void beforeSpecificQmlApplicationCreated() override;

    virtual void initZeltoAppSingletons() {}
    virtual void initZeltoAppResources() {}
    virtual void initZeltoAppLogging() {}
    virtual void beforeSpecificZeltoApplicationCreated() {}
};

// The family's collections are linked into the program and registered when it loads; this only
// logs.
void initZeltoResources();

}  // namespace Zelto::Qml
