// A complete link table for the tests, and a recorder of the URLs the desktop is asked to open.
#pragma once

#include "feedback/Links.h"

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace feedback_test {

// Supplies fixed addresses on links.test for the support, web and feed getters and null strings
// for the rest, so both a set and an absent link can be exercised. OpenedUrls covers the other
// end: while it lives, QDesktopServices::openUrl() calls for its schemes land in its slot, and the
// test compares the recorded strings with the table.
struct TestLinks : Feedback::Links {
    QString downloadXmlUrl() override { return QStringLiteral("https://links.test/appcast.xml"); }
    QString mailSupport() override { return QStringLiteral("mailto:support@links.test"); }
    QString webSupportUrl() override { return QStringLiteral("https://links.test/support"); }
    QString webUrl() override { return QStringLiteral("https://links.test/"); }
    // Same address as webUrl(), so a recorded open cannot tell the two apart.
    QString webCopyrightUrl() override { return QStringLiteral("https://links.test/"); }
    QString webHelpUrl() override { return QStringLiteral("https://links.test/help"); }
    // Already carries a query, so a further parameter has to be joined with & here.
    QString webThanksUrl() override { return QStringLiteral("https://links.test/thanks?from=app"); }
    QString webFeedbackUrl() override { return QStringLiteral("https://links.test/feedback"); }
    QString webMessagesUrl() override { return QStringLiteral("https://links.test/messages.xml"); }
    QString webNewsUrl() override { return QStringLiteral("https://links.test/news.json"); }
    QString webTwitterUrl() override { return {}; }
    QString webRedditUrl() override { return {}; }
    QString webTrustPilotUrl() override { return {}; }
    QString webPrivacyUrl() override { return {}; }
    QString socialUrl() override { return {}; }
    QString socialReferrerUrl() override { return {}; }
    QString socialViaUrl() override { return {}; }
    QString crashServerUrl() override { return {}; }
    QString crashSettingsUrl() override { return {}; }
    QString icudtlMissingArticleUrl() override { return {}; }
    QString autoUpdateIssueArticleUrl() override { return {}; }
    QString minimumSystemVersionIssueArticleUrl() override { return {}; }
};

class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // Qt finds the slot by the name "open", so renaming it breaks this without a compile error. A
    // scheme has one handler: a second recorder would replace the first.
    OpenedUrls() {
        for (const QString& scheme : schemes()) QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~OpenedUrls() override {
        for (const QString& scheme : schemes()) QDesktopServices::unsetUrlHandler(scheme);
    }
    // Also the schemes that must never be opened, so that a wrong open is seen here and never
    // reaches the desktop.
    static QStringList schemes() {
        return {QStringLiteral("https"), QStringLiteral("http"), QStringLiteral("mailto"), QStringLiteral("file"),
                QStringLiteral("javascript")};
    }
    // In order of opening, repeats kept.
    QStringList urls;

public slots:
    // The encoded form keeps comparisons exact: a space in a path is recorded as %20.
    void open(const QUrl& url) { urls << url.toString(QUrl::FullyEncoded); }
};

}  // namespace feedback_test
