#include "softwareupdate/UpdateView.h"

#include "softwareupdate/VelMessageBox.h"
#include "ui_UpdateView.h"

#include "base/Log.h"
#include "base/Platform.h"
#include "base/Version.h"
#include "feedback/Links.h"

#include <QDesktopServices>
#include <QTextCursor>
#include <QUrl>
#include <QUrlQuery>
#include <QVersionNumber>

namespace SoftwareUpdate {

namespace {

const QString spacing = QStringLiteral("<table width=100% height=12><tr><td></td></tr></table>");

// The descriptions as shown, each followed by a spacing.
QString releaseNotes(const QStringList& descriptions) {
    QString notes;
    for (const QString& description : descriptions)
        if (!description.isEmpty()) notes += description + spacing;
    return notes;
}

void scaleFont(QWidget* widget, double factor, bool bold) {
    QFont font = widget->font();
    if (bold) font.setWeight(QFont::Bold);
    if (factor != 1.0 && font.pointSize() > 0) font.setPointSize(static_cast<int>(font.pointSize() * factor));
    widget->setFont(font);
}

}  // namespace

UpdateView::UpdateView(const QString& appName, const QString& appVersion, const Patch& patch, const ShownNotes& shown,
                       QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui_UpdateView>()), patch_(patch) {
    ui_->setupUi(this);
    scaleFont(ui_->titleLabel, 1.0, true);
    scaleFont(ui_->descriptionLabel, 0.9, false);
    scaleFont(ui_->releaseNotesLabel, 0.9, true);
    const QPixmap icon = VelMessageBox::icon();
    if (!icon.isNull()) ui_->logoLabel->setPixmap(icon);
    connect(ui_->actionButton, &QPushButton::clicked, this, &UpdateView::buttonClicked);
    connect(ui_->skipButton, &QPushButton::clicked, this, &UpdateView::buttonClicked);
    connect(ui_->laterButton, &QPushButton::clicked, this, &UpdateView::buttonClicked);
    // Release notes come from the network: only their web links open in the browser, and their mail
    // links in the mail program.
    ui_->releaseNotes->setOpenLinks(false);
    ui_->releaseNotes->setOpenExternalLinks(false);
    connect(ui_->releaseNotes, &QTextBrowser::anchorClicked, this, &UpdateView::openLink);

    ui_->titleLabel->setText(tr("A new version of %1 is available!").arg(appName));
    ui_->descriptionLabel->setText(tr("%1 %2 is now available — you have %3. Would you like to download it now?")
                                       .arg(appName, Base::Version::minimize(patch.version),
                                            Base::Version::minimize(appVersion)));

    showNotes(shown);

    if (patch.manual) ui_->actionButton->setText(tr("Download Update"));
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint);
    adjustSize();
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
}

UpdateView::~UpdateView() = default;

void UpdateView::showNotes(const ShownNotes& shown) {
    QString html;
    if (hasMinimumSystemVersion(patch_)) {
        const bool tooOld = QVersionNumber::compare(QVersionNumber::fromString(Base::Platform::version()),
                                                    QVersionNumber::fromString(patch_.minimumSystemVersion)) < 0;
        if (tooOld) ui_->actionButton->setEnabled(false);
        const bool dark = palette().brush(backgroundRole()).color().lightness() < 100;
        const QString article = Feedback::Links::instance() ? Feedback::Links::instance()->minimumSystemVersionIssueArticleUrl()
                                                            : QString();
        const QString link = QStringLiteral("<a href='%1' style=\"color: %2;\">")
                                 .arg(article, dark ? QStringLiteral("white") : QStringLiteral("black")) +
                             tr("Learn More") + QStringLiteral("</a>");
        // The version comes from the feed: it is written into the banner in the form its measuring chose.
        const QString& systemVersion = shown.systemVersion;
        const QString banner =
            QStringLiteral("<table width=100% style=\"background-color: %3; font-size: %1pt\"; >            <tr>"
                           "            <td style=\"padding-left: 19px; padding-top: 7px; padding-bottom: 7px; "
                           "padding-right: 7px\">            %2            </td>            </table>"
                           "            <table width=100% height=1 style=\"background-color: %4;\"><tr><td></td></tr>"
                           "</table>            <table width=100% height=12><tr><td></td></tr></table>");
        html += banner.arg(QString::number(ui_->descriptionLabel->font().pointSize()),
                           tr("Requires Linux %1 or higher.").arg(systemVersion) + u' ' + link,
                           tooOld ? QStringLiteral("rgba(252, 70, 30, 0.3)")
                                  : (dark ? QStringLiteral("#00040E") : QStringLiteral("#fffbf1")),
                           dark ? QStringLiteral("#000F2B") : QStringLiteral("#fff0d4"));
    }
    const QString notes = releaseNotes(shown.descriptions);
    html += notes;
    ui_->releaseNotes->setHtml(html);
    ui_->releaseNotes->document()->setDocumentMargin(0);
    ui_->releaseNotesLabel->setVisible(!notes.isEmpty());
    // The banner, when there is one, stays in the notes' view.
    ui_->releaseNotes->setVisible(!html.isEmpty());
}

