/*
 * Turns entries of the feed into advertisements ready to show. The constructor starts the feed
 * request, whose result arrives in processAdvertisment; until a usable one has come, asking for an
 * advertisement ends without a signal. retreive applies the limits and passes on to
 * retreiveIgnoringRestrictions, which answers from the banner cache or starts getAd on a pool
 * thread. internalRetreived then decodes the picture, caches it and emits the result. The
 * destructor ends the feed and waits for the downloads still running.
 */
#include "feedback/Advertisement.h"

#include "base/Dispatch.h"
#include "base/Platform.h"
#include "feedback/Clock.h"
#include "feedback/RunLogger.h"
#include "feedback/UrlParams.h"
#include "velmora/advertisement/provider.h"
#include "velmora/async/stop_token.h"
#include "velmora/http/HttpApplicationContext.h"
#include "velmora/http/HttpRequest.h"

#include <QFutureWatcher>
#include <QImage>
#include <QLocale>
#include <QSharedPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <vector>

namespace Feedback {

namespace {

// Not "instance": that is the singleton accessor inside the front.
using AdInstance = velmora::advertisement::instance;
using velmora::advertisement::provider;

// One banner download, handed from the pool thread to the front.
struct InternalAd {
    // Set only once the body is stored, so an early return or a caught exception in getAd leaves
    // it false and internalRetreived drops the advertisement.
    bool ok = false;
    boost::shared_ptr<AdInstance> ad;
    // Shared, so copying the result out of the future does not copy the picture's bytes.
    QSharedPointer<std::vector<unsigned char>> bytes;
};

// Runs on a pool thread with its own copies of what it needs; a stop cancels the download.
InternalAd getAd(const velmora::http::HttpApplicationContext& context, const boost::shared_ptr<AdInstance>& ad,
                 const velmora::stop_token& stop) {
    InternalAd result;
    result.ad = ad;
    try {
        const std::string url = ad->banner_url();
        if (url.empty()) return result;
        // Banners come only from the web: a local address ("file:///dev/zero") is never read.
        if (!UrlParams::isWebAddress(QString::fromStdString(url))) return result;
        velmora::http::HttpDownloaderHelper download(context);
        download.stopToken(stop);
        // However it is encoded, a banner is never unpacked beyond the bound in memory.
        download.maxContentSize(Advertisement::bannerMaxBytes);
        // A banner cut short, or cut at the bound, is a failed download, never a picture.
        if (!download.DownloadPage(url, false)) return result;
        const std::string body = std::move(download).GetResponse().content;
        result.bytes = QSharedPointer<std::vector<unsigned char>>::create(body.begin(), body.end());
        result.ok = true;
    } catch (const std::exception&) {
    }
    return result;
}

Ad makeAd(const AdInstance& ad, const QPixmap& banner) {
    Ad result;
    result.valid = true;
    result.id = QString::fromStdString(ad.id());
    result.url = QString::fromStdString(ad.url());
    const std::wstring text = ad.text();
    result.text = QString::fromStdWString(text);
    result.banner = banner;
    return result;
}

}  // namespace

struct Advertisement::Impl {
    explicit Impl(const velmora::http::HttpApplicationContext& context) : context(context) {}

