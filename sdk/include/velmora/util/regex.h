// Guarded regular-expression calls. Every operation builds its regex anew from the pattern, so they
// are re-entrant and keep no state. A failure (a bad pattern, or a match that grows too complex on
// long input) is written once to the process log at warning level with the pattern, and then thrown
// again: a regex error as CurrentRegexError, whose what() names the pattern, anything else unchanged.
//
// The engine is Boost.Regex, not std::regex: libstdc++'s engine recurses once per character and
// overflows the stack on long subjects, where Boost.Regex reports error_complexity / error_stack as
// an exception. The default syntax is ECMAScript with '^', '$' anchored at the ends of the text and
// '.' not matching a newline, as in ECMAScript; match flags default to match_default.
#pragma once

#include "velmora/core/Log2.h"
#include "velmora/core/utf.h"

#include <boost/exception/diagnostic_information.hpp>
#include <boost/optional.hpp>
#include <boost/regex.hpp>

#include <cstdint>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmora {

using regex_match_flags = boost::regex_constants::match_flag_type;
using regex_syntax = boost::regex_constants::syntax_option_type;

inline constexpr regex_match_flags regex_default_flags = boost::regex_constants::match_default;
inline constexpr regex_syntax regex_default_syntax =
    boost::regex_constants::ECMAScript | boost::regex_constants::no_mod_m | boost::regex_constants::no_mod_s;

template <typename Char>
using regex_results = boost::match_results<typename std::basic_string<Char>::const_iterator>;

namespace detail {
inline std::string patternText(const std::string& pattern) { return pattern; }
inline std::string patternText(const char* pattern) { return pattern ? pattern : ""; }
inline std::string patternText(const std::wstring& pattern) { return wstring_to_utf8(pattern); }
inline std::string patternText(const wchar_t* pattern) { return pattern ? wstring_to_utf8(pattern) : ""; }
}  // namespace detail

// "Regex '<pattern>', <error>", the pattern in UTF-8.
template <typename P>
std::string FormRegexErrorMessage(const P& pattern, const std::string& error) {
  return "Regex '" + detail::patternText(pattern) + "', " + error;
}

// A regex error that names its pattern; code() is the one of the original error.
template <typename E>
class CurrentRegexError : public E {
 public:
  template <typename P>
  CurrentRegexError(E error, const P& pattern)
      : E(std::move(error)), message(FormRegexErrorMessage(pattern, E::what())) {}
  const char* what() const noexcept override { return message.c_str(); }

  std::string message;
};

template <typename E, typename P>
[[noreturn]] void HandleCurrentRegexError(const E& error, const P& pattern) {
  Log2::write_impl(log::warning, FormRegexErrorMessage(pattern, error.what()));
  throw CurrentRegexError<E>(error, pattern);
}

template <typename E, typename F, typename P, typename... Args>
std::invoke_result_t<F, const P&, Args...> RegexWrapperFunctionCall(F&& f, const P& pattern, Args&&... args) {
  try {
    return std::invoke(std::forward<F>(f), pattern, std::forward<Args>(args)...);
  } catch (const E& error) {
    HandleCurrentRegexError(error, pattern);
  } catch (...) {
    Log2::write_impl(log::warning,
                     FormRegexErrorMessage(pattern, boost::current_exception_diagnostic_information(true)));
    throw;
  }
}

template <typename F, typename Char, typename P, typename... Args>
auto RegexFunctionCall(F&& f, const std::basic_string<Char>& text, const P& pattern, Args&&... args) {
  return RegexWrapperFunctionCall<boost::regex_error>(
      [&f, &text](const P& p, auto&&... rest) { return f(text, p, std::forward<decltype(rest)>(rest)...); },
      pattern, std::forward<Args>(args)...);
}

// ---- Unguarded operations: call them through RegexFunctionCall.

template <typename Char, typename P>
regex_results<Char> SearchRegexResultsUnsafe(const std::basic_string<Char>& text, const P& pattern,
                                             regex_match_flags flags = regex_default_flags,
                                             regex_syntax options = regex_default_syntax) {
  const boost::basic_regex<Char> regex(pattern, options);
  regex_results<Char> results;
  // Boost leaves the results unspecified when nothing matches; callers expect them empty.
  if (!boost::regex_search(text.cbegin(), text.cend(), results, regex, flags)) return regex_results<Char>();
  return results;
}

// Capture groups 1..size-1 of a match; an unmatched group gives an empty string.
template <typename Char, typename M>
std::vector<std::basic_string<Char>> RegexMatchResultToGroupResult(const M& match) {
  std::vector<std::basic_string<Char>> groups;
  for (std::size_t i = 1; i < match.size(); ++i) {
    groups.push_back(match[i].matched ? std::basic_string<Char>(match[i].first, match[i].second)
                                      : std::basic_string<Char>());
  }
  return groups;
}

