// Brings the advertisements of the advertisement front to the main window: keeps the last valid
// one, hands its banner to the image provider QML reads as "bannerProvider", tells QML to show
// the advertisement bar, opens the advertised link on a click and reports shows and clicks.
//
// The feed's text reaches QML as rich text: it is HTML-escaped and the link attribute is quoted.
// Only http and https links are shown as links or opened.
#pragma once

#include "feedback/Advertisement.h"

#include <QObject>
#include <QString>

#include <memory>

class QQuickImageProvider;
namespace Base::Qml {
class ImageProvider;
}

namespace AppUtils::Qml {

class AdReceiver : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool advertisementEnabled READ isAdvertisementEnabled WRITE setAdvertisementEnabled NOTIFY
                   advertisementEnabledChanged)
public:
    explicit AdReceiver(QObject* parent = nullptr);
    ~AdReceiver() override;

    bool isAdvertisementEnabled() const { return advertisementEnabled_; }
    void setAdvertisementEnabled(bool enabled);
    // The provider stays owned by the receiver.
    QQuickImageProvider* bannerProvider() const;
    Feedback::Ad advertisement() const { return advertisement_; }

    Q_INVOKABLE void showAdvertisement() const;

    // Whether a link of the feed may be opened: http and https only.
    static bool isOpenableLink(const QString& link);

signals:
    void advertisementEnabledChanged();
    void advertisementReceived(QString url, QString text, QString banner);

protected slots:
    virtual void onAdvertisementReceived(const Feedback::Ad& ad);

private:
    std::shared_ptr<Base::Qml::ImageProvider> bannerProvider_;
    Feedback::Ad advertisement_;
    bool advertisementEnabled_ = false;
};

}  // namespace AppUtils::Qml
