// Text helpers on UTF-8 strings: XML-safe characters, hexadecimal escapes to characters,
// full-width substitutes for punctuation and for what a file name must not start or end with,
// shortening and splitting.
//
// ReplaceHexSymbols pairs a surrogate code only with the match that follows it directly (as in
// "\uD83D\uDE00"); when text stands between the two, the text is kept, the lone surrogate gives
// nothing and the next match is decoded on its own.
#pragma once

#include <boost/algorithm/string/constants.hpp>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

// Keeps tab, LF, CR, U+0020-U+007E, U+00A0-U+D7FF, U+E000-U+FDCF and U+FDE0-U+FFFD.
std::wstring correct_xml_chars(const std::wstring& text);

// Every match of `pattern` (group 1 a hexadecimal number) replaced by the character with that code.
// A bad pattern or a group that is no number is logged and thrown by the regex guard.
std::string ReplaceHexSymbols(const std::string& text, const std::wstring& pattern);
// "\uXXXX" escapes.
std::string ReplaceUCodes4(const std::string& text);

// Printable ASCII punctuation to its full-width form (U+FF01-U+FF5E).
std::string utf8PunctuationsToFullWidth(const std::string& text);
// Colons to U+FF1A, a blank at either end to U+FF00, a leading full stop to U+FF0E.
std::string convertForbiddenFileSystemSymbolsToFullWidth(const std::string& text);

// Runs of white space collapsed to their first byte, cut to maxLength bytes with " ... " appended.
std::string Trim(const std::string& text, std::size_t maxLength);

// Trimmed, then split at every `separator`; with token_compress_on adjacent separators count as one.
std::vector<std::string> Split(std::string text, char separator, boost::algorithm::token_compress_mode_type mode);
// Split at a separator string; an empty separator gives the whole text as the only part.
std::vector<std::string> SplitBySeparator(const std::string& text, const std::string& separator,
                                          boost::algorithm::token_compress_mode_type mode);
// Before and after the first separator; the whole text and "" when there is none.
std::pair<std::string, std::string> SplitByFirstSeparator(const std::string& text, const std::string& separator);

}  // namespace velmora
