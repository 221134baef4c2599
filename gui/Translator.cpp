/*
 * Finds the compiled catalogues in the resource folder, picks a language and swaps the
 * application's translators when it changes. The constructor collects language codes and module
 * names first, since setLanguage checks against the former and loops over the latter. Translator
 * then builds a list of names parallel to the codes, and an index chosen there leads back to
 * setLanguage with the code at the same position. The single instance is held in a QPointer; until
 * initialize has run, instance and create return null.
 */
#include "gui/Translator.h"

#include "gui/ListModelWithIndex.h"

#include "base/Region.h"

#include <QCoreApplication>
#include <QHash>
#include <QJSEngine>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QTranslator>

#include <utility>

namespace Gui {

namespace {

const QString settingsKey = QStringLiteral("locale");

// The QPointer turns null by itself when the translator is deleted, so instance() and deleter() do
// not meet a dangling pointer.
QPointer<Translator>& translatorInstance() {
    static QPointer<Translator> pointer;
    return pointer;
}

}  // namespace

BaseTranslator::BaseTranslator(const QString& baseName, const QString& language)
    : folder_(QStringLiteral(":/i18n")), baseName_(baseName) {
    const QDir::Filters filters = QDir::Files | QDir::Readable | QDir::NoDotAndDotDot;
    // Position 0 stands for the system language; the Translator constructor relies on this.
    languageCodes_.append(QString());
    const QStringList catalogues =
        folder_.entryList({baseName + QStringLiteral("_??.qm"), baseName + QStringLiteral("_??_??.qm")}, filters, QDir::Unsorted);
    for (const QString& file : catalogues) {
        const QString stem = file.section(u'.', 0, 0);
        // With the base name "app", app_de has two parts and gives "de"; app_zh_TW has three and
        // gives "zh_tw". The count presumes a base name without an underscore.
        const qsizetype parts = stem.split(u'_', Qt::KeepEmptyParts).size();
        languageCodes_.append((parts == 3 ? stem.right(5) : stem.right(2)).toLower());
    }
    static const QRegularExpression english(QStringLiteral("_en"));
    // Modules are found by their English catalogue: app_en.qm makes the module "app". A module
    // without one is not loaded in any language.
    for (const QString& file : folder_.entryList({QStringLiteral("*_en.qm")}, filters, QDir::Unsorted)) {
        moduleNames_.append(file.section(u'.', 0, 0).replace(english, QString()));
    }
    if (!language.isEmpty()) {
        // A language asked for on the command line may be written in any case (zh_TW, DE): it is
        // the code of that name.
        QString code = language;
        for (const QString& known : std::as_const(languageCodes_)) {
            if (known.compare(language, Qt::CaseInsensitive) == 0) code = known;
        }
        // A code that matches no catalogue goes on unchanged, and setLanguage then turns to "en".
        // The resulting choice is written to the settings, so it outlasts this run.
        setLanguage(code, true);
    } else {
        // An unset key reads as an empty string, which means the system language. That equals the
        // initial currentLanguage_, so without force the call would return before installing any
        // translator.
        setLanguage(QSettings().value(settingsKey).toString(), true);
    }
}

void BaseTranslator::setLanguage(QString language, bool force) {
    // The empty code also equals the null value before the first change.
    if (!force && language == currentLanguage_) return;
    if (!languageCodes_.contains(language)) {
        // The recursion ends after one step, as "en" is known to be in the list. Without an
        // English catalogue the current language stays.
        if (languageCodes_.contains(QStringLiteral("en"))) setLanguage(QStringLiteral("en"), force);
        return;
    }
    QSettings settings;
    // Has to run before installed_ is cleared below, as that list tells which translators to
    // remove.
    for (QTranslator* translator : std::as_const(installed_)) QCoreApplication::removeTranslator(translator);
    settings.setValue(settingsKey, language.isNull() ? QStringLiteral("") : language);

    QString localeName = language;
    if (localeName.isEmpty()) {
        // The system's preferred interface language can differ from the locale it uses for
        // formats, so it is asked first.
        const QStringList preferred = QLocale::system().uiLanguages();
        localeName = preferred.isEmpty() ? QLocale::system().name() : preferred.first();
    }
    installed_.clear();
    const QLocale chosen(localeName);
    // The default locale takes language and script from the choice but its country from
    // Base::Region, so regional formats need not follow the interface language.
    QLocale::setDefault(QLocale(chosen.language(), chosen.script(), Base::Region::country(false)));
    write(velmora::log::info, "Using locale ", chosen.name().toStdString());

    const QString name = chosen.name();
    const QString lower = name.toLower();
    const QString path = folder_.absolutePath();
    for (const QString& module : std::as_const(moduleNames_)) {
        auto* translator = new QTranslator(this);
        // For the code "de", QLocale completes the name to "de_DE", so the module "app" tries
        // app_de_DE, app_de_de, app_de and at last app_en; the first that loads ends the search.
        const QStringList attempts{module + u'_' + name, module + u'_' + lower,
                                   module + u'_' + (lower.size() <= 2 ? lower : lower.left(2)), module + QStringLiteral("_en")};
        for (const QString& attempt : attempts) {
            if (translator->load(attempt, path)) break;
        }
        QCoreApplication::installTranslator(translator);
        installed_.append(translator);
    }
    // Set and announced once the translators are in place, so that texts evaluated on the signal
    // come out in the new language.
    currentLanguage_ = language.isNull() ? QStringLiteral("") : language;
    emit languageChanged();
}

void Translator::initialize(const QString& baseName, const QString& language) {
    // A second call keeps the existing translator and ignores its arguments.
    if (translatorInstance()) return;
    // The pointer is assigned after the constructor returns, so instance() still gives null while
    // it runs.
    translatorInstance() = new Translator(baseName, language);
    qAddPostRoutine(&Translator::deleter);
}

Translator* Translator::instance() { return translatorInstance().data(); }

void Translator::deleter() { delete translatorInstance().data(); }

Translator* Translator::create(QQmlEngine*, QJSEngine*) {
    Translator* translator = instance();
    // deleter() frees the object, so the QML engine must not collect it as its own.
    if (translator) QJSEngine::setObjectOwnership(translator, QJSEngine::CppOwnership);
    return translator;
}

Translator::Translator(const QString& baseName, const QString& language) : BaseTranslator(baseName, language) {
    // The base constructor has already installed the translators, so this entry can be translated
    // here.
    QStringList names{QCoreApplication::translate("Gui::Translator", "System", "language")};
    const QStringList codes = languageCodes();
    // A code without a known name still adds an entry, an empty one, as position i has to mean the
    // same language in both lists.
    for (qsizetype i = 1; i < codes.size(); ++i) names.append(nativeLanguageName(codes.at(i)));
    languageList_ = new ListModelWithIndex(names);
    connect(languageList_, &ListModelWithIndex::indexChanged, this, [this] {
        const int index = languageList_->index();
        const QStringList codes = languageCodes();
        // The call is not forced, so choosing the language already in use does nothing.
        if (index >= 0 && index < codes.size()) BaseTranslator::setLanguage(codes.at(index), false);
    });
    // Should this emit indexChanged, the lambda asks for the current language and setLanguage
    // returns at once.
    languageList_->setIndex(int(codes.indexOf(currentLanguage())));
}

Translator::~Translator() { delete languageList_; }

QObject* Translator::languageList() const { return languageList_; }

void Translator::onLanguageChanged() { languageList_->setIndex(int(languageCodes().indexOf(currentLanguage()))); }

QString Translator::nativeLanguageName(const QString& code) {
    static const QHash<QString, QString> names{
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("ru"), QStringLiteral("Русский")},
        {QStringLiteral("de"), QStringLiteral("Deutsch")},
        {QStringLiteral("fr"), QStringLiteral("Français")},
        {QStringLiteral("it"), QStringLiteral("Italiano")},
        {QStringLiteral("nl"), QStringLiteral("Nederlands")},
        {QStringLiteral("sv"), QStringLiteral("Svenska")},
        {QStringLiteral("es"), QStringLiteral("Español")},
        {QStringLiteral("da"), QStringLiteral("Dansk")},
        {QStringLiteral("pt"), QStringLiteral("Português")},
        {QStringLiteral("no"), QStringLiteral("Norsk")},
        {QStringLiteral("he"), QStringLiteral("עברית")},
        {QStringLiteral("ja"), QStringLiteral("日本語")},
        {QStringLiteral("ar"), QStringLiteral("العربية")},
        {QStringLiteral("fi"), QStringLiteral("Suomi")},
        {QStringLiteral("el"), QStringLiteral("ελληνικά")},
        {QStringLiteral("mt"), QStringLiteral("Malti")},
        {QStringLiteral("tr"), QStringLiteral("Türkçe")},
        {QStringLiteral("hr"), QStringLiteral("Hrvatski jezik")},
        {QStringLiteral("zh"), QStringLiteral("中文（简体）")},
        {QStringLiteral("zh_tw"), QStringLiteral("中文（繁体字）")},
        {QStringLiteral("ur"), QStringLiteral("اردو")},
        {QStringLiteral("hi"), QStringLiteral("हिन्दी")},
        {QStringLiteral("th"), QStringLiteral("ไทย")},
        {QStringLiteral("ko"), QStringLiteral("한국어")},
        {QStringLiteral("lt"), QStringLiteral("Lietuvių kalba")},
        {QStringLiteral("pl"), QStringLiteral("Język polski")},
        {QStringLiteral("hu"), QStringLiteral("Magyar")},
        {QStringLiteral("et"), QStringLiteral("Eesti keel")},
        {QStringLiteral("lv"), QStringLiteral("Latviešu valoda")},
        {QStringLiteral("fo"), QStringLiteral("Føroyskt")},
        {QStringLiteral("sq"), QStringLiteral("Gjuha shqipe")},
        {QStringLiteral("ro"), QStringLiteral("Limba română")},
        {QStringLiteral("cs"), QStringLiteral("Čeština")},
        {QStringLiteral("sk"), QStringLiteral("Slovenčina")},
        {QStringLiteral("sl"), QStringLiteral("Slovenščina")},
        {QStringLiteral("yi"), QStringLiteral("ייִדיש")},
        {QStringLiteral("sr"), QStringLiteral("Српски језик")},
        {QStringLiteral("mk"), QStringLiteral("Македонски јазик")},
        {QStringLiteral("bg"), QStringLiteral("Български език")},
        {QStringLiteral("uk"), QStringLiteral("Українська мова")},
        {QStringLiteral("be"), QStringLiteral("Беларуская мова")},
    };
    // The match is exact, on the lower-case form languageCodes() gives: "zh_tw" has its own name,
    // but a regional code missing from the table is not shortened to its language.
    return names.value(code);
}

}  // namespace Gui
