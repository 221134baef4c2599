// The product's layer of the start-up chain: it installs the product's link table, takes the
// Movies folder as the file dialogs' default, gives the notification centre its sound, registers
// the product's theme and makes the main view model.
#pragma once

#include "zeltobase/Qml/AppInitializer.h"

namespace ZeltoImageCompressor {

class AppInitializer : public Zelto::Qml::AppInitializer {
public:
    AppInitializer(const QString& mainQmlUrl, const AppUtils::ApplicationDesc& desc,
                   velmora::http::HttpApplicationContext& httpContext,
                   const std::shared_ptr<velmora::http::HttpRequestsPool>& requestsPool);

    static void initImageCompressorDialog();

protected:
    std::unique_ptr<QObject> initMainViewModel(const QSharedPointer<SoftwareUpdate::Manager>& manager,
                                               std::unique_ptr<Feedback::MessageCenter>&& messageCenter) override;
    void initZeltoAppSingletons() override;
    void initZeltoAppResources() override;
    void initZeltoAppLogging() override {}

private:
    velmora::http::HttpApplicationContext& httpContext_;
};

}  // namespace ZeltoImageCompressor
