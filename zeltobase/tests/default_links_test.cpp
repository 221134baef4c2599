// The family link table as this build makes it: an address is empty exactly when the build leaves
// its setting empty, and a default build (no settings) names none of the maker's pages, so nothing
// is opened or asked for.
#include "feedback/UrlParams.h"
#include "zeltobase/ApplicationLinks.h"
#include "zeltobase/Config.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

class ProductLinks : public Zelto::ApplicationLinks {
public:
    QString downloadXmlUrl() override { return {}; }
    QString webHelpUrl() override { return {}; }
    QString webMessagesUrl() override { return {}; }
    QString webNewsUrl() override { return {}; }
    QString crashServerUrl() override { return {}; }
    QString crashSettingsUrl() override { return {}; }
    QString webVideoTutorial() override { return {}; }
    QString webAdvertisementUrl() override { return {}; }
};

TEST(FamilyLinks, AnAddressIsEmptyExactlyWhenTheBuildLeavesItsSettingEmpty) {
    Feedback::UrlParams::initialize(QStringLiteral("imagecompressor"), QStringLiteral("de"), QString());
    ProductLinks links;
    const bool web = QString::fromLatin1(ZELTO_WEB_HOST).isEmpty();
    const bool domain = QString::fromLatin1(ZELTO_MAKER_DOMAIN).isEmpty();
    const bool social = QString::fromLatin1(ZELTO_SOCIAL_NAME).isEmpty();
    const std::pair<QString, bool> addresses[] = {
        {links.webSupportUrl(), web},
        {links.webUrl(), web},
        {links.webCopyrightUrl(), web},
        {links.webThanksUrl(), web},
        {links.webPrivacyUrl(), web},
        {links.socialUrl(), web},
        {links.socialReferrerUrl(), web},
        {links.icudtlMissingArticleUrl(), web},
        {links.autoUpdateIssueArticleUrl(), web},
        {links.webFeedbackUrl(), QString::fromLatin1(ZELTO_FEEDBACK_HOST).isEmpty()},
        {links.mailSupport(), QString::fromLatin1(ZELTO_SUPPORT_MAIL).isEmpty()},
        {links.minimumSystemVersionIssueArticleUrl(), domain},
        {links.systemRequirementsArticleUrl(), domain},
        {links.webTrustPilotUrl(), domain},
        {links.webTwitterUrl(), social},
        {links.webRedditUrl(), social},
        {links.webDonate(), QString::fromLatin1(ZELTO_DONATE_BUTTON).isEmpty()},
        {Zelto::ApplicationLinks::webNewsSubscribeUrl, QString::fromLatin1(ZELTO_SERVICES_HOST).isEmpty()},
    };
    for (const auto& [address, empty] : addresses) EXPECT_EQ(address.isEmpty(), empty) << address.toStdString();
}

// The build's defaults: nothing of the maker is named until the build settings name it.
TEST(FamilyLinks, DefaultBuildSettingsNameNoHost) {
    if (std::string(ZELTO_MAKER_DOMAIN) != "" || std::string(ZELTO_WEB_HOST) != "")
        GTEST_SKIP() << "this build names the maker's hosts";
    for (const char* setting : {ZELTO_FEEDBACK_HOST, ZELTO_SERVICES_HOST, ZELTO_SUPPORT_MAIL, ZELTO_SOCIAL_NAME, ZELTO_DONATE_BUTTON})
        EXPECT_STREQ(setting, "");
    ProductLinks links;
    EXPECT_TRUE(links.webThanksUrl().isEmpty());
    EXPECT_TRUE(links.webUrl().isEmpty());
    EXPECT_TRUE(links.mailSupport().isEmpty());
}

}  // namespace
