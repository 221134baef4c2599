// The settings view-model base with its restore chain, and the proxy view models' edit-and-apply
// cycle.
#include "AppUtils/Qml/ProxyViewModel.h"
#include "AppUtils/Qml/SettingsViewModel.h"
#include "gui/ComboBoxItemData.h"
#include "gui/ListModelWithIndex.h"
#include "softwareupdate/Manager.h"

#include <QNetworkProxy>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using AppUtils::Qml::ProxyViewModel;
using AppUtils::Qml::SettingsViewModel;

// Two levels over the base, each restoring one key and noting the order.
class PageSettings : public SettingsViewModel {
public:
    using SettingsViewModel::SettingsViewModel;
    // Each Restorer constructor appends its level's name here, so the list records the order in
    // which the levels ran.
    QStringList restored;
    QString folder;

    class Restorer : public SettingsViewModel::Restorer {
    public:
        // The base Restorer is constructed first, so whatever the base level restores is in place
        // before this body runs. The work is done in constructors, so C++ construction order alone
        // sets the order of the levels.
        Restorer(QSettings& settings, PageSettings& viewModel) : SettingsViewModel::Restorer(settings, viewModel) {
            viewModel.restored << QStringLiteral("page");
            viewModel.folder = settings.value(QStringLiteral("Settings/path")).toString();
        }
    };
    // Creates the Restorer of the most derived view model. Constructing that one object runs every
    // level's constructor, so an override must not call its parent's cascadeRestore as well, or
    // the parent's levels would run twice.
    std::unique_ptr<SettingsViewModel::Restorer> cascadeRestore(QSettings& settings) override {
        return std::make_unique<Restorer>(settings, *this);
    }
};

class ProductSettings : public PageSettings {
public:
    using PageSettings::PageSettings;
    int quality = 0;

    // Must derive from the Restorer of the direct parent class. Deriving from
    // SettingsViewModel::Restorer instead would skip the page level, and "page" would be missing
    // from the list.
    class Restorer : public PageSettings::Restorer {
    public:
        Restorer(QSettings& settings, ProductSettings& viewModel) : PageSettings::Restorer(settings, viewModel) {
            viewModel.restored << QStringLiteral("product");
            // The fallback of 80 applies when the key is absent, which tells a level that ran (80)
            // from one that did not (the member's initial 0).
            viewModel.quality = settings.value(QStringLiteral("Settings/qualityJpeg"), 80).toInt();
        }
    };
    // Replaces the page's override, so a call through the base class builds the product's
    // Restorer, with the page's Restorer as its base part.
    std::unique_ptr<SettingsViewModel::Restorer> cascadeRestore(QSettings& settings) override {
        return std::make_unique<Restorer>(settings, *this);
    }
};

struct SettingsFixture : ::testing::Test {
    // Sends user-scope native settings to the temporary folder. The path applies only to QSettings
    // objects created afterwards, so it is set before a test body creates one.
    void SetUp() override { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path()); }

    QSharedPointer<SoftwareUpdate::Manager> makeManager() {
        return QSharedPointer<SoftwareUpdate::Manager>::create(QStringLiteral("app"), QStringLiteral("App"),
                                                               QStringLiteral("1.0"), QString(), nullptr);
    }

    // Every test gets a fresh fixture and so a new folder, which keeps a key stored by one test
    // from being found by the next.
    QTemporaryDir folder;
};

