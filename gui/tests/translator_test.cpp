// The translator over small catalogues compiled into ":/i18n": discovery of languages and
// modules, the stored choice, the four-step catalogue fallback, and switching while running.
#include "gui/ListModelWithIndex.h"
#include "gui/Translator.h"

#include "log_capture.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

using Gui::Translator;

namespace {

// The text is looked up at each call, so it shows the catalogues installed at that moment. With
// none installed the source text "Hello" comes back, which differs from the English catalogue's
// "Hello (en)".
QString hello() { return QCoreApplication::translate("Test", "Hello"); }
// Stands for the second module, "Extra", which has fewer languages than the first and so shows the
// fallback for each module.
QString bye() { return QCoreApplication::translate("Extra", "Bye"); }

class TranslatorTest : public ::testing::Test {
protected:
    // The choice is kept in the settings that all tests of the program share, so without this a
    // test would start with the language stored by the one before.
    void SetUp() override { QSettings().remove(QStringLiteral("locale")); }
    // Returned as a QVariant so that a test can tell a missing key, which is invalid, from a
    // stored empty choice.
    static QVariant stored() { return QSettings().value(QStringLiteral("locale")); }
    static Gui::ListModelWithIndex* list(Translator& translator) {
        return qobject_cast<Gui::ListModelWithIndex*>(translator.languageList());
    }
};

}  // namespace

TEST_F(TranslatorTest, FindsTheLanguagesOfTheBaseNameAndTheModules) {
    Translator translator(QStringLiteral("testapp"), QStringLiteral("en"));
    QStringList codes = translator.languageCodes();
    ASSERT_FALSE(codes.isEmpty());
    // The empty code stands for the system language and has to come first. It is taken off before
    // sorting, because the order of the others is not part of the check.
    EXPECT_EQ(codes.takeFirst(), QString());
    codes.sort();
    EXPECT_EQ(codes, (QStringList{QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("zh_tw")}));
    QStringList modules = translator.moduleNames();
    modules.sort();
    EXPECT_EQ(modules, (QStringList{QStringLiteral("Extra"), QStringLiteral("testapp")}));

    // The list lines up with the codes: "System", then the native names.
    const QStringList names = list(translator)->list();
    // Stops the test here when the sizes differ, since the loop below uses one index for both
    // lists.
    ASSERT_EQ(names.size(), translator.languageCodes().size());
    EXPECT_EQ(names.first(), QStringLiteral("System"));
    // Starts at 1 because entry 0 is "System", which is not the native name of a language.
    for (int i = 1; i < names.size(); ++i) {
        EXPECT_EQ(names.at(i), Translator::nativeLanguageName(translator.languageCodes().at(i)));
    }
    EXPECT_EQ(Translator::nativeLanguageName(QStringLiteral("zh_tw")), QStringLiteral("中文（繁体字）"));
    EXPECT_EQ(Translator::nativeLanguageName(QStringLiteral("de")), QStringLiteral("Deutsch"));
    EXPECT_EQ(Translator::nativeLanguageName(QStringLiteral("xx")), QString());
    EXPECT_EQ(list(translator)->index(), translator.languageCodes().indexOf(QStringLiteral("en")));
}

TEST_F(TranslatorTest, FirstStartUsesTheSystemLanguageAndStoresAnEmptyChoice) {
    Translator translator(QStringLiteral("testapp"), QString());
    EXPECT_EQ(translator.currentLanguage(), QString());
    // A null and an empty QString compare equal, so the line above cannot tell them apart. Empty
    // means the system language was chosen, while null means no language was.
    EXPECT_FALSE(translator.currentLanguage().isNull());
    EXPECT_EQ(stored().toString(), QString());
    // A missing key would also read as an empty string; only a valid value shows that the choice
    // was written.
    EXPECT_TRUE(stored().isValid());
    EXPECT_EQ(list(translator)->index(), 0);
}

TEST_F(TranslatorTest, CatalogueFallbackPerModule) {
    struct Case {
        QString language;
        QString hello;
        QString bye;
        QString locale;
    };
    const Case cases[] = {
        {QStringLiteral("de"), QStringLiteral("Hallo"), QStringLiteral("Bye (en)"), QStringLiteral("de")},
        // zh_TW: the application's own catalogue; the second module falls back to its zh one.
        {QStringLiteral("zh_tw"), QStringLiteral("你好 (TW)"), QStringLiteral("再见"), QStringLiteral("zh_TW")},
        {QStringLiteral("en"), QStringLiteral("Hello (en)"), QStringLiteral("Bye (en)"), QStringLiteral("en")},
    };
    // Each round builds and destroys its own translator and log capture, so the single log line
    // belongs to that language. The language given here wins over the one stored by the round
    // before.
    for (const Case& c : cases) {
        velmora::test::LogCapture log;
        Translator translator(QStringLiteral("testapp"), c.language);
        EXPECT_EQ(translator.currentLanguage(), c.language);
        EXPECT_EQ(stored().toString(), c.language);
        EXPECT_EQ(hello(), c.hello) << c.language.toStdString();
        EXPECT_EQ(bye(), c.bye) << c.language.toStdString();
        // Compares the first two letters only, so "zh_TW" needs just "zh" here. The log check
        // below covers the territory.
        EXPECT_TRUE(QLocale().name().startsWith(c.locale.left(2))) << QLocale().name().toStdString();
        // QLocale completes a bare language code, so "de" is expected in the log as "de_DE".
        EXPECT_EQ(log.count("Using locale " + QLocale(c.locale).name().toStdString()), 1u) << c.language.toStdString();
    }
    // The last translator is gone: its catalogues went with it.
    EXPECT_EQ(hello(), QStringLiteral("Hello"));
}

