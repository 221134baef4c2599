// The public suffixes ("com", "co.uk", every name under "*.ck" but "www.ck", ...) under which
// nobody may set a cookie for all the domains below. Read from a list in the common text format:
// one rule a line, "//" comments, "*." wildcard rules and "!" exception rules; rules in Unicode
// also match the host's ASCII (xn--) form.
#pragma once

#include <boost/utility/string_view.hpp>

#include <string>
#include <unordered_set>

namespace velmora::http::detail {

class public_suffix_list {
 public:
  // An empty list: only single-label names are public suffixes.
  public_suffix_list() = default;

  // Reads the list file; a file that cannot be read gives the empty list.
  static public_suffix_list from_file(const std::string& path);
  static public_suffix_list from_text(boost::string_view text);

  // The list of the system's data file, read once on first use.
  static const public_suffix_list& system();

  // `domain` in lower case, without a trailing dot.
  bool is_public_suffix(boost::string_view domain) const;
  bool empty() const { return rules_.empty() && wildcards_.empty() && exceptions_.empty(); }

 private:
  void add_rule(std::string rule);

  std::unordered_set<std::string> rules_;       // "co.uk"
  std::unordered_set<std::string> wildcards_;   // "ck" for "*.ck"
  std::unordered_set<std::string> exceptions_;  // "www.ck" for "!www.ck"
};

}  // namespace velmora::http::detail
