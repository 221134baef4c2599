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

const Base::MetaTypeInit baseMetaTypeInit;
const Gui::MetaTypeInit guiMetaTypeInit;
const Base::Qml::MetaTypeInit baseQmlMetaTypeInit;
const Gui::Qml::MetaTypeInit guiQmlMetaTypeInit;
const Mvvm::Qml::MetaTypeInit mvvmQmlMetaTypeInit;
const Feedback::MetaTypeInit feedbackMetaTypeInit;
const Zelto::MetaTypeInit zeltoMetaTypeInit;

QString web(const char* path) {
    return QStringLiteral("https://%1%2").arg(QStringLiteral(ZELTO_WEB_HOST), QString::fromLatin1(path));
}

QString withParams(const QString& url) { return Feedback::UrlParams::addParams(url, Feedback::UrlParams::LocaleOption); }

const QString minimumSystemPath =
    QStringLiteral("/faq/faq-what-are-the-system-requirements-for-windows-and-macos");

}  // namespace

const QString ApplicationLinks::webNewsSubscribeUrl =
    QStringLiteral("http://%1/massmail/subscribe/").arg(QStringLiteral(ZELTO_SERVICES_HOST));

ApplicationLinks* ApplicationLinks::instance() { return dynamic_cast<ApplicationLinks*>(Feedback::Links::instance()); }

QString ApplicationLinks::mailSupport() {
    static const QString url = QStringLiteral("mailto:") + QStringLiteral(ZELTO_SUPPORT_MAIL);
    return url;
}

QString ApplicationLinks::webSupportUrl() {
    static const QString url = web("/help?reason=support#feedback");
    return withParams(url);
}

QString ApplicationLinks::webUrl() {
    static const QString url = web("");
    return withParams(url);
}

QString ApplicationLinks::webCopyrightUrl() {
    static const QString url = web("");
    return url;
}

QString ApplicationLinks::webThanksUrl() {
    static const QString url = web("/thanks-for-installing");
    return withParams(url);
}

QString ApplicationLinks::webFeedbackUrl() {
    static const QString url = QStringLiteral("https://%1").arg(QStringLiteral(ZELTO_FEEDBACK_HOST));
    return withParams(url);
}

QString ApplicationLinks::webTwitterUrl() {
    static const QString url = QStringLiteral("https://x.com/") + QStringLiteral(ZELTO_SOCIAL_NAME);
    return url;
}

QString ApplicationLinks::webRedditUrl() {
    static const QString url = QStringLiteral("https://www.reddit.com/r/%1/").arg(QStringLiteral(ZELTO_SOCIAL_NAME));
    return url;
}

QString ApplicationLinks::webTrustPilotUrl() {
    static const QString url = QStringLiteral("https://www.trustpilot.com/review/") + QStringLiteral(ZELTO_MAKER_DOMAIN);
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
    static const QString url = QStringLiteral("http://%1%2").arg(QStringLiteral(ZELTO_MAKER_DOMAIN), minimumSystemPath);
    return withParams(url);
}

QString ApplicationLinks::webDonate() {
    static const QString url =
        QStringLiteral("https://www.paypal.com/cgi-bin/webscr?cmd=_s-xclick&hosted_button_id=") +
        QStringLiteral(ZELTO_DONATE_BUTTON);
    return url;
}

QString ApplicationLinks::systemRequirementsArticleUrl() {
    static const QString url = QStringLiteral("https://%1%2").arg(QStringLiteral(ZELTO_MAKER_DOMAIN), minimumSystemPath);
    return url;
}

}  // namespace Zelto
