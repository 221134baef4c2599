// A proxy configuration (type, host, port, login, password, enabled) for a settings page, with
// its edit form: the form is filled from the configuration (resetSetup) and applied back (setup);
// an applied proxy is enabled exactly when it is complete. Nothing is stored in the settings.
#pragma once

#include "velmora/http/HttpConnectionSettings.h"

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <memory>

namespace Gui {
class ListModelWithIndex;
}

namespace AppUtils::Qml {

class SetupProxyViewModel;

class ProxyViewModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("gui/ListModelWithIndex.h")
    Q_PROPERTY(AppUtils::Qml::SetupProxyViewModel* setupProxyViewModel READ setupProxyViewModel CONSTANT)
    Q_PROPERTY(bool proxyDefined READ proxyDefined NOTIFY proxyDefinedChanged)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY proxyEnabledChanged)
    Q_PROPERTY(ProxyType proxyType READ proxyType NOTIFY proxyChanged)
    Q_PROPERTY(QString host READ host NOTIFY proxyChanged)
    Q_PROPERTY(QString port READ port NOTIFY proxyChanged)
    Q_PROPERTY(QString login READ login NOTIFY proxyChanged)
    Q_PROPERTY(QString password READ password NOTIFY proxyChanged)
public:
    enum ProxyType { AutoDetect = -1, HTTPS = 0, SOCKS4 = 1, SOCKS5 = 2 };
    Q_ENUM(ProxyType)

    explicit ProxyViewModel(const QList<ProxyType>& types);
    ~ProxyViewModel() override;

    SetupProxyViewModel* setupProxyViewModel() const { return setup_.get(); }
    bool proxyDefined() const;
    bool isEnabled() const;
    void setEnabled(bool enabled);
    ProxyType proxyType() const;
    QString host() const;
    // The port text when it reads as a number up to 65535, else empty.
    QString port() const;
    QString login() const;
    QString password() const;

    velmora::http::HttpProxySettings proxySettings() const { return settings_; }
    void setProxySettings(const velmora::http::HttpProxySettings& settings);

    // Hands the configuration to Qt as the application-wide proxy; no configuration means none.
    static void setApplicationProxy(const QSharedPointer<ProxyViewModel>& viewModel);

    Q_INVOKABLE void setup();
    Q_INVOKABLE void resetSetup();
    Q_INVOKABLE void resetProxyValues();

signals:
    void proxyDefinedChanged();
    void proxyEnabledChanged();
    void proxyChanged();

private:
    QList<ProxyType> types_;
    velmora::http::HttpProxySettings settings_;
    std::unique_ptr<SetupProxyViewModel> setup_;
};

class SetupProxyViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(Gui::ListModelWithIndex* proxyTypeList READ proxyTypeList CONSTANT)
    Q_PROPERTY(QString host READ host WRITE setHost NOTIFY hostChanged)
    Q_PROPERTY(QString port READ port WRITE setPort NOTIFY portChanged)
    Q_PROPERTY(QString login READ login WRITE setLogin NOTIFY loginChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
public:
    explicit SetupProxyViewModel(const QList<ProxyViewModel::ProxyType>& types);
    ~SetupProxyViewModel() override;

    Gui::ListModelWithIndex* proxyTypeList() const { return typeList_.get(); }
    QString host() const { return host_; }
    void setHost(const QString& host);
    QString port() const { return port_; }
    void setPort(const QString& port);
    QString login() const { return login_; }
    void setLogin(const QString& login);
    QString password() const { return password_; }
    void setPassword(const QString& password);

signals:
    void hostChanged();
    void portChanged();
    void loginChanged();
    void passwordChanged();

private:
    QList<ProxyViewModel::ProxyType> types_;
    std::unique_ptr<Gui::ListModelWithIndex> typeList_;
    QString host_;
    QString port_;
    QString login_;
    QString password_;
};

}  // namespace AppUtils::Qml
