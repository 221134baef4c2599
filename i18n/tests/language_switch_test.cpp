// The compiled catalogues in ":/i18n" under the application's translator: the languages and
// modules it finds there, texts of C++ and of QML views in the chosen language, and a switch
// while running, back to English at the end.
#include "base/Transform.h"
#include "gui/Translator.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>

using Gui::Translator;

namespace {

constexpr qlonglong kTwoDays = 2LL * 24 * 3600 * 1000;

struct Expected {
    QString language;
    QString copy;         // a C++ lookup of a QML context: the text field menu's "Copy"
    QString twoDays;      // a composed plural text of the Base module
    QString accept;       // a widget text of the Feedback module
    QString aboutTitle;   // a QML binding of the GuiQml module, re-evaluated on a switch
};

const Expected kExpected[] = {
    {"de", "Kopieren", "2 Tage", "Akzeptieren", "Über Zelto"},
    {"ja", "コピー", "2日", "同意する", "Zeltoについて"},
    {"ru", "Копировать", "2 дня", "Принять", "О программе Zelto"},
    {"zh_tw", "拷貝", "2天", "接受", "關於 Zelto"},
    {"en", "Copy", "2 days", "Accept", "About Zelto"},
};

QString copy() { return QCoreApplication::translate("TextFieldMenu", "Copy"); }
QString accept() { return QCoreApplication::translate("Agreement::AgreementView", "Accept"); }

}  // namespace

TEST(LanguageSwitch, FindsTheApplicationsLanguagesAndEveryModule) {
    QSettings().remove(QStringLiteral("locale"));
    Translator translator(QStringLiteral("zeltoImageCompressor"), QStringLiteral("en"));
    QStringList codes = translator.languageCodes();
    codes.sort();
    EXPECT_EQ(codes, (QStringList{"", "cs", "de", "en", "es", "fr", "hu", "it", "ja", "ko", "nl", "pl", "pt", "ru",
                                  "sv", "tr", "zh", "zh_tw"}));
    QStringList modules = translator.moduleNames();
    modules.sort();
    EXPECT_EQ(modules, (QStringList{"Base", "Feedback", "GuiQml", "Nesko", "SoftwareUpdate", "zelto",
                                    "zeltoImageCompressor"}));

    // Finnish exists for the modules but not for the application: its stored choice becomes English.
    QSettings().setValue(QStringLiteral("locale"), QStringLiteral("fi"));
    Translator stale(QStringLiteral("zeltoImageCompressor"), QString());
    EXPECT_EQ(stale.currentLanguage(), QStringLiteral("en"));
    EXPECT_EQ(copy(), QStringLiteral("Copy"));
}

TEST(LanguageSwitch, TextsFollowTheChosenLanguageWhileRunning) {
    QSettings().remove(QStringLiteral("locale"));
    Translator translator(QStringLiteral("zeltoImageCompressor"), QStringLiteral("de"));

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/base/qml"));
    engine.addImportPath(QStringLiteral("qrc:/gui/qml"));
    QQmlPropertyMap about;
    about.insert(QStringLiteral("name"), QStringLiteral("Zelto"));
    engine.rootContext()->setContextProperty(QStringLiteral("dataContext"), &about);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/gui/qml/velmora/gui/About.qml")));
    std::unique_ptr<QObject> view(component.create());
    ASSERT_TRUE(view) << component.errorString().toStdString();

    for (const Expected& e : kExpected) {
        translator.setProperty("currentLanguage", e.language);
        engine.retranslate();
        const std::string language = e.language.toStdString();
        EXPECT_EQ(translator.currentLanguage(), e.language);
        EXPECT_EQ(QSettings().value(QStringLiteral("locale")).toString(), e.language);
        EXPECT_EQ(copy().toStdString(), e.copy.toStdString()) << language;
        EXPECT_EQ(Base::Transform::timeToString(kTwoDays, QStringLiteral("remain")).toStdString(),
                  e.twoDays.toStdString())
            << language;
        EXPECT_EQ(accept().toStdString(), e.accept.toStdString()) << language;
        EXPECT_EQ(view->property("dialogTitle").toString().toStdString(), e.aboutTitle.toStdString()) << language;
    }
}
