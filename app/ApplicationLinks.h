// The product's link table: its feeds (appcast, in-app messages, news, advertisement), its help
// pages and its crash endpoints, on hosts set at build time. A host left empty switches the
// addresses on it off (an empty address), which is the default build.
#pragma once

#include "zeltobase/ApplicationLinks.h"

namespace ZeltoImageCompressor {

class ApplicationLinks : public Zelto::ApplicationLinks {
public:
    QString downloadXmlUrl() override;
    QString webHelpUrl() override;
    QString webMessagesUrl() override;
    QString webNewsUrl() override;
    QString crashServerUrl() override;
    QString crashSettingsUrl() override;
    QString webVideoTutorial() override;
    QString webAdvertisementUrl() override;
};

}  // namespace ZeltoImageCompressor
