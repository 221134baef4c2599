// The advertisement front: reads the advertisement feed once per run, decides when an
// advertisement may be shown (run count, time since the last one, whether the banner area is
// visible), downloads and caches the banner pictures and hands each advertisement over as an Ad.
// One process-wide instance, made by the application at start-up (initialize) and deleted when
// the application object goes away; the feed thread and the banner downloads end before it does.
#pragma once

#include "base/SafeSingleton.h"

#include <boost/shared_ptr.hpp>

#include <QMap>
#include <QMetaType>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <memory>

namespace velmora::http {
class HttpApplicationContext;
}

namespace velmora::advertisement {
class provider;
}

namespace Feedback {

struct Ad {
    bool valid = false;
    QString id;
    QString url;
    QString text;
    QPixmap banner;  // null when the banner could not be decoded
};

class Advertisement : public Base::SafeSingletonWithArgs<Advertisement> {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY adEnabledChanged)
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible NOTIFY visibleChanged)
public:
    // Fewer runs than these show nothing: while the banner is visible, and while it is hidden.
    static constexpr int minimumRuns = 3;
    static constexpr int minimumRunsHidden = 10;
    // Seconds that must have passed since the last advertisement.
    static constexpr int intervalSeconds = 30;
    static constexpr int intervalSecondsHidden = 180;
    // A banner download stops at this many bytes of decoded body, like the feeds; a banner cut
    // there is a failed download.
    static constexpr std::uint64_t bannerMaxBytes = 4 * 1024 * 1024;

    // Starts reading the feed; an empty feed URL leaves the service idle. The context is copied.
    Advertisement(const velmora::http::HttpApplicationContext& context, const QString& feedAppName,
                  const QString& version, const QString& feedUrl);
    ~Advertisement() override;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);

    // An advertisement of the place, when the rate limits allow one now.
    Q_INVOKABLE void retreive(const QString& context = QString());
    // An advertisement of the place now; emitted only while enabled.
    Q_INVOKABLE void retreiveIgnoringRestrictions(const QString& context = QString());

signals:
    void adEnabledChanged();
    void visibleChanged();
    void initialized();
    void retreived(Feedback::Ad ad);

protected slots:
    void internalRetreived();

private:
    struct Impl;
    void processAdvertisment(int state, const boost::shared_ptr<velmora::advertisement::provider>& provider);

    std::unique_ptr<Impl> impl_;
    bool enabled_ = true;
    bool visible_ = true;
};

}  // namespace Feedback

Q_DECLARE_METATYPE(Feedback::Ad)
