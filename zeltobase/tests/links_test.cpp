// The family link table: parameters applied anew on every call to the maker's pages, the
// addresses that stay bare, and the family's own lookup of the installed table.
#include "feedback/UrlParams.h"
#include "zeltobase/ApplicationLinks.h"

#include <QCoreApplication>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// Checks the family link table from two sides: which installed table the static lookup hands back,
// and what the addresses look like. One table here derives from the family class and the other
// straight from the feedback interface, so the lookup can be tried with both. The installed table
// and the link parameters outlive a single test, so the first test clears the table when it ends
// and the second sets the parameters before it reads an address. The address checks need a build
// that sets the maker's hosts, because an empty setting yields an empty address.
class ProductLinks : public Zelto::ApplicationLinks {
public:
    QString downloadXmlUrl() override { return QStringLiteral("https://download.example/appcast.xml"); }
    QString webHelpUrl() override { return {}; }
    QString webMessagesUrl() override { return {}; }
    QString webNewsUrl() override { return {}; }
    QString crashServerUrl() override { return {}; }
    QString crashSettingsUrl() override { return {}; }
    QString webVideoTutorial() override { return {}; }
    QString webAdvertisementUrl() override { return QStringLiteral("https://ads.example/feed"); }
};

// Implements the feedback interface directly, with no family class in between. Its addresses are
// empty because the lookup test depends only on the table's type.
class ForeignLinks : public Feedback::Links {
public:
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

// Takes the lookup through three cases: nothing installed, a table of another type, and a family
// table. The first two both give null, so a caller has to check the result before using it.
TEST(FamilyLinks, TheInstalledTableIsFoundOnlyWhenItIsAFamilyTable) {
    Feedback::Links::reset(nullptr);
    EXPECT_EQ(Zelto::ApplicationLinks::instance(), nullptr);
    Feedback::Links::reset(std::make_unique<ForeignLinks>());
    EXPECT_EQ(Zelto::ApplicationLinks::instance(), nullptr);
    auto links = std::make_unique<ProductLinks>();
    // The move below leaves links null, so the raw pointer is taken first for the comparison.
    ProductLinks* installed = links.get();
    Feedback::Links::reset(std::move(links));
    EXPECT_EQ(Zelto::ApplicationLinks::instance(), installed);
    // Leaves no table installed for tests that run later in the same process.
    Feedback::Links::reset(nullptr);
}

TEST(FamilyLinks, PagesOfTheMakerCarryTheParametersOthersStayBare) {
    // Has to come before the addresses are read: these values are the ones expected below as
    // source and redirect-locale.
    Feedback::UrlParams::initialize(QStringLiteral("imagecompressor"), QStringLiteral("de"), QString());
    ProductLinks links;
    // Parameterised pages: the base address never changes, the parameters come anew each time.
    for (const QString& url : {links.webUrl(), links.webSupportUrl(), links.webThanksUrl(), links.webPrivacyUrl(),
                               links.autoUpdateIssueArticleUrl(), links.minimumSystemVersionIssueArticleUrl()}) {
        SCOPED_TRACE(url.toStdString());
        const QUrlQuery query(QUrl(url).query());
        EXPECT_EQ(query.queryItemValue(QStringLiteral("source")), QStringLiteral("imagecompressor"));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("redirect-locale")), QStringLiteral("de"));
    }
    // If a call appended its parameters to a stored address, the second result would be longer
    // than the first.
    EXPECT_EQ(links.webUrl(), links.webUrl());
    EXPECT_EQ(QUrl(links.webSupportUrl()).path(), QStringLiteral("/help"));
    EXPECT_EQ(QUrl(links.webSupportUrl()).fragment(), QStringLiteral("feedback"));
    // The page's own parameter comes first, and the query has to stand before the fragment: in
    // /help?reason=support&source=imagecompressor#feedback, QUrl would count text after the # as
    // fragment.
    EXPECT_TRUE(QUrl(links.webSupportUrl()).query().startsWith(QLatin1String("reason=support")));
    EXPECT_EQ(QUrl(links.minimumSystemVersionIssueArticleUrl()).scheme(), QStringLiteral("http"));

    // Bare addresses.
    EXPECT_FALSE(links.webCopyrightUrl().contains(QLatin1Char('?')));
    EXPECT_TRUE(links.webUrl().startsWith(links.webCopyrightUrl()));
    EXPECT_EQ(links.socialReferrerUrl(), links.socialUrl());
    EXPECT_EQ(links.socialViaUrl(), QStringLiteral("zeltohub"));
    EXPECT_TRUE(links.mailSupport().startsWith(QLatin1String("mailto:")));
    EXPECT_TRUE(links.webRedditUrl().endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QUrl(links.webRedditUrl()).path().startsWith(QLatin1String("/r/")));
    EXPECT_TRUE(QUrl(links.webTrustPilotUrl()).path().startsWith(QLatin1String("/review/")));
    EXPECT_FALSE(links.systemRequirementsArticleUrl().contains(QLatin1Char('?')));
    EXPECT_TRUE(Zelto::ApplicationLinks::webNewsSubscribeUrl.endsWith(QLatin1String("/massmail/subscribe/")));
}

}  // namespace
