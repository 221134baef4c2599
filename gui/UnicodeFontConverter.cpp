/*
 * Turns Latin letters into their styled Unicode counterparts by arithmetic on runs of code points.
 * For each letter, unicodeLetterBase finds the run, unicodeToSequinceNumber the position in it,
 * and letterInRun takes the same position in the target run. The property setters store an
 * attribute and go through changeTextFont. If that alters the text, checkSupport and updateFont
 * derive the properties from it again, so the text has the last word over what was set.
 */
#include "gui/UnicodeFontConverter.h"

#include <QHash>
#include <QList>

#include <array>

namespace Gui {

namespace {

constexpr uint plainRun = 0x41;
constexpr uint scriptRun = 0x1D49C;
constexpr uint italicRun = 0x1D434;
// 26 capitals and 26 small letters. They are contiguous in the styled runs; the plain run has six
// other characters between Z and a.
constexpr uint runLength = 52;

struct Run {
    uint first;
    UnicodeFontConverter::FontFamily family;
    UnicodeFontConverter::Style style;
    UnicodeFontConverter::Weight weight;
};

using F = UnicodeFontConverter;
// Script letters appear here as Serif alone, so targetRun treats CursiveStyle separately.
constexpr std::array<Run, 10> fontUcs4Bases{{
    {plainRun, F::Serif, F::NormalStyle, F::NormalWeight},
    {0x1D400, F::Serif, F::NormalStyle, F::BoldWeight},
    {italicRun, F::Serif, F::ItalicStyle, F::NormalWeight},
    {0x1D468, F::Serif, F::ItalicStyle, F::BoldWeight},
    {scriptRun, F::Serif, F::CursiveStyle, F::NormalWeight},
    {0x1D4D0, F::Serif, F::CursiveStyle, F::BoldWeight},
    {0x1D5A0, F::SansSerif, F::NormalStyle, F::NormalWeight},
    {0x1D5D4, F::SansSerif, F::NormalStyle, F::BoldWeight},
    {0x1D608, F::SansSerif, F::ItalicStyle, F::NormalWeight},
    {0x1D63C, F::SansSerif, F::ItalicStyle, F::BoldWeight},
}};

// Code points Unicode leaves unassigned inside the italic and script runs, and the letters of the
// Letterlike Symbols block that stand in for them.
const QHash<uint, uint>& absentLetters() {
    static const QHash<uint, uint> table{
        {0x1D455, 0x210E}, {0x1D49D, 0x212C}, {0x1D4A0, 0x2130}, {0x1D4A1, 0x2131},
        {0x1D4A3, 0x210B}, {0x1D4A4, 0x2110}, {0x1D4A7, 0x2112}, {0x1D4A8, 0x2133},
        {0x1D4AD, 0x211B}, {0x1D4BA, 0x212F}, {0x1D4BC, 0x210A}, {0x1D4C4, 0x2134},
    };
    return table;
}

const QHash<uint, uint>& changedAbsentLetters() {
    static const QHash<uint, uint> table = [] {
        QHash<uint, uint> reversed;
        for (auto it = absentLetters().cbegin(); it != absentLetters().cend(); ++it) reversed.insert(it.value(), it.key());
        return reversed;
    }();
    return table;
}

constexpr uint absentItalicLetter = 0x210E;

bool isAbsentScriptLetter(uint c) { return c != absentItalicLetter && changedAbsentLetters().contains(c); }

const Run* runOf(uint base) {
    for (const Run& run : fontUcs4Bases) {
        if (run.first == base) return &run;
    }
    return nullptr;
}

uint targetRun(F::FontFamily family, F::Style style, F::Weight weight) {
    // The family is ignored: sans-serif text made cursive lands in the serif script run, and
    // updateFont then reports Serif.
    if (style == F::CursiveStyle) return weight == F::BoldWeight ? 0x1D4D0 : scriptRun;
    for (const Run& run : fontUcs4Bases) {
        if (run.family == family && run.style == style && run.weight == weight) return run.first;
    }
    // An attribute value outside its enumeration leaves the letter plain.
    return plainRun;
}

uint letterInRun(uint base, uint sequence) {
    // Positions above 25 skip the gap: 26 gives 0x41 + 26 + 6 = 0x61, the letter a.
    if (base == plainRun) return sequence <= 25 ? plainRun + sequence : plainRun + sequence + 6;
    const uint code = base + sequence;
    // Italic position 33, the letter h, gives 0x1D434 + 33 = 0x1D455, which is unassigned and so
    // becomes 0x210E.
    return absentLetters().value(code, code);
}

}  // namespace

UnicodeFontConverter::UnicodeFontConverter(QObject* parent) : QObject(parent) {}

uint UnicodeFontConverter::unicodeLetterBase(uint c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return plainRun;
    for (const Run& run : fontUcs4Bases) {
        // The plain run is left out because it is not contiguous: 52 code points from 0x41 would
        // take in '[' and the other characters between Z and a.
        if (run.first != plainRun && c >= run.first && c < run.first + runLength) return run.first;
    }
    if (isAbsentScriptLetter(c)) return scriptRun;
    if (c == absentItalicLetter) return italicRun;
    return 0;
}

// base has to come from unicodeLetterBase for the same letter, or the unsigned subtraction may
// wrap. For a plain b, 0x62 - 0x41 = 33, less 6 for the gap, gives 27.
uint UnicodeFontConverter::unicodeToSequinceNumber(uint letter, uint base) {
    const uint code = changedAbsentLetters().value(letter, letter);
    uint sequence = code - base;
    if (base == plainRun && sequence > 25) sequence -= 6;
    return sequence;
}

void UnicodeFontConverter::changeTextFont(const TargetRun& target) {
    if (text_.isEmpty()) return;
    // Most styled letters lie outside the Basic Multilingual Plane and take two QChars each, so
    // the work is done on whole code points.
    const QList<uint> codes = text_.toUcs4();
    QList<uint> result;
    result.reserve(codes.size());
    for (uint c : codes) {
        const uint base = unicodeLetterBase(c);
        const Run* run = base ? runOf(base) : nullptr;
        if (!run) {
            result.append(c);
            continue;
        }
        // The target is asked for each letter with that letter's own attributes, so mixed text
        // keeps the differences in the attributes that are not being changed.
        result.append(letterInRun(target(run->family, run->style, run->weight), unicodeToSequinceNumber(c, base)));
    }
    const QString restyled = QString::fromUcs4(reinterpret_cast<const char32_t*>(result.constData()), result.size());
    if (restyled != text_) {
        text_ = restyled;
        emit textChanged();
        checkSupport();
        updateFont();
    }
    // Sent even when no letter changed, though not for an empty text.
    emit textFontChanged();
}

void UnicodeFontConverter::changeTextFontFamily(FontFamily family) {
    changeTextFont([family](FontFamily, Style style, Weight weight) { return targetRun(family, style, weight); });
}

void UnicodeFontConverter::changeTextStyle(Style style) {
    changeTextFont([style](FontFamily family, Style, Weight weight) { return targetRun(family, style, weight); });
}

void UnicodeFontConverter::changeTextWeight(Weight weight) {
    changeTextFont([weight](FontFamily family, Style style, Weight) { return targetRun(family, style, weight); });
}

// If restyling leaves the text as it is, as with digits alone, updateFont does not run and the
// value set here stays.
void UnicodeFontConverter::setFontFamily(FontFamily family) {
    if (family == fontFamily_) return;
    fontFamily_ = family;
    emit fontFamilyChanged();
    changeTextFontFamily(family);
}

void UnicodeFontConverter::setStyle(Style style) {
    if (style == style_) return;
    style_ = style;
    emit styleChanged();
    changeTextStyle(style);
}

void UnicodeFontConverter::setWeight(Weight weight) {
    if (weight == weight_) return;
    weight_ = weight;
    emit weightChanged();
    changeTextWeight(weight);
}

void UnicodeFontConverter::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    emit textChanged();
    checkSupport();
    updateFont();
}

