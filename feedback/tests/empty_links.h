// A link table whose every address is empty: tests derive from it and fill in what they use.
#pragma once

#include "feedback/Links.h"

namespace feedback_test {

// Answers the link getters with a null QString, which is empty, and holds no state, so one object
// can serve any number of callers in any order. The getters are virtual: code holding a
// Feedback::Links reference reaches the override of a deriving test first and falls back to the
// empty answer here. Each one is marked override, so a getter renamed or dropped in
// Feedback::Links stops the build here.
struct EmptyLinks : Feedback::Links {
    QString downloadXmlUrl() override { return {}; }
    QString mailSupport() override { return {}; }
    QString webSupportUrl() override { return {}; }
    QString webUrl() override { return {}; }
    QString webCopyrightUrl() override { return {}; }
    QString webHelpUrl() override { return {}; }
    QString webThanksUrl() override { return {}; }
    QString webFeedbackUrl() override { return {}; }
    QString webMessagesUrl() override { return {}; }
    QString webNewsUrl() override { return {}; }
    QString webTwitterUrl() override { return {}; }
    QString webRedditUrl() override { return {}; }
    QString webTrustPilotUrl() override { return {}; }
    QString webPrivacyUrl() override { return {}; }
    QString socialUrl() override { return {}; }
    QString socialReferrerUrl() override { return {}; }
    QString socialViaUrl() override { return {}; }
    QString crashServerUrl() override { return {}; }
    QString crashSettingsUrl() override { return {}; }
    QString icudtlMissingArticleUrl() override { return {}; }
    QString autoUpdateIssueArticleUrl() override { return {}; }
    QString minimumSystemVersionIssueArticleUrl() override { return {}; }
};

}  // namespace feedback_test
