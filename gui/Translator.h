// The interface language of the whole application. BaseTranslator finds the languages of the
// application's catalogues in ":/i18n", keeps the choice in the setting "locale", installs one
// translator per translation module (falling back to English) and sets the default locale;
// Translator adds the list of language names the settings view offers, "System" first.
#pragma once

#include "base/SafeSingleton.h"
#include "gui/GuiLogger.h"

#include <QDir>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QTranslator;
class QQmlEngine;
class QJSEngine;

namespace Gui {

class ListModelWithIndex;

class BaseTranslator : public Base::SafeSingletonWithArgs<BaseTranslator>, Base::Logger<GuiChannel, BaseTranslator> {
    Q_OBJECT
    Q_PROPERTY(QString currentLanguage READ currentLanguage WRITE setCurrentLanguage NOTIFY languageChanged)
    // Always empty: QML texts that append it are evaluated again after every language change.
    Q_PROPERTY(QString emptyStr READ emptyStr NOTIFY languageChanged)
public:
    BaseTranslator(const QString& baseName, const QString& language);

    // The language code in use; empty for the system language.
    QString currentLanguage() const { return currentLanguage_; }
    QString emptyStr() const { return QString(); }
    // A code without a catalogue of the base name falls back to "en".
    virtual void setLanguage(QString language, bool force);

    // The empty code (the system language) first, then one lower-case code per catalogue.
    QStringList languageCodes() const { return languageCodes_; }
    QStringList moduleNames() const { return moduleNames_; }

signals:
    void languageChanged();

private:
    void setCurrentLanguage(const QString& language) { setLanguage(language, false); }

    QDir folder_;
    QString baseName_;
    QStringList moduleNames_;
    QString currentLanguage_;
    QList<QTranslator*> installed_;
    QStringList languageCodes_;
};

class Translator : public BaseTranslator, Base::Logger<GuiChannel, Translator> {
    Q_OBJECT
    QML_NAMED_ELEMENT(Translator)
    QML_SINGLETON
    Q_PROPERTY(QObject* languageList READ languageList CONSTANT)
public:
    // Makes the one translator; it is deleted when the application object goes away.
    static void initialize(const QString& baseName, const QString& language);
    static Translator* instance();
    static void deleter();
    // The QML singleton: the native object, never owned by an engine.
    static Translator* create(QQmlEngine*, QJSEngine*);

    Translator(const QString& baseName, const QString& language);
    ~Translator() override;

    QObject* languageList() const;
    // The native name of a language code; empty for a code without one.
    static QString nativeLanguageName(const QString& code);

protected slots:
    void onLanguageChanged();

private:
    ListModelWithIndex* languageList_;
};

}  // namespace Gui
