// Building log message texts from Boost.Format patterns with positional placeholders ("%1%").
// format() lets formatting errors out; format_safe() turns any error into a readable fallback
// text, so a log call never fails because its pattern and arguments disagree.
#pragma once

#include <boost/exception/diagnostic_information.hpp>
#include <boost/format.hpp>

#include <string>
#include <utility>

namespace velmora {

// Narrow-to-wide conversion that the wchar_t traits below rely on for error text.
std::wstring utf8_to_wstring(const std::string& text);

namespace aux {

// Left undefined on purpose: format_safe() compiles only for the character types specialised
// below, char and wchar_t.
template <typename Char>
struct format_traits;

template <>
struct format_traits<char> {
  // The function-local static is built on first use, so a log call made during another unit's
  // static initialisation still finds the text.
  static const std::string& preamble() {
    static const std::string text = "Can't apply format: pattern: '";
    return text;
  }
  static const std::string& suffix() {
    static const std::string text = "', error: ";
    return text;
  }
  static std::string transform(std::string text) { return text; }
};

template <>
struct format_traits<wchar_t> {
  static const std::wstring& preamble() {
    static const std::wstring text = L"Can't apply format: pattern: '";
    return text;
  }
  static const std::wstring& suffix() {
    static const std::wstring text = L"', error: ";
    return text;
  }
  // Boost's diagnostic text is narrow whatever the pattern's type, so the wide fallback has to
  // convert it.
  static std::wstring transform(std::string text) { return utf8_to_wstring(text); }
};

// The left fold feeds arguments in call order, f % a % b, so the first one fills %1%; with no
// arguments it leaves f untouched.
template <typename Char, typename Traits, typename Alloc, typename... Arguments>
void print(boost::basic_format<Char, Traits, Alloc>& f, Arguments&&... arguments) {
  (void)(f % ... % std::forward<Arguments>(arguments));
}

template <typename Char = char, typename Traits = std::char_traits<Char>,
          typename Alloc = std::allocator<Char>, typename... Arguments>
std::basic_string<Char, Traits, Alloc> format(const Char* pattern, Arguments&&... arguments) {
  boost::basic_format<Char, Traits, Alloc> f(pattern);
  // A count mismatch must throw: "%1% %2%" with one argument fails in str(), "%1%" with two fails
  // inside print().
  f.exceptions(boost::io::all_error_bits);
  print(f, std::forward<Arguments>(arguments)...);
  return f.str();
}

template <typename Char = char, typename Traits = std::char_traits<Char>,
          typename Alloc = std::allocator<Char>, typename... Arguments>
std::basic_string<Char, Traits, Alloc> format_safe(const Char* pattern, Arguments&&... arguments) {
  // Forwarded arguments may already be moved from when the handler runs, so the fallback uses only
  // the pattern and the exception.
  try {
    return format<Char, Traits, Alloc>(pattern, std::forward<Arguments>(arguments)...);
  } catch (...) {
    using traits = format_traits<Char>;
    // Going through c_str() lets the default-traits texts join a string with another Traits or
    // Alloc.
    std::basic_string<Char, Traits, Alloc> text(traits::preamble().c_str());
    text += pattern;
    text += traits::suffix().c_str();
    // Has to be called inside the handler, since it reads the exception currently being handled.
    text += traits::transform(boost::current_exception_diagnostic_information(true)).c_str();
    return text;
  }
}

// The pattern passes as a C string, so it ends at its first embedded null character.
template <typename Char = char, typename Traits = std::char_traits<Char>,
          typename Alloc = std::allocator<Char>, typename... Arguments>
std::basic_string<Char, Traits, Alloc> format_safe(const std::basic_string<Char, Traits, Alloc>& pattern,
                                                   Arguments&&... arguments) {
  return format_safe<Char, Traits, Alloc>(pattern.c_str(), std::forward<Arguments>(arguments)...);
}

// "velmora::sqlite::Connection" -> "Connection"; "velmora::ExecutionQueue<int>" -> "ExecutionQueue<...>".
// An unqualified name is kept whole ("Foo<int>" -> "Foo<...>"); a name ending in "::" gives "".
std::string class_name(std::string&& typeName);

}  // namespace aux
}  // namespace velmora
