/*
 * Builds the web links the application opens and reads the identifiers that go with them. The
 * constructor fixes source, affiliate and language; addParams puts them into a link, and
 * openWebLink opens the result after checking its scheme. User and Affiliate read their ids from
 * the settings once per process, so a later change there is not seen until the next start.
 */
#include "feedback/UrlParams.h"

#include "feedback/ABTesting.h"

#include <QDesktopServices>
#include <QLocale>
#include <QUrl>
#include <QRegularExpression>
#include <QSettings>
#include <QUuid>

#include <mutex>

namespace Feedback {

UrlParams::UrlParams(const QString& source, const QString& locale, const QString& affiliate)
    : source_(source), affiliate_(affiliate) {
    // de_DE becomes "de", while pt_BR, zh_CN and zh_TW keep their region, as in "pt-BR". Names
    // under three characters stay whole.
    QString name = locale.isEmpty() ? QLocale::system().name() : locale;
    name.replace(u'_', u'-');
    static const QStringList whole{QStringLiteral("pt-br"), QStringLiteral("zh-cn"), QStringLiteral("zh-tw")};
    if (whole.contains(name, Qt::CaseInsensitive) || name.size() < 3)
        language_ = name;
    else
        language_ = name.left(2);
}

QString UrlParams::addParams(const QString& url, Options options) {
    UrlParams* self = instance();
    if (!self)
        return {};
    QStringList parameters;
    // A key already in the URL keeps the value it has there.
    auto addUnlessPresent = [&](const QString& key, const QString& value) {
        if (!url.contains(key + u'='))
            parameters << key + u'=' + value;
    };
    addUnlessPresent(QStringLiteral("source"), self->source_);
    addUnlessPresent(QStringLiteral("utm_source"), self->source_);
    addUnlessPresent(QStringLiteral("utm_medium"), QStringLiteral("from_product"));
    if (!self->affiliate_.isEmpty())
        addUnlessPresent(QStringLiteral("affiliate"), self->affiliate_);
    if (options.testFlag(LocaleOption) && !self->language_.isEmpty() && self->language_ != QStringLiteral("en"))
        parameters << QStringLiteral("redirect-locale=") + self->language_;
    if (options.testFlag(DownloadOption))
        parameters << QStringLiteral("download=true");
    addUnlessPresent(QStringLiteral("segment"), QString::number(ABTesting::segment()));

    // The fragment is cut off and put back at the end, since anything after a # is not sent to the
    // server: page#top becomes page?source=...#top.
    static const QRegularExpression fragmentExpression(QStringLiteral("(\\#.*)$"));
    QString result = url;
    QString fragment;
    const QRegularExpressionMatch match = fragmentExpression.match(url);
    if (match.hasMatch()) {
        fragment = match.captured(1);
        result.truncate(match.capturedStart(1));
    }
    for (const QString& parameter : parameters) {
        result += result.contains(u'?') ? u'&' : u'?';
        result += parameter;
    }
    return result + fragment;
}

QString User::identifier() {
    static QString id;
    static std::once_flag once;
    std::call_once(once, [] {
        QSettings settings;
        id = settings.value(QStringLiteral("Analytics/clientId")).toString();
        // Stored as soon as it is made, so later starts find the same id.
        if (id.isEmpty()) {
            id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            settings.setValue(QStringLiteral("Analytics/clientId"), id);
        }
    });
    return id;
}

QString Affiliate::identifier() {
    static QString id;
    static std::once_flag once;
    std::call_once(once, [] { id = QSettings().value(QStringLiteral("Analytics/affiliateId")).toString(); });
    return id;
}

bool UrlParams::isWebAddress(const QString& url) {
    const QString scheme = QUrl(url).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool UrlParams::openWebLink(const QString& url, Options options) {
    const QUrl target(addParams(url, options));
    // Checked after the parameters are added. Without an instance addParams gives an empty text,
    // which has no scheme and is refused.
    if (!isWebAddress(target.toString())) return false;
    QDesktopServices::openUrl(target);
    return true;
}

}  // namespace Feedback
