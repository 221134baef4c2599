/*
 * Builds the web and mail addresses shared by the applications from host names and account names
 * fixed in the build settings. Small helpers join scheme, host and path, or a prefix and a
 * setting, and yield an empty string when the setting is empty, so callers must be ready for an
 * empty address. Most methods keep the bare address in a function-local static, made on the first
 * call, and some pass it through withParams before returning it.
 */
#include "zeltobase/ApplicationLinks.h"

#include "base/MetaTypeInit.h"
#include "base/QmlMetaTypeInit.h"
#include "feedback/Message.h"
#include "feedback/UrlParams.h"
#include "gui/MetaTypeInit.h"
#include "mvvm/MetaTypeInit.h"
#include "zeltobase/Config.h"
#include "zeltobase/MetaTypeInit.h"

namespace Zelto {

namespace {

// Nothing reads these objects; they exist for their constructors, which run in this order while
// the file's static objects are initialized.
const Base::MetaTypeInit baseMetaTypeInit;
const Gui::MetaTypeInit guiMetaTypeInit;
const Base::Qml::MetaTypeInit baseQmlMetaTypeInit;
const Gui::Qml::MetaTypeInit guiQmlMetaTypeInit;
const Mvvm::Qml::MetaTypeInit mvvmQmlMetaTypeInit;
const Feedback::MetaTypeInit feedbackMetaTypeInit;
const Zelto::MetaTypeInit zeltoMetaTypeInit;

// An address on a host of the build settings; empty when the build leaves that setting empty.
QString on(const char* scheme, const char* host, const QString& path) {
    const QString name = QString::fromLatin1(host);
    if (name.isEmpty()) return {};
    return QString::fromLatin1(scheme) + QStringLiteral("://") + name + path;
}

QString web(const char* path) { return on("https", ZELTO_WEB_HOST, QString::fromLatin1(path)); }

// A text of the build settings after a fixed prefix; empty when the setting is empty.
QString after(const QString& prefix, const char* setting) {
    const QString value = QString::fromLatin1(setting);
    return value.isEmpty() ? QString() : prefix + value;
}

// The product's parameters on a page of the maker; an empty address stays empty.
QString withParams(const QString& url) {
    // Callers keep only the bare address static and call this outside the initializer; moved
    // inside, the parameters of the first call would be frozen for the whole run.
    return url.isEmpty() ? url : Feedback::UrlParams::addParams(url, Feedback::UrlParams::LocaleOption);
}

const QString minimumSystemPath =
    QStringLiteral("/faq/faq-what-are-the-system-requirements-for-windows-and-macos");

}  // namespace

// Unlike the addresses below, this one is built during static initialization, so static
// initializers in other source files can't rely on it being filled yet.
const QString ApplicationLinks::webNewsSubscribeUrl = on("http", ZELTO_SERVICES_HOST, QStringLiteral("/massmail/subscribe/"));

// Feedback::Links is a virtual base, from which a static_cast down is not allowed. The
// dynamic_cast also gives null when no table is installed, so the result has to be checked.
ApplicationLinks* ApplicationLinks::instance() { return dynamic_cast<ApplicationLinks*>(Feedback::Links::instance()); }

QString ApplicationLinks::mailSupport() {
    static const QString url = after(QStringLiteral("mailto:"), ZELTO_SUPPORT_MAIL);
    return url;
}

QString ApplicationLinks::webSupportUrl() {
    // This address already has a query and a fragment when the parameters are added, unlike the
    // others given to withParams. It is the one to try after a change to how they are added.
    static const QString url = web("/help?reason=support#feedback");
    return withParams(url);
}

QString ApplicationLinks::webUrl() {
    static const QString url = web("");
    return withParams(url);
}

// The same address as webUrl, but without the parameters.
QString ApplicationLinks::webCopyrightUrl() {
    static const QString url = web("");
    return url;
}

QString ApplicationLinks::webThanksUrl() {
    static const QString url = web("/thanks-for-installing");
    return withParams(url);
}

QString ApplicationLinks::webFeedbackUrl() {
    static const QString url = on("https", ZELTO_FEEDBACK_HOST, QString());
    return withParams(url);
}

QString ApplicationLinks::webTwitterUrl() {
    static const QString url = after(QStringLiteral("https://x.com/"), ZELTO_SOCIAL_NAME);
    return url;
}

QString ApplicationLinks::webRedditUrl() {
    // The closing slash depends on the setting too. Added unconditionally, it would turn an unset
    // name into "/", which no longer counts as empty. With the name "abc" the result ends in
    // "/r/abc/".
    static const QString url = after(QStringLiteral("https://www.reddit.com/r/"), ZELTO_SOCIAL_NAME) +
                               (QString::fromLatin1(ZELTO_SOCIAL_NAME).isEmpty() ? QString() : QStringLiteral("/"));
    return url;
}

QString ApplicationLinks::webTrustPilotUrl() {
    static const QString url = after(QStringLiteral("https://www.trustpilot.com/review/"), ZELTO_MAKER_DOMAIN);
    return url;
}

QString ApplicationLinks::webPrivacyUrl() {
    static const QString url = web("/privacy");
    return withParams(url);
}

QString ApplicationLinks::socialUrl() {
    static const QString url = web("/");
    return url;
}

QString ApplicationLinks::socialReferrerUrl() { return socialUrl(); }

// Returns a fixed account name, not an address, and doesn't depend on the build settings.
QString ApplicationLinks::socialViaUrl() {
    static const QString via = QStringLiteral("zeltohub");
    return via;
}

QString ApplicationLinks::icudtlMissingArticleUrl() {
    static const QString url = web("/troubleshooting/troubleshooting-icudtl-file-missing");
    return withParams(url);
}

QString ApplicationLinks::autoUpdateIssueArticleUrl() {
    static const QString url = web("/troubleshooting/troubleshooting-howto-fix-the-application-update-issues");
    return withParams(url);
}

QString ApplicationLinks::minimumSystemVersionIssueArticleUrl() {
    // The same article as in systemRequirementsArticleUrl, but over http and with the parameters
    // added.
    static const QString url = on("http", ZELTO_MAKER_DOMAIN, minimumSystemPath);
    return withParams(url);
}

QString ApplicationLinks::webDonate() {
    // The button's id is appended to the prefix, so "hosted_button_id=" has to remain the last
    // parameter in it.
    static const QString url =
        after(QStringLiteral("https://www.paypal.com/cgi-bin/webscr?cmd=_s-xclick&hosted_button_id="), ZELTO_DONATE_BUTTON);
    return url;
}

QString ApplicationLinks::systemRequirementsArticleUrl() {
    static const QString url = on("https", ZELTO_MAKER_DOMAIN, minimumSystemPath);
    return url;
}

}  // namespace Zelto