TEST_F(TranslatorTest, UnknownLanguageFallsBackToEnglish) {
    // With no start language given, the stored one is used. It is matched exactly: "DE" falls back
    // here, although the same spelling given at start finds "de".
    for (const QString& language : {QStringLiteral("fi"), QStringLiteral("DE"), QStringLiteral("xx_yy")}) {
        QSettings().setValue(QStringLiteral("locale"), language);
        Translator translator(QStringLiteral("testapp"), QString());
        EXPECT_EQ(translator.currentLanguage(), QStringLiteral("en")) << language.toStdString();
        // The fallback is written back, so the unusable code does not stay in the settings.
        EXPECT_EQ(stored().toString(), QStringLiteral("en"));
    }
    // Without an English catalogue of the base name nothing is chosen.
    Gui::BaseTranslator none(QStringLiteral("missing"), QStringLiteral("de"));
    EXPECT_TRUE(none.currentLanguage().isNull());
}

// The language given at start (the command line's) names a code in any case; other spellings are
// no code and fall back to English.
TEST_F(TranslatorTest, StartLanguageIsMatchedInAnyCase) {
    const struct {
        const char* given;
        const char* language;
        const char* hello;
    } cases[] = {
        {"zh_tw", "zh_tw", "你好 (TW)"}, {"zh_TW", "zh_tw", "你好 (TW)"}, {"ZH_TW", "zh_tw", "你好 (TW)"},
        {"Zh_tW", "zh_tw", "你好 (TW)"}, {"de", "de", "Hallo"},          {"DE", "de", "Hallo"},
        {"dE", "de", "Hallo"},           {"EN", "en", "Hello (en)"},     {"zh-TW", "en", "Hello (en)"},
        {"zh_TW ", "en", "Hello (en)"},  {"d", "en", "Hello (en)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        Translator translator(QStringLiteral("testapp"), QString::fromUtf8(c.given));
        EXPECT_EQ(translator.currentLanguage(), QString::fromUtf8(c.language));
        // What gets stored is the code's own spelling, not the one given: "ZH_TW" is kept as
        // "zh_tw". This matters because stored codes are not matched in any case.
        EXPECT_EQ(stored().toString(), QString::fromUtf8(c.language));
        EXPECT_EQ(hello(), QString::fromUtf8(c.hello));
        EXPECT_EQ(list(translator)->index(), translator.languageCodes().indexOf(QString::fromUtf8(c.language)));
    }
}

TEST_F(TranslatorTest, SwitchingReinstallsTheCatalogues) {
    Translator translator(QStringLiteral("testapp"), QStringLiteral("en"));
    // Created after the translator, so the installation at construction is not counted.
    QSignalSpy changed(&translator, &Translator::languageChanged);
    EXPECT_EQ(hello(), QStringLiteral("Hello (en)"));

    // The combo box of the settings view moves the list's index.
    list(translator)->setIndex(translator.languageCodes().indexOf(QStringLiteral("de")));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(hello(), QStringLiteral("Hallo"));
    EXPECT_EQ(stored().toString(), QStringLiteral("de"));

    // Writing the same language is nothing; forcing it reinstalls and signals.
    translator.setProperty("currentLanguage", QStringLiteral("de"));
    EXPECT_EQ(changed.count(), 1);
    // The second argument forces the switch even though German is already current.
    translator.setLanguage(QStringLiteral("de"), true);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(hello(), QStringLiteral("Hallo"));

    translator.setProperty("currentLanguage", QStringLiteral("zh_tw"));
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(hello(), QStringLiteral("你好 (TW)"));
    EXPECT_EQ(translator.property("emptyStr").toString(), QString());
}

TEST_F(TranslatorTest, TheSingletonLivesUntilDeleted) {
    // `instance()` does not create the translator, so it gives null until `initialize()` has run.
    EXPECT_EQ(Translator::instance(), nullptr);
    Translator::initialize(QStringLiteral("testapp"), QStringLiteral("de"));
    Translator* first = Translator::instance();
    ASSERT_NE(first, nullptr);
    // A second `initialize()` changes nothing: the object stays the same and so does its language,
    // "de" rather than "en".
    Translator::initialize(QStringLiteral("testapp"), QStringLiteral("en"));
    EXPECT_EQ(Translator::instance(), first);
    EXPECT_EQ(first->currentLanguage(), QStringLiteral("de"));
    // Deletes the object behind `first`, so that pointer must not be used from here on. It also
    // removes its catalogues before other tests run.
    Translator::deleter();
    EXPECT_EQ(Translator::instance(), nullptr);
}