void UpdateView::appendDescription(const QString& description) {
    if (description.isEmpty()) return;
    QTextCursor end(ui_->releaseNotes->document());
    end.movePosition(QTextCursor::End);
    end.insertHtml(description + spacing);
    ui_->releaseNotesLabel->setVisible(true);
    ui_->releaseNotes->setVisible(true);
}

QCheckBox* UpdateView::autoUpdateBox() const { return ui_->autoUpdateBox; }

QSpacerItem* UpdateView::autoUpdateBoxSpacer() const { return ui_->autoUpdateBoxSpacer; }

void UpdateView::buttonClicked() {
    if (sender() == ui_->actionButton) {
        emit installSelected(patch_.manual, patch_.manualUrl);
    } else if (sender() == ui_->skipButton) {
        emit skipSelected();
    } else {
        emit laterSelected();
    }
}

namespace {

// The one address a mailto link is opened with: its address part, decoded, up to the first character
// that no plain address holds. What follows it (an encoded "?" that a mail program decodes into
// headers of its own, a second address after a comma, a semicolon, a blank or another "@") is left
// out.
QString singleAddress(const QString& decoded) {
    static const QLatin1StringView symbols(".!$'*+-/=^_`{|}~");
    bool hasAt = false;
    qsizetype end = 0;
    for (const char32_t c : decoded.toUcs4()) {
        const bool plain = c < 128 ? (QChar::isLetterOrNumber(c) || symbols.contains(QChar(c)))
                                   : (QChar::isLetterOrNumber(c) || QChar::isMark(c));
        if (c == U'@' && !hasAt) {
            hasAt = true;
        } else if (!plain) {
            break;
        }
        end += QChar::requiresSurrogates(c) ? 2 : 1;
    }
    return decoded.left(end);
}

// An outside mailto link as the mail program is given it: its one address and only its subject and body
// (the first of each; header names read in any case). Other headers (cc, bcc, to, attach, ...) would
// send the mail elsewhere or attach the user's files without being seen where the link is clicked.
QUrl mailLink(const QUrl& link) {
    QString subject;
    QString body;
    bool hasSubject = false;
    bool hasBody = false;
    for (const auto& [name, value] : QUrlQuery(link).queryItems(QUrl::FullyDecoded)) {
        if (!hasSubject && name.compare(QLatin1String("subject"), Qt::CaseInsensitive) == 0) {
            subject = value;
            hasSubject = true;
        } else if (!hasBody && name.compare(QLatin1String("body"), Qt::CaseInsensitive) == 0) {
            body = value;
            hasBody = true;
        }
    }
    QByteArray query;
    if (hasSubject) query += "subject=" + QUrl::toPercentEncoding(subject);
    if (hasBody) query += (query.isEmpty() ? "" : "&") + QByteArray("body=") + QUrl::toPercentEncoding(body);
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(singleAddress(link.path(QUrl::FullyDecoded)), QUrl::DecodedMode);
    if (!query.isEmpty()) mail.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return mail;
}

}  // namespace

void UpdateView::openLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        QDesktopServices::openUrl(url);
    else if (scheme == QLatin1String("mailto"))
        QDesktopServices::openUrl(mailLink(url));
}

}  // namespace SoftwareUpdate
