/*
 * Turns advertisements from the Feedback::Advertisement singleton into an escaped text, a link and
 * a banner id, and emits them for the view. The last valid one is stored, and a click acts on that
 * copy, not on anything QML passes back. The link is therefore checked twice: when the text is
 * built and before it is opened.
 */
#include "AppUtils/Qml/AdReceiver.h"

#include "AppUtils/Qml/Analytics.h"
#include "base/ImageProvider.h"
#include "feedback/Analytics.h"
#include "feedback/UrlParams.h"

#include <QUrl>

namespace AppUtils::Qml {

AdReceiver::AdReceiver(QObject* parent)
    : QObject(parent), bannerProvider_(std::make_shared<Base::Qml::ImageProvider>(Qt::IgnoreAspectRatio)) {
    qRegisterMetaType<AppUtils::Qml::AdReceiver*>("AppUtils::Qml::AdReceiver *");
    if (Feedback::Advertisement* front = Feedback::Advertisement::instance())
        connect(front, &Feedback::Advertisement::retreived, this, &AdReceiver::onAdvertisementReceived);
}

AdReceiver::~AdReceiver() = default;

QQuickImageProvider* AdReceiver::bannerProvider() const { return bannerProvider_.get(); }

bool AdReceiver::isOpenableLink(const QString& link) {
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A relative path has neither scheme nor host and a mailto link has no host, so both are
    // refused.
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void AdReceiver::setAdvertisementEnabled(bool enabled) {
    if (enabled == advertisementEnabled_)
        return;
    advertisementEnabled_ = enabled;
    emit advertisementEnabledChanged();
    if (Feedback::Advertisement* front = Feedback::Advertisement::instance())
        front->setVisible(enabled);
}

void AdReceiver::onAdvertisementReceived(const Feedback::Ad& ad) {
    if (!ad.valid)
        return;
    advertisement_ = ad;
    // The feed's text and link are data, never markup.
    const bool openable = isOpenableLink(ad.url);
    const QString link = openable ? ad.url : QString();
    // The two-argument arg() fills both places in one pass, so a "%2" inside the URL, as in "%20",
    // is not taken for a place marker.
    const QString text = openable ? QStringLiteral("<a href=\"%1\">%2</a>").arg(ad.url.toHtmlEscaped(), ad.text.toHtmlEscaped())
                                  : ad.text.toHtmlEscaped();
    if (ad.banner.isNull()) {
        emit advertisementReceived(link, text, QString());
    } else {
        // The pixmap goes to the provider before the signal, because a handler may request the
        // image by this id at once.
        bannerProvider_->updatePixmap(ad.id, ad.banner);
        emit advertisementReceived(link, text, ad.id);
    }
    Feedback::Analytics::addEvent<Analytics::Advertisement::Show>(ad.id, {}, {}, true);
}

void AdReceiver::showAdvertisement() const {
    if (!advertisement_.valid || !isOpenableLink(advertisement_.url))
        return;
    Feedback::UrlParams::openWebLink(advertisement_.url, Feedback::UrlParams::LocaleOption);
    Feedback::Analytics::addEvent<Analytics::Advertisement::Click>(advertisement_.id, {}, {}, true);
}

}  // namespace AppUtils::Qml