// A single letter, plain or styled, is enough; an empty text is not supported.
void UnicodeFontConverter::checkSupport() {
    bool supported = false;
    for (uint c : text_.toUcs4()) {
        if (unicodeLetterBase(c)) {
            supported = true;
            break;
        }
    }
    if (supported == isSupported_) return;
    isSupported_ = supported;
    emit isSupportedChanged();
}

void UnicodeFontConverter::updateFont() {
    FontFamily family = Serif;
    Style style = NormalStyle;
    Weight weight = NormalWeight;
    const QString trimmed = text_.trimmed();
    bool first = true;
    bool familyMixed = false, styleMixed = false, weightMixed = false;
    for (uint c : trimmed.toUcs4()) {
        const Run* run = runOf(unicodeLetterBase(c));
        if (!run) continue;
        // The first letter sets all three values. A later letter that differs puts that attribute
        // back to its default, where it stays: a bold A followed by a plain b gives NormalWeight.
        if (first) {
            family = run->family;
            style = run->style;
            weight = run->weight;
            first = false;
            continue;
        }
        if (!familyMixed && run->family != family) {
            familyMixed = true;
            family = Serif;
        }
        if (!styleMixed && run->style != style) {
            styleMixed = true;
            style = NormalStyle;
        }
        if (!weightMixed && run->weight != weight) {
            weightMixed = true;
            weight = NormalWeight;
        }
        if (styleMixed && weightMixed) break;
    }
    // Written directly, because the setters would restyle the text. A text without letters stores
    // the defaults, and the three signals go out even when nothing changed.
    fontFamily_ = family;
    style_ = style;
    weight_ = weight;
    emit fontFamilyChanged();
    emit styleChanged();
    emit weightChanged();
}

}  // namespace Gui
