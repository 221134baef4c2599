// Text conversions between UTF-8, wide strings (one code point per wchar_t), UTF-16 and UTF-32.
// Lenient conversions drop invalid or incomplete sequences and invalid code points; strict ones
// return an empty result on any failure.
#pragma once

#include <cstddef>
#include <string>

namespace velmora {

std::wstring utf8_to_wstring(const std::string& text);        // lenient
std::wstring utf8_to_utf16_2(const std::string& text);        // same as utf8_to_wstring
std::string wstring_to_utf8(const std::wstring& text);        // lenient
std::string utf16_to_utf8_2(const std::wstring& text);        // same as wstring_to_utf8
std::wstring utf8_to_utf16(const std::string& text);          // strict
std::string utf16_to_utf8(const std::wstring& text);          // strict
std::u32string utf8_to_utf32string(const std::string& text);  // lenient
std::string utf32string_to_utf8(const std::u32string& text);  // lenient
std::wstring utf16string_to_wstring(const std::u16string& text);  // lenient, lone surrogates dropped
std::u16string wstring_to_utf16string(const std::wstring& text);  // lenient, pairs above U+FFFF
std::wstring utf32string_to_wstring(const std::u32string& text);  // lenient
std::u32string wstring_to_utf32string(const std::wstring& text);  // lenient

std::string utf8_to_ansi(const std::string& text);  // a plain copy
// From the user's multibyte encoding. Text that is not valid in that encoding gives an empty string.
// Switches the process-wide C locale for its duration.
std::string ansi_to_utf8(const std::string& text);

// Number of bytes that are not UTF-8 continuation bytes.
std::size_t count_utf8_code_points(const std::string& text);

namespace experimental {
std::wstring utf8_to_wstring(const std::string& text);
std::string wstring_to_utf8(const std::wstring& text);
std::u16string utf8_to_utf16(const std::string& text);
std::string utf16_to_utf8(const std::u16string& text);
}  // namespace experimental

}  // namespace velmora
