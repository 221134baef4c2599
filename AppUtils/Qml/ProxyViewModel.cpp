/*
 * Keeps one proxy configuration and a separate edit form, and moves values between the two.
 * setProxySettings replaces the configuration, signals the change and refills the form; setup goes
 * the other way, building settings from the form and passing them through setProxySettings. The
 * stored port stays raw text, and readers get it through port(), which blanks anything that is not
 * a usable number. setApplicationProxy reads the same getters to build Qt's process-wide proxy.
 */
#include "AppUtils/Qml/ProxyViewModel.h"

#include "gui/ComboBoxItemData.h"
#include "gui/ListModelWithIndex.h"

#include <QNetworkProxy>

namespace AppUtils::Qml {

namespace {

// The port as a number up to 65535 (a leading sign accepted, as the text reader does); empty when
// it is no such number.
std::optional<quint16> portNumber(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    // The range check comes before the cast, because narrowing 65536 to quint16 would quietly give
    // 0.
    if (!ok || value < 0 || value > 65535)
        return std::nullopt;
    return static_cast<quint16>(value);
}

QString typeLabel(ProxyViewModel::ProxyType type) {
    switch (type) {
    case ProxyViewModel::HTTPS:
        return QStringLiteral("https");
    case ProxyViewModel::SOCKS4:
        return QStringLiteral("socks4");
    case ProxyViewModel::SOCKS5:
        return QStringLiteral("socks5");
    // AutoDetect lands here and gets an empty label.
    default:
        return QString();
    }
}

velmora::http::HttpProxySettings defaults(bool enabled) {
    velmora::http::HttpProxySettings settings;
    settings.enabled = enabled;
    return settings;
}

}  // namespace

// The form starts with empty fields and the first offered type; it takes values from the
// configuration at the next resetSetup.
ProxyViewModel::ProxyViewModel(const QList<ProxyType>& types)
    : types_(types), settings_(defaults(false)), setup_(std::make_unique<SetupProxyViewModel>(types)) {}

ProxyViewModel::~ProxyViewModel() = default;

QString ProxyViewModel::host() const { return QString::fromStdString(settings_.host); }
QString ProxyViewModel::login() const { return QString::fromStdString(settings_.user); }
QString ProxyViewModel::password() const { return QString::fromStdString(settings_.password); }

QString ProxyViewModel::port() const {
    const QString text = QString::fromStdString(settings_.port);
    // Text such as "99999" or "abc" stays in settings_ but reads as empty here, so proxyDefined
    // turns false and the form shows a blank port.
    return portNumber(text) ? text : QString();
}

ProxyViewModel::ProxyType ProxyViewModel::proxyType() const {
    switch (settings_.type) {
    case velmora::http::ProxyType::Http:
        return HTTPS;
    case velmora::http::ProxyType::Socks4:
        return SOCKS4;
    case velmora::http::ProxyType::Socks5:
        return SOCKS5;
    }
    // Reached when the stored type is none of the three cases above.
    return AutoDetect;
}

// The stored flag alone is not enough: with an empty host the proxy reads as disabled even when
// settings_.enabled is true.
bool ProxyViewModel::isEnabled() const { return settings_.enabled && !settings_.host.empty(); }

bool ProxyViewModel::proxyDefined() const {
    // Login and password must be both given or both empty; a login without a password leaves the
    // proxy incomplete.
    return !settings_.host.empty() && !port().isEmpty() && settings_.user.empty() == settings_.password.empty();
}

void ProxyViewModel::setEnabled(bool enabled) {
    if (enabled == isEnabled())
        return;
    settings_.enabled = enabled;
    emit proxyEnabledChanged();
    emit proxyChanged();
}

void ProxyViewModel::setProxySettings(const velmora::http::HttpProxySettings& settings) {
    // The enabled flag is compared on its own as well, so settings that differ in nothing but the
    // switch still go through.
    if (settings_.equal(settings) && settings_.enabled == settings.enabled)
        return;
    settings_ = settings;
    emit proxyChanged();
    emit proxyEnabledChanged();
    emit proxyDefinedChanged();
    // Comes last so that the form is refilled from the new settings_; unapplied edits in the form
    // are overwritten.
    resetSetup();
}

void ProxyViewModel::resetSetup() {
    // indexOf gives -1 when the configured type is not among the offered ones.
    setup_->proxyTypeList()->setIndex(static_cast<int>(types_.indexOf(proxyType())));
    setup_->setHost(host());
    setup_->setPort(port());
    setup_->setLogin(login());
    setup_->setPassword(password());
}

void ProxyViewModel::setup() {
    velmora::http::HttpProxySettings settings;
    const QVariant selected = setup_->proxyTypeList()->value();
    const int type = selected.value<Gui::ComboBoxItemData>().userData.toInt();
    // Any choice other than SOCKS5 or SOCKS4 is stored as Http.
    settings.type = type == SOCKS5   ? velmora::http::ProxyType::Socks5
                    : type == SOCKS4 ? velmora::http::ProxyType::Socks4
                                     : velmora::http::ProxyType::Http;
    settings.host = setup_->host().toStdString();
    settings.port = setup_->port().toStdString();
    settings.user = setup_->login().toStdString();
    settings.password = setup_->password().toStdString();
    settings.enabled = true;
    setProxySettings(settings);
    // Host "h" with port "99999" is enabled by the line above but not defined, so the flag is
    // switched off here and the change is signalled again.
    if (isEnabled() != proxyDefined()) {
        settings_.enabled = proxyDefined();
        emit proxyEnabledChanged();
        emit proxyChanged();
    }
}

void ProxyViewModel::resetProxyValues() { setProxySettings(defaults(true)); }

void ProxyViewModel::setApplicationProxy(const QSharedPointer<ProxyViewModel>& viewModel) {
    if (!viewModel) {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        return;
    }
    const QNetworkProxy::ProxyType kind =
        viewModel->proxyType() == SOCKS5 ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy;
    // A port that reads as empty is handed to Qt as 0.
    const quint16 port = portNumber(viewModel->port()).value_or(0);
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(kind, viewModel->host(), port, viewModel->login(), viewModel->password()));
}

SetupProxyViewModel::SetupProxyViewModel(const QList<ProxyViewModel::ProxyType>& types) : types_(types) {
    QVariantList entries;
    for (ProxyViewModel::ProxyType type : types) {
        Gui::ComboBoxItemData entry;
        entry.label = typeLabel(type);
        // setup reads this number back from the selected entry to find the type, so it must remain
        // the enum value.
        entry.userData = static_cast<int>(type);
        entries.append(QVariant::fromValue(entry));
    }
    typeList_ = std::make_unique<Gui::ListModelWithIndex>(entries);
    typeList_->setIndex(0);
}

SetupProxyViewModel::~SetupProxyViewModel() = default;

void SetupProxyViewModel::setHost(const QString& host) {
    if (host_ == host)
        return;
    host_ = host;
    emit hostChanged();
}

void SetupProxyViewModel::setPort(const QString& port) {
    if (port_ == port)
        return;
    port_ = port;
    emit portChanged();
}

void SetupProxyViewModel::setLogin(const QString& login) {
    if (login_ == login)
        return;
    login_ = login;
    emit loginChanged();
}

void SetupProxyViewModel::setPassword(const QString& password) {
    if (password_ == password)
        return;
    password_ = password;
    emit passwordChanged();
}

}  // namespace AppUtils::Qml
