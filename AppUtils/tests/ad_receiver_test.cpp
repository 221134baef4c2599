// The advertisement receiver: the text QML shows is escaped and linked only to web addresses, the
// banner reaches the image provider under the advertisement's id, and a click opens the last
// advertisement's link.
#include "AppUtils/Qml/AdReceiver.h"
#include "base/ImageProvider.h"
#include "feedback/UrlParams.h"

#include <QDesktopServices>
#include <QPixmap>
#include <QQuickImageProvider>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Makes the inherited handler callable, so a test can deliver an advertisement without any feed.
class TestReceiver : public AppUtils::Qml::AdReceiver {
public:
    using AdReceiver::AdReceiver;
    void receive(const Feedback::Ad& ad) { onAdvertisementReceived(ad); }
};

// Takes the addresses QDesktopServices would open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // Handlers are set per scheme for the whole process, and QDesktopServices calls the slot by
    // its name, so "open" must match the slot below. The javascript scheme is caught too, so that
    // a script link opened by mistake would appear in urls.
    OpenedUrls() {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("javascript"), this, "open");
    }
    // The registrations are global and would otherwise outlive this object, leaving later tests
    // with a handler that no longer exists.
    ~OpenedUrls() override {
        for (const char* scheme : {"http", "https", "javascript"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// Builds a valid advertisement; without the last argument the banner is a null pixmap.
Feedback::Ad makeAd(const QString& id, const QString& url, const QString& text, const QPixmap& banner = {}) {
    Feedback::Ad ad;
    ad.valid = true;
    ad.id = id;
    ad.url = url;
    ad.text = text;
    ad.banner = banner;
    return ad;
}

// Each case sends one advertisement and checks the three signal arguments: the link, the text for
// QML and the banner's id.
TEST(AdReceiver, FeedTextIsEscapedAndLinkedOnlyToWebAddresses) {
    struct Case {
        const char* name;
        QString url;
        QString text;
        QString expectedUrl;
        QString expectedText;
    };
    // In the first case the "&" of the address becomes "&amp;" inside the href, while the link
    // argument keeps it raw. The last three links are refused: the link argument is then empty and
    // the text arrives without an anchor.
    const QList<Case> cases{
        {"plain", "https://ads.example/x?a=1&b=2", "Try it", "https://ads.example/x?a=1&b=2",
         "<a href=\"https://ads.example/x?a=1&amp;b=2\">Try it</a>"},
        {"markup in the text", "http://ads.example/", "<img src=x onerror=alert(1)> & more", "http://ads.example/",
         "<a href=\"http://ads.example/\">&lt;img src=x onerror=alert(1)&gt; &amp; more</a>"},
        {"quote in the link", "https://ads.example/\" onclick=\"x", "Go", "", "Go"},
        {"script link", "javascript:alert(1)", "Click", "", "Click"},
        {"file link", "file:///etc/passwd", "Open", "", "Open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh receiver and spy for each case keep the count at one and the arguments at index
        // 0.
        TestReceiver receiver;
        QSignalSpy received(&receiver, &AppUtils::Qml::AdReceiver::advertisementReceived);
        receiver.receive(makeAd(QStringLiteral("ad-1"), c.url, c.text));
        ASSERT_EQ(received.count(), 1);
        EXPECT_EQ(received.at(0).at(0).toString(), c.expectedUrl);
        EXPECT_EQ(received.at(0).at(1).toString(), c.expectedText);
        // No banner was given, so the id is empty although the advertisement itself has one,
        // "ad-1".
        EXPECT_EQ(received.at(0).at(2).toString(), QString());
    }
}

TEST(AdReceiver, BannersGoToTheProviderAndInvalidAdvertisementsAreIgnored) {
    TestReceiver receiver;
    // The cast to the concrete provider gives access to containsPixmap.
    auto* provider = static_cast<Base::Qml::ImageProvider*>(receiver.bannerProvider());
    QSignalSpy received(&receiver, &AppUtils::Qml::AdReceiver::advertisementReceived);

    Feedback::Ad invalid = makeAd(QStringLiteral("bad"), QStringLiteral("https://a.example/"), QStringLiteral("x"));
    // Everything else about this advertisement is in order, so the cleared flag alone must stop
    // the signal.
    invalid.valid = false;
    receiver.receive(invalid);
    EXPECT_EQ(received.count(), 0);

    receiver.receive(makeAd(QStringLiteral("no-banner"), QStringLiteral("https://a.example/"), QStringLiteral("x")));
    // An advertisement without a banner is still announced, but nothing is stored under its id.
    EXPECT_FALSE(provider->containsPixmap(QStringLiteral("no-banner")));

    QPixmap banner(8, 4);
    banner.fill(Qt::red);
    receiver.receive(makeAd(QStringLiteral("with-banner"), QStringLiteral("https://b.example/"), QStringLiteral("y"), banner));
    // The two valid advertisements are counted, the invalid one is not; index 1 below is therefore
    // the one with the banner.
    ASSERT_EQ(received.count(), 2);
    EXPECT_EQ(received.at(1).at(2).toString(), QStringLiteral("with-banner"));
    EXPECT_TRUE(provider->containsPixmap(QStringLiteral("with-banner")));
}

// Goes through a click before any advertisement, a click after two of them, and a click after one
// with an unusable link.
TEST(AdReceiver, AClickOpensTheLastAdvertisementsLink) {
    Feedback::UrlParams::initialize(QStringLiteral("imagecompressor"), QStringLiteral("en"), QString());
    OpenedUrls opened;
    TestReceiver receiver;
    receiver.showAdvertisement();
    // With nothing received yet there is no link, and the click opens nothing.
    EXPECT_TRUE(opened.urls.isEmpty());

    receiver.receive(makeAd(QStringLiteral("first"), QStringLiteral("https://first.example/"), QStringLiteral("1")));
    receiver.receive(makeAd(QStringLiteral("second"), QStringLiteral("https://second.example/p"), QStringLiteral("2")));
    receiver.showAdvertisement();
    ASSERT_EQ(opened.urls.size(), 1);
    // Host and path are compared separately, so query parameters on the opened address would not
    // affect the result.
    EXPECT_EQ(opened.urls[0].host(), QStringLiteral("second.example"));
    EXPECT_EQ(opened.urls[0].path(), QStringLiteral("/p"));

    // A link that is no web address is never opened.
    receiver.receive(makeAd(QStringLiteral("third"), QStringLiteral("javascript:alert(1)"), QStringLiteral("3")));
    receiver.showAdvertisement();
    // Still one address: the script link was not opened, and the second advertisement's link was
    // not opened again in its place.
    EXPECT_EQ(opened.urls.size(), 1);
}

TEST(AdReceiver, WritingTheSameEnabledValueDoesNothing) {
    TestReceiver receiver;
    QSignalSpy changed(&receiver, &AppUtils::Qml::AdReceiver::advertisementEnabledChanged);
    // Relies on a new receiver being disabled, so writing false is no change and must not signal.
    receiver.setAdvertisementEnabled(false);
    EXPECT_EQ(changed.count(), 0);
    receiver.setAdvertisementEnabled(true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(receiver.isAdvertisementEnabled());
}

}  // namespace

#include "ad_receiver_test.moc"
