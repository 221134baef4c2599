// The family's link table: the addresses all applications of the family share (the maker's site,
// support, feedback, privacy, troubleshooting articles, social pages). The product's own feeds
// and pages are left to the product's table. Addresses of the maker's site carry the marketing
// parameters of Feedback::UrlParams, applied anew on every call.
#pragma once

#include "feedback/Links.h"

#include <QString>

namespace Zelto {

class ApplicationLinks : public virtual Feedback::Links {
public:
    // The installed table when it is a family table, else null.
    static ApplicationLinks* instance();

    QString mailSupport() override;
    QString webSupportUrl() override;
    QString webUrl() override;
    QString webCopyrightUrl() override;
    QString webThanksUrl() override;
    QString webFeedbackUrl() override;
    QString webTwitterUrl() override;
    QString webRedditUrl() override;
    QString webTrustPilotUrl() override;
    QString webPrivacyUrl() override;
    QString socialUrl() override;
    QString socialReferrerUrl() override;
    QString socialViaUrl() override;
    QString icudtlMissingArticleUrl() override;
    QString autoUpdateIssueArticleUrl() override;
    QString minimumSystemVersionIssueArticleUrl() override;

    virtual QString webVideoTutorial() = 0;
    virtual QString webAdvertisementUrl() = 0;

    QString webDonate();
    QString systemRequirementsArticleUrl();
    static const QString webNewsSubscribeUrl;
};

}  // namespace Zelto