// The groups of every successive match.
template <typename Char, typename P>
std::vector<std::vector<std::basic_string<Char>>> SearchRegexGroupsUnsafe(const std::basic_string<Char>& text,
                                                                          const P& pattern) {
  const boost::basic_regex<Char> regex(pattern, regex_default_syntax);
  std::vector<std::vector<std::basic_string<Char>>> all;
  using iterator = boost::regex_iterator<typename std::basic_string<Char>::const_iterator>;
  for (iterator it(text.cbegin(), text.cend(), regex, regex_default_flags), end; it != end; ++it) {
    all.push_back(RegexMatchResultToGroupResult<Char>(*it));
  }
  return all;
}

template <typename Char, typename P, typename R>
std::basic_string<Char> ReplaceRegexUnsafe(const std::basic_string<Char>& text, const P& pattern, const R& replacement,
                                           regex_match_flags flags = regex_default_flags,
                                           regex_syntax options = regex_default_syntax) {
  const boost::basic_regex<Char> regex(pattern, options);
  return boost::regex_replace(text, regex, std::basic_string<Char>(replacement), flags);
}

// Every match replaced by formatter(match); format_first_only has no effect.
template <typename Char, typename P, typename Fmt>
std::basic_string<Char> ReplaceRegexFormatterUnsafe(const std::basic_string<Char>& text, const P& pattern,
                                                    Fmt&& formatter, regex_match_flags flags = regex_default_flags,
                                                    regex_syntax options = regex_default_syntax) {
  const boost::basic_regex<Char> regex(pattern, options);
  using iterator = boost::regex_iterator<typename std::basic_string<Char>::const_iterator>;
  iterator it(text.cbegin(), text.cend(), regex, flags), end;
  if (it == end) return text;
  std::basic_string<Char> result;
  auto rest = text.cbegin();
  for (; it != end; ++it) {
    const auto& match = *it;
    result.append(rest, match[0].first);
    result += formatter(match);
    rest = match[0].second;
  }
  result.append(rest, text.cend());
  return result;
}

// ---- Guarded operations.

// The text of capture group `group` of the first match; none when nothing matches, the group does
// not exist (a negative number included) or did not take part.
template <typename Char, typename P>
boost::optional<std::basic_string<Char>> SearchRegexOpt(const std::basic_string<Char>& text, const P& pattern,
                                                        int group, regex_match_flags flags = regex_default_flags,
                                                        regex_syntax options = regex_default_syntax) {
  const auto results = RegexFunctionCall(&SearchRegexResultsUnsafe<Char, P>, text, pattern, flags, options);
  if (group < 0 || group >= static_cast<long long>(results.size()) || !results[group].matched) return boost::none;
  return std::basic_string<Char>(results[group].first, results[group].second);
}

// regex_match over the whole range [first, last): empty unless the whole range matches.
template <typename Iterator, typename S>
boost::match_results<Iterator> MatchRegexResults(Iterator first, Iterator last, const S& pattern) {
  using Char = typename std::iterator_traits<Iterator>::value_type;
  return RegexWrapperFunctionCall<boost::regex_error>(
      [first, last](const S& p) {
        const boost::basic_regex<Char> regex(p, regex_default_syntax);
        boost::match_results<Iterator> results;
        if (!boost::regex_match(first, last, results, regex, regex_default_flags)) return boost::match_results<Iterator>();
        return results;
      },
      pattern);
}

// Replacement with the "$1" format rules; a result that would be empty gives back the input.
template <typename Char, typename P, typename R>
std::basic_string<Char> ReplaceRegex(const std::basic_string<Char>& text, const P& pattern, const R& replacement,
                                     regex_match_flags flags = regex_default_flags,
                                     regex_syntax options = regex_default_syntax) {
  auto result = RegexFunctionCall(&ReplaceRegexUnsafe<Char, P, R>, text, pattern, replacement, flags, options);
  return result.empty() ? text : result;
}

template <typename Char, typename P, typename Fmt>
std::basic_string<Char> ReplaceRegexFormatter(const std::basic_string<Char>& text, const P& pattern, Fmt&& formatter,
                                              regex_match_flags flags = regex_default_flags,
                                              regex_syntax options = regex_default_syntax) {
  auto result = RegexFunctionCall(
      [&formatter](const std::basic_string<Char>& t, const P& p, regex_match_flags f, regex_syntax o) {
        return ReplaceRegexFormatterUnsafe(t, p, formatter, f, o);
      },
      text, pattern, flags, options);
  return result.empty() ? text : result;
}

// Turns capture group 1, a hexadecimal number, into that character in UTF-8 (nothing for a
// surrogate or a value above U+10FFFF); gives group 1 back when it is no number.
struct ReplaceHexCodesFmt {
  std::string operator()(const regex_results<char>& match) const {
    const std::string digits = match.size() > 1 && match[1].matched ? match[1].str() : std::string();
    try {
      const auto code = static_cast<char32_t>(static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16)));
      return utf32string_to_utf8(std::u32string(1, code));
    } catch (...) {
      return digits;
    }
  }
};

}  // namespace velmora
