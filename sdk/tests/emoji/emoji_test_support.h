// Small helpers shared by the emoji tests: writing sequences as code points and running the
// module's lookups over them.
#pragma once

#include <QList>
#include <QString>

#include <initializer_list>
#include <string>
#include <vector>

#include "velmora/emoji/emoji.h"

namespace emoji_test {

inline std::u16string utf16(std::u32string const& codePoints) {
    std::u16string units;
    for (char32_t cp : codePoints) {
        if (cp >= 0x10000) {
            // Code points from 0x10000 up become a surrogate pair: U+20000 has the offset 0x10000,
            // which gives 0xD840 and 0xDC00.
            units.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(cp));
        }
    }
    return units;
}

// Goes through UCS-4 so that a surrogate pair counts as one element.
inline std::u32string codePoints(QString const& text) {
    std::u32string result;
    for (char32_t cp : text.toUcs4()) result.push_back(cp);
    return result;
}

inline std::string utf8(std::u32string const& text) {
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toUtf8().toStdString();
}

// The result points into the given string, so it is valid only while that string lives and is not
// changed.
inline QChar const* qchars(std::u16string const& units) {
    return reinterpret_cast<QChar const*>(units.data());
}

inline velmora::Emoji::One const* find(std::u16string const& units, int* length) {
    return velmora::Emoji::FindImpl(qchars(units), qchars(units) + units.size(), length);
}

// Unlike find, this looks up typed emoticons such as ":-)".
inline velmora::Emoji::One const* findReplace(std::u16string const& units, int* length) {
    return velmora::Emoji::FindReplace(qchars(units), qchars(units) + units.size(), length);
}

// Item number (1-based) of an item pointer, 0 for null.
inline int itemNumber(velmora::Emoji::One const* item) {
    // The subtraction relies on the items lying in one array that starts at ByIndex(0), so a
    // non-null item needs Init() to have run. The item at index 8 gets number 9.
    return item == nullptr ? 0 : static_cast<int>(item - velmora::Emoji::ByIndex(0)) + 1;
}

}  // namespace emoji_test
