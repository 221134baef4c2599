// The product's addresses.
#include "app/ApplicationLinks.h"

#include "feedback/UrlParams.h"
#include "imagecompressor/Config.h"

namespace ZeltoImageCompressor {

namespace {

// "https://<host><path>", or empty when the host is not configured.
QString onHost(const char* host, const char* path) {
    // Nothing is put between host and path, so the path has to bring its own leading slash and the
    // host must come without a scheme.
    const QString name = QString::fromUtf8(host);
    return name.isEmpty() ? QString() : QStringLiteral("https://") + name + QString::fromUtf8(path);
}

// The appcast, messages, news, crash settings and advertisement share this host, so leaving it
// empty switches off all five.
QString download(const char* path) { return onHost(ZELTO_IMAGECOMPRESSOR_DOWNLOAD_HOST, path); }

}  // namespace

QString ApplicationLinks::downloadXmlUrl() {
    // Built on the first call and kept for the rest of the run, which works because the host is
    // fixed at build time.
    static const QString url = download("/app/appcast/imagecompressor.xml");
    return url;
}

QString ApplicationLinks::webHelpUrl() {
    static const QString url = onHost(ZELTO_IMAGECOMPRESSOR_WEB_HOST, "/help");
    // The locale is added on each call and is not part of the cached address. An empty address is
    // returned as it is, so it still reads as switched off.
    return url.isEmpty() ? url : Feedback::UrlParams::addParams(url, Feedback::UrlParams::LocaleOption);
}

QString ApplicationLinks::webMessagesUrl() {
    static const QString url = download("/app/messages/imagecompressor.xml");
    return url;
}

QString ApplicationLinks::webNewsUrl() {
    static const QString url = download("/app/news/imagecompressor.json");
    return url;
}

QString ApplicationLinks::crashServerUrl() {
    // Host, project and key are all needed; one missing gives an empty address. Project "7" and
    // key "abc" give a path of "/api/7/security/?sentry_key=abc".
    static const QString url = [] {
        const QString project = QString::fromUtf8(ZELTO_IMAGECOMPRESSOR_CRASH_PROJECT);
        const QString key = QString::fromUtf8(ZELTO_IMAGECOMPRESSOR_CRASH_KEY);
        const QString base = onHost(ZELTO_IMAGECOMPRESSOR_CRASH_HOST, "/api/");
        if (base.isEmpty() || project.isEmpty() || key.isEmpty()) return QString();
        return base + project + QStringLiteral("/security/?sentry_key=") + key;
    }();
    return url;
}

QString ApplicationLinks::crashSettingsUrl() {
    static const QString url = download("/app/settings/zeltoimagecompressor.crash.json");
    return url;
}

QString ApplicationLinks::webVideoTutorial() { return webHelpUrl(); }

QString ApplicationLinks::webAdvertisementUrl() {
    static const QString url = download("/app/advertisement/imagecompressor.xml");
    return url;
}

}  // namespace ZeltoImageCompressor
