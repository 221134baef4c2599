// The source catalogues of i18n/: one per module and language, every text translated, with the
// placeholders, plural forms and markup of its source, and none left in English by mistake.
#include "catalogue_reader.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

using i18n_test::Catalogue;
using i18n_test::Message;
using i18n_test::read;

namespace {

const QStringList kModules{"zelto", "zeltoImageCompressor", "Base", "Feedback", "GuiQml", "Nesko", "SoftwareUpdate"};
const QStringList kLanguages{"cs", "de", "en", "es", "fi", "fr", "hu", "it", "ja",
                             "ko", "nl", "pl", "pt", "ru", "sv", "tr", "zh", "zh_TW"};

// Texts that may stay as they are in every language: unit symbols, the toolbar mode "Auto", the
// legal line and international words.
const QSet<QString> kSameInEveryLanguage{
    "%1 d",  "%1 h",   "%1 s",    "%1 m",    "%1 km",   "%1 ft",   "%1 mi", "%1 kB",  "%1 MB",
    "%1 GB", "%1 TB",  "%1 bps",  "%1 Kbps", "%1 Mbps", "%1 Gbps", "%1 Tbps", "Auto", "OK",
    "Format", "Original", "Port", "Copyright © %1 %2."};
// Words that one language writes as English does.
const QSet<std::pair<QString, QString>> kSameInLanguage{
    {"es", "Error"}, {"es", "Error %1"}, {"es", "General"}, {"es", "Manual"},   {"pt", "Manual"},
    {"fr", "Excellent"}, {"it", "File"}, {"it", "Password"}, {"nl", "Help"}};

QString languageOf(const QString& fileName) {
    static const QRegularExpression pattern(QStringLiteral("_([a-z]{2}(_[A-Z]{2})?)\\.ts$"));
    return pattern.match(fileName).captured(1);
}

// The plural forms Qt asks for in each language.
qsizetype pluralForms(const QString& language) {
    if (QStringList{"hu", "ja", "ko", "tr", "zh", "zh_TW"}.contains(language)) return 1;
    if (QStringList{"cs", "pl", "ru"}.contains(language)) return 3;
    return 2;
}

// The placeholders (%1, %L2, %n) and the markup (<b>, </a>, <br/>, entities) of a text.
const QRegularExpression& tokenPattern() {
    static const QRegularExpression pattern(QStringLiteral("%L?\\d+|%n|<[^<>]+>|&[a-zA-Z#0-9]+;"));
    return pattern;
}

QStringList tokens(const QString& text) {
    QStringList found;
    for (auto it = tokenPattern().globalMatch(text); it.hasNext();) found << it.next().captured(0);
    found.sort();
    return found;
}

// A text without words (such as "%1 / %2") reads the same in every language.
bool hasWords(const QString& text) {
    QString rest = text;
    rest.remove(tokenPattern());
    return std::any_of(rest.cbegin(), rest.cend(), [](QChar c) { return c.isLetter(); });
}

QString where(const QString& file, const Message& m) {
    return file + QStringLiteral(": ") + m.context + QStringLiteral(" \"") + m.source +
           (m.comment.isEmpty() ? QString() : QStringLiteral("\" (") + m.comment + u')') + u'"';
}

QStringList catalogueFiles() {
    return QDir(QStringLiteral(VELMORA_I18N_DIR)).entryList({QStringLiteral("*.ts")}, QDir::Files, QDir::Name);
}

}  // namespace

TEST(Catalogues, OneForEveryModuleAndLanguageAndNoOther) {
    QStringList expected;
    for (const QString& module : kModules) {
        for (const QString& language : kLanguages) {
            // The application's own catalogue decides the offered languages; it has no Finnish one.
            if (module == u"zeltoImageCompressor" && language == u"fi") continue;
            expected << module + u'_' + language + QStringLiteral(".ts");
        }
    }
    expected.sort();
    EXPECT_EQ(catalogueFiles(), expected);

    for (const QString& file : catalogueFiles()) {
        const Catalogue catalogue = read(QStringLiteral(VELMORA_I18N_DIR "/") + file);
        ASSERT_TRUE(catalogue.error.isEmpty()) << file.toStdString() << ": " << catalogue.error.toStdString();
        // The language of the file drives the plural rules of lrelease: it must be the one of the name.
        const QString language = languageOf(file);
        EXPECT_TRUE(catalogue.language == language || catalogue.language.startsWith(language + u'_'))
            << file.toStdString() << " says " << catalogue.language.toStdString();
    }
}

TEST(Catalogues, EveryTextTranslatedWithItsPlaceholdersPluralsAndMarkup) {
    int checked = 0;
    for (const QString& file : catalogueFiles()) {
        const QString language = languageOf(file);
        for (const Message& m : read(QStringLiteral(VELMORA_I18N_DIR "/") + file).messages) {
            if (m.type == u"vanished" || m.type == u"obsolete") continue;
            const std::string at = where(file, m).toStdString();
            ++checked;
            EXPECT_NE(m.type, QStringLiteral("unfinished")) << at;
            if (m.numerus) {
                EXPECT_EQ(m.translations.size(), pluralForms(language)) << at;
                EXPECT_TRUE(m.source.contains(QStringLiteral("%n"))) << at;
            } else {
                EXPECT_EQ(m.translations.size(), 1) << at;
            }
            for (const QString& translation : m.translations) {
                EXPECT_FALSE(translation.trimmed().isEmpty()) << at;
                EXPECT_EQ(tokens(translation), tokens(m.source)) << at << " -> " << translation.toStdString();
            }
            if (language == u"en") {
                // English keeps its sources and only spells out the plural forms.
                if (!m.numerus) {
                    EXPECT_EQ(m.translations.value(0), m.source) << at;
                }
            } else if (hasWords(m.source) && !kSameInEveryLanguage.contains(m.source) &&
                       !kSameInLanguage.contains({language, m.source})) {
                for (const QString& translation : m.translations) {
                    EXPECT_NE(translation, m.source) << at << " is left in English";
                }
            }
        }
    }
    EXPECT_GT(checked, 0);
}
