// Text helpers shared by the cookie, its parser and the cookie store.
#pragma once

#include <boost/utility/string_view.hpp>

#include <cstddef>

namespace velmora::http::detail {

// Splits `text` at `separator` into at most `max` parts written to `out`, and returns their count.
// An empty text has no parts; a separator that is the last byte starts no empty part, a leading or
// doubled one does. A text that needs more than `max` parts throws std::range_error
// "can't split range".
std::size_t split(boost::string_view text, char separator, boost::string_view* out, std::size_t max);

// ASCII lower case: host names and domains are compared in it.
inline char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool iequals_ascii(boost::string_view a, boost::string_view b);

// True for a dotted IPv4 address or an IPv6 address (bracketed or not): such hosts only ever match
// a cookie domain that equals them.
bool is_ip_address(boost::string_view host);

// RFC 6265 domain matching, on lower-case texts: the host equals the domain, or it is a host name
// that ends with the domain on a label boundary.
bool domain_matches(boost::string_view host, boost::string_view domain);

}  // namespace velmora::http::detail
