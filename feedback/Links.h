// The product's addresses: feeds, web pages, the support mail address and crash endpoints. The
// product installs its table once at start-up; every layer asks instance() each time.
#pragma once

#include <QString>

#include <memory>

namespace Feedback {

class Links {
public:
    virtual ~Links() = default;

    virtual QString downloadXmlUrl() = 0;
    virtual QString mailSupport() = 0;
    virtual QString webSupportUrl() = 0;
    virtual QString webUrl() = 0;
    virtual QString webCopyrightUrl() = 0;
    virtual QString webHelpUrl() = 0;
    virtual QString webThanksUrl() = 0;
    virtual QString webFeedbackUrl() = 0;
    virtual QString webMessagesUrl() = 0;
    virtual QString webNewsUrl() = 0;
    virtual QString webTwitterUrl() = 0;
    virtual QString webRedditUrl() = 0;
    virtual QString webTrustPilotUrl() = 0;
    virtual QString webPrivacyUrl() = 0;
    virtual QString socialUrl() = 0;
    virtual QString socialReferrerUrl() = 0;
    virtual QString socialViaUrl() = 0;
    virtual QString crashServerUrl() = 0;
    virtual QString crashSettingsUrl() = 0;
    virtual QString icudtlMissingArticleUrl() = 0;
    virtual QString autoUpdateIssueArticleUrl() = 0;
    virtual QString minimumSystemVersionIssueArticleUrl() = 0;

    // The installed table; null until reset.
    static Links* instance();
    // Installs the table and deletes the one installed before.
    static void reset(std::unique_ptr<Links>&& links);
};

}  // namespace Feedback
