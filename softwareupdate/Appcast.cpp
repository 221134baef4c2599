// The appcast selection pass. The feed is read without namespace processing: "sparkle:" names are
// matched literally, prefix included.
#include "softwareupdate/Appcast.h"

#include "base/Log.h"
#include "base/Version.h"
#include "feedback/DocumentLimits.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QUrl>

#include <boost/regex.hpp>

#include <exception>

namespace SoftwareUpdate {

namespace {

bool isNewer(const QString& version, const QString& than) { return Base::Version::isLess(than, version); }

QString childText(const QDomElement& parent, const QString& name) { return parent.firstChildElement(name).text(); }

// Rule V: "sparkle:conditionalVersion" when usable in this pass, else "sparkle:version".
QDomElement versionElement(const QDomElement& item, bool beta) {
    QDomElement conditional = item.firstChildElement(QStringLiteral("sparkle:conditionalVersion"));
    if (!conditional.isNull()) {
        const QDomNamedNodeMap attributes = conditional.attributes();
        bool usable = beta || attributes.isEmpty();
        for (int i = 0; usable && i < attributes.count(); ++i) {
            if (attributes.item(i).nodeName() != QLatin1String("sparkle:beta")) usable = false;
        }
        if (usable) return conditional;
    }
    return item.firstChildElement(QStringLiteral("sparkle:version"));
}

bool segmentMatches(const QString& segments, const std::optional<int>& segment) {
    if (segments.isEmpty()) return true;
    if (!segment) return false;
    static const boost::regex pattern(R"(^\d(?:\s*,\s*\d)*$)");
    const std::string text = segments.toStdString();
    if (!boost::regex_match(text, pattern)) return false;
    return segments.contains(QString::number(*segment));
}

}  // namespace

bool isAllowedFeedLink(const QString& url, const QString& feedUrl) {
    const QUrl link(url, QUrl::StrictMode);
    if (!link.isValid() || link.host().isEmpty()) return false;
    if (link.scheme() == QLatin1String("https")) return true;
    if (link.scheme() != QLatin1String("http")) return false;
    const QUrl feed(feedUrl, QUrl::StrictMode);
    return feed.scheme() == QLatin1String("http") && feed.host() == QLatin1String("127.0.0.1") &&
           link.host() == QLatin1String("127.0.0.1");
}

bool selectPatch(const QByteArray& data, const AppcastInputs& in, Patch& result, QString& error) {
    try {
        // A feed larger or deeper than any feed may be is not read at all.
        const QString refusal = Feedback::checkXmlDocument(data);
        if (!refusal.isEmpty()) {
            Base::Log::error(QStringLiteral("SoftwareUpdate"), QStringLiteral("appcast refused: %1").arg(refusal));
            error = QString::fromLatin1(cantReadXml);
            return false;
        }
        QDomDocument document;
        if (!document.setContent(data)) {
            error = QString::fromLatin1(cantReadXml);
            return false;
        }
        const QDomElement channel = document.documentElement().firstChildElement(QStringLiteral("channel"));
        if (channel.isNull()) {
            error = QString::fromLatin1(invalidXml);
            return false;
        }

        Patch patch;
        bool taken = false;
        for (QDomElement item = channel.firstChildElement(QStringLiteral("item")); !item.isNull();
             item = item.nextSiblingElement(QStringLiteral("item"))) {
            const QDomElement versionNode = versionElement(item, in.beta);
            if (versionNode.isNull()) continue;
            const QString itemVersion = versionNode.text();
            // Items come newest first: the first one that is not newer ends the walk.
            if (itemVersion.isEmpty() || !isNewer(itemVersion, in.appVersion)) break;
            const bool skipping = in.silent && !in.skipVersion.isEmpty();
            if (skipping && !isNewer(itemVersion, in.skipVersion)) break;

            QDomElement match;
            QString enclosureVersion;
            for (QDomElement enclosure = item.firstChildElement(QStringLiteral("enclosure")); !enclosure.isNull();
                 enclosure = enclosure.nextSiblingElement(QStringLiteral("enclosure"))) {
                const QString os = enclosure.attribute(QStringLiteral("sparkle:os"));
                if (!os.isEmpty() && os != in.buildPlatform) continue;
                const QString runOs = enclosure.attribute(QStringLiteral("sparkle:run_os"));
                if (!runOs.isEmpty() && runOs != in.runPlatform) continue;
                const QString version = enclosure.attribute(QStringLiteral("sparkle:version"), itemVersion);
                if (!isNewer(version, in.appVersion)) continue;
                if (skipping && !isNewer(version, in.skipVersion)) continue;
                const QString minimumApp = enclosure.attribute(QStringLiteral("sparkle:minimumApplicationVersion"));
                if (!minimumApp.isEmpty() && Base::Version::isLess(in.appVersion, minimumApp)) continue;
                if (!segmentMatches(enclosure.attribute(QStringLiteral("sparkle:segments")), in.segment)) continue;
                match = enclosure;
                enclosureVersion = version;
                break;
            }
            if (match.isNull()) continue;

            if (!taken) {
                patch.version = enclosureVersion;
                patch.minimumSystemVersion = match.attribute(QStringLiteral("sparkle:minimumSystemVersion"));
                const QString lzmaUrl = match.attribute(QStringLiteral("sparkle:urlLzma"));
                if (!lzmaUrl.isEmpty()) {
                    patch.autoUrl = lzmaUrl;
                    patch.hash = match.attribute(QStringLiteral("sparkle:md5Lzma"));
                    patch.compression = QStringLiteral("lzma");
                } else {
                    patch.autoUrl = match.attribute(QStringLiteral("url"));
                    patch.hash = match.attribute(QStringLiteral("md5"));
                    patch.compression = QStringLiteral("zip");
                }
                // A package that may not be fetched safely counts as no package: manual update.
                if (!patch.autoUrl.isEmpty() && !isAllowedFeedLink(patch.autoUrl, in.feedUrl)) patch.autoUrl.clear();

                patch.manual = patch.autoUrl.isEmpty() || in.installNeedsRights;
                const QDomElement link = item.firstChildElement(QStringLiteral("link"));
                QString manualUrl = link.text();
                if (!manualUrl.isEmpty() && !isAllowedFeedLink(manualUrl, in.feedUrl)) manualUrl.clear();
                const bool refusedLink = !link.text().isEmpty() && manualUrl.isEmpty();
                if (patch.manual && (link.isNull() || refusedLink)) continue;
                patch.manualUrl = manualUrl;
                patch.title = childText(item, QStringLiteral("title"));
                patch.date = QDateTime::fromString(childText(item, QStringLiteral("pubDate")), Qt::RFC2822Date);
                taken = true;
            }
            patch.descriptions.append(childText(item, QStringLiteral("description")));
        }
        if (taken) result = patch;
        return taken;
    } catch (const std::exception&) {
        error = QString::fromLatin1(xmlParseException);
        return false;
    }
}

}  // namespace SoftwareUpdate
