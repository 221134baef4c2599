// The application started under the offscreen platform in a temporary home with "-l de", "-l ja"
// and then "-l en": the texts of its windows, printed by a probe loaded into it, come from the
// chosen language's catalogues, none is left in English, the choice is stored as "locale", and
// English comes back with its own choice.
#include "catalogue_reader.h"
#include "application_home.h"
#include "child_process.h"

#include <QDir>
#include <QHash>

#include <gtest/gtest.h>

namespace {

// English source -> translation, for every text of the language's catalogues that a window could
// show as it stands (no placeholder) and that reads differently from English.
QHash<QString, QString> wordsOf(const QString& language) {
    QHash<QString, QString> words;
    const QDir folder(QStringLiteral(VELMORA_I18N_DIR));
    for (const QString& file : folder.entryList({QStringLiteral("*_") + language + QStringLiteral(".ts")})) {
        for (const i18n_test::Message& m : i18n_test::read(folder.filePath(file)).messages) {
            if (m.numerus || m.source.contains(u'%') || m.translations.value(0) == m.source) continue;
            words.insert(m.source, m.translations.value(0));
        }
    }
    return words;
}

class AppLanguageTest : public i18n_test::ApplicationHome {
protected:
    QString probe() const override { return QStringLiteral(WINDOW_TEXT_PROBE); }

    // The texts of the application's windows once the main window has shown.
    QStringList windowTexts(const QString& language) {
        base_test::ChildProcess app(QStringLiteral(APPLICATION), {QStringLiteral("-l"), language}, environment_);
        const bool done = !app.waitForLine(QStringLiteral("probe: done"), 60000).isEmpty();
        EXPECT_TRUE(done) << "no main window with -l " << language.toStdString() << ": "
                          << app.lines().join(u'\n').toStdString();
        EXPECT_TRUE(app.waitForFinished(30000));
        QStringList texts;
        for (const QString& line : app.lines())
            if (line.startsWith(QLatin1String("probe: text "))) texts << line.mid(12);
        return texts;
    }
};

TEST_F(AppLanguageTest, LocaleOptionPicksTheCataloguesAndEnglishComesBack) {
    QHash<QString, QString> translated;  // every translation of the languages tried, to their source
    for (const QString& language : QStringList{QStringLiteral("de"), QStringLiteral("ja")}) {
        const QHash<QString, QString> words = wordsOf(language);
        ASSERT_FALSE(words.isEmpty());
        const QStringList texts = windowTexts(language);
        int fromCatalogue = 0;
        for (const QString& text : texts) {
            EXPECT_FALSE(words.contains(text)) << "\"" << text.toStdString() << "\" is left in English under -l "
                                               << language.toStdString();
            for (auto it = words.cbegin(); it != words.cend(); ++it) {
                if (it.value() == text) {
                    ++fromCatalogue;
                    translated.insert(text, it.key());
                    break;
                }
            }
        }
        EXPECT_GE(fromCatalogue, 3) << language.toStdString() << ": " << texts.join(u'|').toStdString();
        EXPECT_EQ(settings().value(QStringLiteral("locale")).toString(), language);
    }

    // The sources of the texts seen translated come back as they are.
    const QStringList texts = windowTexts(QStringLiteral("en"));
    int english = 0;
    for (const QString& text : texts) {
        EXPECT_FALSE(translated.contains(text)) << "\"" << text.toStdString() << "\" under -l en";
        if (std::find(translated.cbegin(), translated.cend(), text) != translated.cend()) ++english;
    }
    EXPECT_GE(english, 3) << texts.join(u'|').toStdString();
    EXPECT_EQ(settings().value(QStringLiteral("locale")).toString(), QStringLiteral("en"));
}

}  // namespace
