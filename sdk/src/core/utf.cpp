// Text conversions on Boost.Locale's UTF traits: the skip method for lenient conversions (with a
// decoder of our own for lenient conversions from UTF-8), the stop method (which throws on the
// first invalid sequence) for strict ones.
#include "velmora/core/utf.h"

#include <boost/locale/encoding_utf.hpp>

#include <clocale>
#include <cstdlib>
#include <cwchar>

namespace velmora {
namespace {

namespace conv = boost::locale::conv;

template <typename To, typename From>
std::basic_string<To> lenient(const std::basic_string<From>& text) {
  return conv::utf_to_utf<To>(text, conv::skip);
}

template <typename To, typename From>
std::basic_string<To> strict(const std::basic_string<From>& text) {
  try {
    return conv::utf_to_utf<To>(text, conv::stop);
  } catch (const conv::conversion_error&) {
    return {};
  }
}

// Lenient UTF-8 decoding. A sequence that is cut short loses only the bytes read so far:
// decoding goes on at the byte that could not continue it, so "\xC3" "a" gives "a". (Boost's
// skipping conversion would drop that byte too.) Invalid lead bytes, overlong forms, surrogates
// and values above U+10FFFF are dropped.
std::u32string decodeUtf8(const std::string& text) {
  std::u32string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
      ++i;  // a continuation byte without its lead, or a byte that never starts a sequence
      continue;
    }
    std::size_t next = i + 1;
    while (next < i + length && next < size && (bytes[next] & 0xC0) == 0x80) {
      value = (value << 6) | (bytes[next] & 0x3F);
      ++next;
    }
    const bool complete = next == i + length;
    i = next;
    if (!complete || value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) continue;
    out.push_back(value);
  }
  return out;
}

template <typename To>
std::basic_string<To> lenientFromUtf8(const std::string& text) {
  const std::u32string decoded = decodeUtf8(text);
  if constexpr (sizeof(To) == sizeof(char32_t)) {
    return std::basic_string<To>(decoded.begin(), decoded.end());
  } else {
    return lenient<To>(decoded);
  }
}

// UTF-16 decoding that drops only the offending unit of a lone or misordered surrogate.
template <typename Out>
Out decodeUtf16(const std::u16string& text) {
  Out out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        out.push_back(static_cast<typename Out::value_type>(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00)));
        ++i;
      }
      continue;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) continue;
    out.push_back(static_cast<typename Out::value_type>(unit));
  }
  return out;
}

}  // namespace

std::wstring utf8_to_wstring(const std::string& text) { return lenientFromUtf8<wchar_t>(text); }
std::wstring utf8_to_utf16_2(const std::string& text) { return utf8_to_wstring(text); }
std::string wstring_to_utf8(const std::wstring& text) { return lenient<char>(text); }
std::string utf16_to_utf8_2(const std::wstring& text) { return wstring_to_utf8(text); }
std::wstring utf8_to_utf16(const std::string& text) { return strict<wchar_t>(text); }
std::string utf16_to_utf8(const std::wstring& text) { return strict<char>(text); }
std::u32string utf8_to_utf32string(const std::string& text) { return lenientFromUtf8<char32_t>(text); }
std::string utf32string_to_utf8(const std::u32string& text) { return lenient<char>(text); }
std::wstring utf16string_to_wstring(const std::u16string& text) { return decodeUtf16<std::wstring>(text); }
std::u16string wstring_to_utf16string(const std::wstring& text) { return lenient<char16_t>(text); }
std::wstring utf32string_to_wstring(const std::u32string& text) {
  return utf8_to_wstring(utf32string_to_utf8(text));
}
std::u32string wstring_to_utf32string(const std::wstring& text) {
  return utf8_to_utf32string(wstring_to_utf8(text));
}

std::string utf8_to_ansi(const std::string& text) { return text; }

std::string ansi_to_utf8(const std::string& text) {
  const char* current = std::setlocale(LC_ALL, nullptr);
  const std::string remembered = current ? current : "C";
  std::setlocale(LC_ALL, "");
  std::wstring wide;
  const std::size_t length = std::mbstowcs(nullptr, text.c_str(), 0);
  bool ok = length != static_cast<std::size_t>(-1);
  if (ok) {
    wide.resize(length);
    ok = std::mbstowcs(wide.data(), text.c_str(), length + 1) != static_cast<std::size_t>(-1);
  }
  std::setlocale(LC_ALL, remembered.c_str());
  return ok ? utf16_to_utf8(wide) : std::string();
}

std::size_t count_utf8_code_points(const std::string& text) {
  std::size_t count = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

namespace experimental {
std::wstring utf8_to_wstring(const std::string& text) { return lenientFromUtf8<wchar_t>(text); }
std::string wstring_to_utf8(const std::wstring& text) { return lenient<char>(text); }
std::u16string utf8_to_utf16(const std::string& text) { return lenientFromUtf8<char16_t>(text); }
std::string utf16_to_utf8(const std::u16string& text) { return lenient<char>(decodeUtf16<std::u32string>(text)); }
}  // namespace experimental

}  // namespace velmora