    velmora::http::HttpApplicationContext context;
    boost::shared_ptr<provider> ads;
    std::unique_ptr<provider::fetch> feed;
    // Keyed by banner URL. A body that could not be decoded is kept as a null pixmap, so its
    // address is not downloaded again; a failed download is not entered and may be retried.
    QMap<QString, QPixmap> banners;
    QDateTime lastFetch;
    // Stops the banner downloads when the front goes away.
    velmora::stop_source stop;
};

Advertisement::Advertisement(const velmora::http::HttpApplicationContext& context, const QString& feedAppName,
                             const QString& version, const QString& feedUrl)
    : impl_(std::make_unique<Impl>(context)) {
    qRegisterMetaType<Feedback::Ad>("Feedback::Ad");
    if (feedUrl.isEmpty()) return;
    // A name such as en_US gives language en and region US. A name without an underscore, such as
    // C, leaves the region empty, because value(1) past the end yields an empty string.
    const QStringList locale = QLocale::system().name().split(u'_');
    provider::audience who;
    who.appName = feedAppName.toStdString();
    who.platform = Base::Platform::buildPlatform().toStdString();
    who.version = version.toStdString();
    who.language = locale.value(0).toStdString();
    who.region = locale.value(1).toStdString();
    auto ready = Base::Dispatch::executableInContextThread(this, Base::Dispatch::bind(&Advertisement::processAdvertisment, this));
    impl_->feed = provider::get_async(impl_->context, feedUrl.toStdString(), who,
                                      [ready](provider::State state, boost::shared_ptr<provider> result) {
                                          ready(static_cast<int>(state), std::move(result));
                                      });
}

Advertisement::~Advertisement() {
    // The feed thread and every banner download end here, while what they use still exists.
    impl_->feed.reset();
    // Comes before the waiting below, so that downloads under way are told to cancel first and the
    // loop need not sit out full transfers.
    impl_->stop.request_stop(velmora::stop_source::clock::duration::zero());
    // Every watcher child is a banner download.
    for (auto* watcher : findChildren<QFutureWatcherBase*>())
        static_cast<QFutureWatcher<InternalAd>*>(watcher)->waitForFinished();
}

void Advertisement::processAdvertisment(int state, const boost::shared_ptr<provider>& ads) {
    if (state != provider::Ready || !ads) return;
    impl_->ads = ads;
    emit initialized();
}

void Advertisement::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    emit adEnabledChanged();
}

void Advertisement::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    emit visibleChanged();
}

void Advertisement::retreive(const QString& context) {
    const int runs = RunLogger::runCount();
    if (!enabled_ || runs < minimumRuns) return;
    if (!visible_ && runs < minimumRunsHidden) return;
    const int interval = visible_ ? intervalSeconds : intervalSecondsHidden;
    const QDateTime now = currentDateTime();
    // Exactly the interval is still too early: with a visible banner, 30 s after the last attempt
    // is refused and 31 s passes. The time is noted before the attempt, so one that yields nothing
    // uses up the interval too.
    if (impl_->lastFetch.isValid() && impl_->lastFetch.secsTo(now) <= interval) return;
    impl_->lastFetch = now;
    retreiveIgnoringRestrictions(context);
}

void Advertisement::retreiveIgnoringRestrictions(const QString& context) {
    if (!impl_->ads) return;
    const boost::shared_ptr<AdInstance> ad = impl_->ads->advertise(context.toStdString());
    if (!ad) return;
    const QString bannerUrl = QString::fromStdString(ad->banner_url());
    const auto cached = impl_->banners.constFind(bannerUrl);
    if (cached != impl_->banners.constEnd()) {
        if (enabled_) emit retreived(makeAd(*ad, *cached));
        return;
    }
    auto* watcher = new QFutureWatcher<InternalAd>(this);
    // Connected before setFuture, so that the finished signal of a quick download cannot be
    // missed.
    connect(watcher, &QFutureWatcher<InternalAd>::finished, this, &Advertisement::internalRetreived);
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), &getAd, impl_->context, ad, impl_->stop.get_token()));
}

void Advertisement::internalRetreived() {
    auto* watcher = dynamic_cast<QFutureWatcher<InternalAd>*>(sender());  // a banner download
    if (!watcher) return;
    const InternalAd result = watcher->future().result();
    // The slot runs inside the watcher's own signal, so the watcher must outlive this call.
    watcher->deleteLater();
    if (!result.ok || !result.ad) return;
    QPixmap banner;
    if (result.bytes && !result.bytes->empty())
        banner = QPixmap::fromImage(QImage::fromData(result.bytes->data(), static_cast<int>(result.bytes->size())));
    impl_->banners.insert(QString::fromStdString(result.ad->banner_url()), banner);
    // Checked again because the front may have been disabled during the download; the picture
    // stays cached either way.
    if (enabled_) emit retreived(makeAd(*result.ad, banner));
}

}  // namespace Feedback