TEST_F(SettingsFixture, RestoreRunsEveryLevelFromTheBaseUp) {
    // The temporary QSettings ends with the statement, yet the value is there for QSettings
    // objects created later. Both keys have to be stored before restore() reads them.
    QSettings().setValue(QStringLiteral("Settings/betaAccessEnabled"), true);
    QSettings().setValue(QStringLiteral("Settings/path"), QStringLiteral("/pictures/out"));
    auto manager = makeManager();
    ProductSettings settings(manager);
    // Attached before restore(), so a change signal sent while restoring would be counted.
    QSignalSpy changed(&settings, &SettingsViewModel::betaAccessEnabledChanged);
    settings.restore();
    // Neither Restorer in this test reads the beta key, so the flag does not reach the manager
    // through them.
    EXPECT_TRUE(manager->isBetaAccessEnabled());
    EXPECT_EQ(settings.restored, (QStringList{QStringLiteral("page"), QStringLiteral("product")}));
    EXPECT_EQ(settings.folder, QStringLiteral("/pictures/out"));
    // No quality was stored, so this is the fallback given in the product's Restorer.
    EXPECT_EQ(settings.quality, 80);
    // Restoring is no change of the user's.
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(SettingsFixture, BetaAccessIsStoredOnceWhenItChanges) {
    auto manager = makeManager();
    SettingsViewModel settings(manager);
    settings.restore();
    EXPECT_FALSE(manager->isBetaAccessEnabled());
    // Restoring with nothing stored must not write the default back: the key stays absent, not
    // merely false.
    EXPECT_FALSE(QSettings().contains(QStringLiteral("Settings/betaAccessEnabled")));

    QSignalSpy changed(&settings, &SettingsViewModel::betaAccessEnabledChanged);
    settings.setBetaAccessEnabled(true);
    // The repeated value is the point of the test: two calls with true may give only one signal.
    settings.setBetaAccessEnabled(true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(QSettings().value(QStringLiteral("Settings/betaAccessEnabled")).toBool());
    EXPECT_TRUE(settings.isBetaAccessEnabled());
}

// Unpacks the label of each entry in list order, so a comparison checks the order as well as the
// texts.
QStringList labels(const Gui::ListModelWithIndex& list) {
    QStringList result;
    for (const QVariant& entry : list.variantList())
        result << entry.value<Gui::ComboBoxItemData>().label;
    return result;
}

TEST(ProxyViewModel, ANewModelOffersTheTypesAndNoProxy) {
    // The order of this list is the order of the form's entries, so index 0 is SOCKS5, 1 is HTTPS
    // and 2 is SOCKS4. The cases below rely on the same numbering.
    ProxyViewModel proxy({ProxyViewModel::SOCKS5, ProxyViewModel::HTTPS, ProxyViewModel::SOCKS4});
    auto* form = proxy.setupProxyViewModel();
    EXPECT_EQ(labels(*form->proxyTypeList()),
              (QStringList{QStringLiteral("socks5"), QStringLiteral("https"), QStringLiteral("socks4")}));
    EXPECT_EQ(form->proxyTypeList()->index(), 0);
    EXPECT_FALSE(proxy.isEnabled());
    EXPECT_FALSE(proxy.proxyDefined());
    EXPECT_TRUE(proxy.port().isEmpty());
}

TEST(ProxyViewModel, AnAppliedFormIsEnabledExactlyWhenComplete) {
    struct Case {
        const char* name;
        int typeIndex;
        QString host, port, login, password;
        bool defined;
        ProxyViewModel::ProxyType type;
    };
    // Each row changes what decides completeness. Credentials may both be empty, but a password
    // needs a login; 70000 fails because a port ends at 65535; an empty host fails even with a
    // valid port. The last column is the type expected for the row's index, also for rejected
    // rows.
    const QList<Case> cases{
        {"no credentials", 1, "proxy.local", "3128", "", "", true, ProxyViewModel::HTTPS},
        {"password without login", 0, "proxy.local", "8080", "", "secret", false, ProxyViewModel::SOCKS5},
        {"login and password", 2, "proxy.local", "1080", "me", "secret", true, ProxyViewModel::SOCKS4},
        {"port above the range", 0, "proxy.local", "70000", "", "", false, ProxyViewModel::SOCKS5},
        {"no host", 1, "", "3128", "", "", false, ProxyViewModel::HTTPS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProxyViewModel proxy({ProxyViewModel::SOCKS5, ProxyViewModel::HTTPS, ProxyViewModel::SOCKS4});
        auto* form = proxy.setupProxyViewModel();
        form->proxyTypeList()->setIndex(c.typeIndex);
        form->setHost(c.host);
        form->setPort(c.port);
        form->setLogin(c.login);
        form->setPassword(c.password);
        // Created after the form was filled, so only signals from setup() count, not those of the
        // edits.
        QSignalSpy changed(&proxy, &ProxyViewModel::proxyChanged);
        proxy.setup();
        // Only a lower bound: how often setup() signals is left open.
        EXPECT_GE(changed.count(), 1);
        EXPECT_EQ(proxy.proxyDefined(), c.defined);
        EXPECT_EQ(proxy.isEnabled(), c.defined);
        // Type and host are taken over even when the form is incomplete; only the defined and
        // enabled states turn false.
        EXPECT_EQ(proxy.proxyType(), c.type);
        EXPECT_EQ(proxy.host(), c.host);
    }
}

TEST(ProxyViewModel, EnablingWithoutHostSignalsButStaysOff) {
    ProxyViewModel proxy({ProxyViewModel::HTTPS});
    QSignalSpy enabled(&proxy, &ProxyViewModel::proxyEnabledChanged);
    QSignalSpy changed(&proxy, &ProxyViewModel::proxyChanged);
    proxy.setEnabled(true);
    // The request is signalled although the resulting state is still off, so a listener has to
    // read isEnabled() again instead of assuming true.
    EXPECT_EQ(enabled.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(proxy.isEnabled());
}

TEST(ProxyViewModel, ResetSetupFillsTheFormFromTheConfiguration) {
    ProxyViewModel proxy({ProxyViewModel::HTTPS, ProxyViewModel::SOCKS5});
    velmora::http::HttpProxySettings settings;
    settings.type = velmora::http::ProxyType::Socks5;
    settings.host = "socks.local";
    settings.port = "1080";
    settings.user = "me";
    settings.password = "pw";
    proxy.setProxySettings(settings);
    auto* form = proxy.setupProxyViewModel();
    // SOCKS5 is the second type offered, hence index 1.
    EXPECT_EQ(form->proxyTypeList()->index(), 1);
    EXPECT_EQ(form->host(), QStringLiteral("socks.local"));
    EXPECT_EQ(form->port(), QStringLiteral("1080"));
    EXPECT_EQ(form->login(), QStringLiteral("me"));
    // A type that is not offered leaves the form without a selection.
    settings.type = velmora::http::ProxyType::Socks4;
    // The form pointer obtained earlier is used again: setting a new configuration updates the
    // existing form without another setupProxyViewModel() call.
    proxy.setProxySettings(settings);
    EXPECT_EQ(form->proxyTypeList()->index(), -1);
}

TEST(ProxyViewModel, TheApplicationProxyFollowsTheConfiguration) {
    // The application proxy is shared by the whole process, so the test first puts it in a known
    // state; a null model means no proxy.
    ProxyViewModel::setApplicationProxy(nullptr);
    EXPECT_EQ(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);

    auto proxy = QSharedPointer<ProxyViewModel>::create(QList<ProxyViewModel::ProxyType>{ProxyViewModel::SOCKS4});
    velmora::http::HttpProxySettings settings;
    settings.type = velmora::http::ProxyType::Socks4;
    settings.host = "socks4.local";
    settings.port = "https";
    proxy->setProxySettings(settings);
    ProxyViewModel::setApplicationProxy(proxy);
    // A SOCKS4 proxy goes to Qt as an HTTP proxy; a port that is no number is 0.
    EXPECT_EQ(QNetworkProxy::applicationProxy().type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(QNetworkProxy::applicationProxy().hostName(), QStringLiteral("socks4.local"));
    EXPECT_EQ(QNetworkProxy::applicationProxy().port(), 0);
    // Clears the process-wide proxy again, so that later tests do not run with socks4.local set.
    ProxyViewModel::setApplicationProxy(nullptr);
}

}  // namespace
