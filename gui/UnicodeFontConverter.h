// Restyles plain text by moving its Latin letters into the styled letter runs of the Unicode block
// Mathematical Alphanumeric Symbols (bold, italic, script, sans-serif and their combinations), and
// reads the style a text already has back into the family, style and weight properties.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace Gui {

class UnicodeFontConverter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FontFamily fontFamily READ fontFamily WRITE setFontFamily NOTIFY fontFamilyChanged)
    Q_PROPERTY(Style style READ style WRITE setStyle NOTIFY styleChanged)
    Q_PROPERTY(Weight weight READ weight WRITE setWeight NOTIFY weightChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool isSupported READ isSupported NOTIFY isSupportedChanged)
public:
    enum FontFamily { Serif = 0, SansSerif = 1 };
    Q_ENUM(FontFamily)
    enum Style { NormalStyle = 0, CursiveStyle = 1, ItalicStyle = 2 };
    Q_ENUM(Style)
    enum Weight { NormalWeight = 0, BoldWeight = 1 };
    Q_ENUM(Weight)

    // The first code point of the run a letter goes to for these attributes.
    using TargetRun = std::function<uint(FontFamily, Style, Weight)>;

    explicit UnicodeFontConverter(QObject* parent = nullptr);

    FontFamily fontFamily() const { return fontFamily_; }
    Style style() const { return style_; }
    Weight weight() const { return weight_; }
    QString text() const { return text_; }
    bool isSupported() const { return isSupported_; }

    // Each stores the attribute and restyles the text with it.
    void setFontFamily(FontFamily family);
    void setStyle(Style style);
    void setWeight(Weight weight);
    // Stores the text as typed (never restyled) and reads its style back.
    void setText(const QString& text);

    // Restyle the text with one attribute replaced; the properties are left alone.
    void changeTextFontFamily(FontFamily family);
    void changeTextStyle(Style style);
    void changeTextWeight(Weight weight);
    void changeTextFont(const TargetRun& target);

    // The first code point of the letter's run; 0 for a code point that is no letter.
    static uint unicodeLetterBase(uint letter);
    // The letter's position 0..51 (A..Z, a..z) in that run.
    static uint unicodeToSequinceNumber(uint letter, uint base);

    void updateFont();
    void checkSupport();

signals:
    void fontFamilyChanged();
    void styleChanged();
    void weightChanged();
    void textChanged();
    void textFontChanged();
    void isSupportedChanged();

private:
    Style style_ = NormalStyle;
    Weight weight_ = NormalWeight;
    FontFamily fontFamily_ = Serif;
    QString text_;
    bool isSupported_ = false;
};

}  // namespace Gui
