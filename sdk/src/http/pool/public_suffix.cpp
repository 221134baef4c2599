// Public suffix rules: loading a list and asking whether a domain is a public suffix.
#include "public_suffix.h"

#include "cookie_text.h"
#include "velmora/core/utf.h"

#include <fstream>
#include <iterator>
#include <sstream>

#ifndef VELMORA_PUBLIC_SUFFIX_FILE
// Used when the build defines no path of its own.
#define VELMORA_PUBLIC_SUFFIX_FILE "/usr/share/publicsuffix/public_suffix_list.dat"
#endif

namespace velmora::http::detail {

namespace {

// Punycode (RFC 3492) of one label's code points, without the "xn--" prefix; empty on overflow.
std::string punycode(const std::u32string& input) {
  constexpr std::uint32_t base = 36, tmin = 1, tmax = 26, skew = 38, damp = 700;
  auto adapt = [](std::uint32_t delta, std::uint32_t points, bool first) {
    delta = first ? delta / damp : delta / 2;
    delta += delta / points;
    std::uint32_t k = 0;
    while (delta > ((base - tmin) * tmax) / 2) {
      delta /= base - tmin;
      k += base;
    }
    return k + (base - tmin + 1) * delta / (delta + skew);
  };
  // Values 0 to 25 give 'a' to 'z', 26 to 35 give '0' to '9'.
  auto digit = [](std::uint32_t d) { return static_cast<char>(d < 26 ? 'a' + d : '0' + (d - 26)); };

  std::string output;
  for (char32_t c : input)
    if (c < 0x80) output.push_back(static_cast<char>(c));
  const std::uint32_t basic = static_cast<std::uint32_t>(output.size());
  if (basic > 0) output.push_back('-');

  std::uint32_t n = 0x80, delta = 0, bias = 72, handled = basic;
  // Each round encodes the smallest code point not yet handled. For "bücher" the output starts as
  // "bcher-"; delta becomes (252 - 128) * 6 = 744, the "b" before the "ü" makes it 745, and that
  // is written as "kva": "bcher-kva".
  while (handled < input.size()) {
    std::uint32_t m = UINT32_MAX;
    for (char32_t c : input)
      if (c >= n && c < m) m = c;
    // Tests by division before the product is formed, since the unsigned sum would wrap without
    // notice.
    if ((m - n) > (UINT32_MAX - delta) / (handled + 1)) return {};
    delta += (m - n) * (handled + 1);
    n = m;
    for (char32_t c : input) {
      if (c < n && ++delta == 0) return {};
      if (c != n) continue;
      std::uint32_t q = delta;
      for (std::uint32_t k = base;; k += base) {
        const std::uint32_t t = k <= bias ? tmin : (k >= bias + tmax ? tmax : k - bias);
        if (q < t) break;
        output.push_back(digit(t + (q - t) % (base - t)));
        q = (q - t) / (base - t);
      }
      output.push_back(digit(q));
      bias = adapt(delta, handled + 1, handled == basic);
      delta = 0;
      ++handled;
    }
    ++delta;
    ++n;
  }
  return output;
}

// The rule with every label that is not plain ASCII in its "xn--" form.
std::string ascii_form(const std::string& rule) {
  std::string result;
  std::size_t start = 0;
  for (;;) {
    // Without a further dot find() gives npos, and the minimum turns that into the end of the
    // text, so the last label needs no special case.
    const std::size_t end = std::min(rule.find('.', start), rule.size());
    const std::string label = rule.substr(start, end - start);
    bool ascii = true;
    // Read as unsigned char: where char is signed, bytes from 0x80 up would be negative and pass
    // as ASCII.
    for (unsigned char c : label) ascii = ascii && c < 0x80;
    // The test of start keeps the dot after an empty first label, when result is still empty.
    if (!result.empty() || start != 0) result.push_back('.');
    if (ascii) {
      result += label;
    } else {
      const std::string encoded = punycode(utf8_to_utf32string(label));
      // One label that can't be encoded drops the whole ASCII form; add_rule() then stores only
      // the rule as written.
      if (encoded.empty()) return {};
      result += "xn--" + encoded;
    }
    if (end >= rule.size()) break;
    start = end + 1;
  }
  return result;
}

bool has_non_ascii(const std::string& text) {
  for (unsigned char c : text)
    if (c >= 0x80) return true;
  return false;
}

}  // namespace

// Stores a rule with non-ASCII labels twice, as written and in its "xn--" form, so either spelling
// is found. The recursion ends after one step, because the converted rule is pure ASCII.
void public_suffix_list::add_rule(std::string rule) {
  for (char& c : rule) c = ascii_lower(c);
  if (has_non_ascii(rule)) {
    std::string ascii = ascii_form(rule);
    if (!ascii.empty()) add_rule(std::move(ascii));
  }
  if (rule.size() > 1 && rule[0] == '!') {
    exceptions_.insert(rule.substr(1));
  } else if (rule.size() > 2 && rule.compare(0, 2, "*.") == 0) {
    wildcards_.insert(rule.substr(2));
  } else if (rule != "*") {
    rules_.insert(std::move(rule));
  }
}

public_suffix_list public_suffix_list::from_text(boost::string_view text) {
  public_suffix_list list;
  std::size_t start = 0;
  while (start < text.size()) {
    // The last line may lack its newline; start then passes the end and stops the loop.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    boost::string_view line = text.substr(start, end - start);
    start = end + 1;
    // A rule is the line's first word; comments start with "//".
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    // '\r' ends the word too, so files with CRLF line ends load the same.
    const std::size_t word_end = std::min(line.find_first_of(" \t\r"), line.size());
    line = line.substr(0, word_end);
    if (line.empty() || line.starts_with("//")) continue;
    list.add_rule(std::string(line));
  }
  return list;
}

public_suffix_list public_suffix_list::from_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that can't be opened gives an empty list, under which only the empty domain and single
  // labels count as public suffixes.
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return from_text(text.str());
}

const public_suffix_list& public_suffix_list::system() {
  // Read once, at the first call; later changes to the file are not seen by the running process.
  static const public_suffix_list list = from_file(VELMORA_PUBLIC_SUFFIX_FILE);
  return list;
}

// Keys are compared exactly and the rules are in ASCII lower case, so the domain must be as well.
bool public_suffix_list::is_public_suffix(boost::string_view domain) const {
  if (domain.empty()) return true;
  const std::string key(domain);
  // An exception rule names a registrable domain under a wildcard.
  if (exceptions_.count(key)) return false;
  if (rules_.count(key)) return true;
  const std::size_t dot = key.find('.');
  if (dot == std::string::npos) return true;  // the implicit "*" rule
  // A wildcard covers exactly one label: under "*.ck", "foo.ck" is a public suffix, but "a.foo.ck"
  // is not, because its parent "foo.ck" is not in the set.
  return wildcards_.count(key.substr(dot + 1)) != 0;
}

}  // namespace velmora::http::detail
