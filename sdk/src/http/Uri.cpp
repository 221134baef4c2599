/*
 * Takes URLs apart, merges them piece by piece and writes them back as text. UriBuilder collects
 * the parts, and its url() can be called repeatedly: each call adds to the path and query already
 * gathered and replaces the other parts it finds. A Uri is the finished value, which resolves "."
 * and ".." and produces the string. UriHandler keeps one builder alive so that relative URLs can
 * be applied on top of a base.
 */
#include "velmora/http/Uri.h"

#include "split.h"

#include "velmora/util/text.h"

#include <utility>

namespace velmora::http {

std::string buildParamString(const std::string& name, const std::string& value) {
  // A parameter without a name gives an empty string, and one without a value gives the bare name
  // with no "=". Neither part is escaped here.
  if (name.empty()) return {};
  if (value.empty()) return name;
  return name + "=" + value;
}

std::string joinQueryParameters(const std::vector<std::string>& parts) { return detail::joinNotEmpty(parts, "&"); }

Uri::Uri(std::string scheme_, std::string authority_, std::vector<std::string> path_, std::string resource_,
         UriQuery query_, std::string fragment_)
    : scheme(std::move(scheme_)), authority(std::move(authority_)), path(simplifyPath(std::move(path_))),
      resource(std::move(resource_)), query(std::move(query_)), fragment(std::move(fragment_)) {}

std::vector<std::string> Uri::simplifyPath(std::vector<std::string> segments) {
  std::vector<std::string> simplified;
  for (auto& segment : segments) {
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      // A ".." removes the segment before it; with nothing left to remove, it is kept. So a, b,
      // "..", c becomes a, c, while a, "..", ".." becomes a single "..".
      if (!simplified.empty() && simplified.back() != "..") {
        simplified.pop_back();
      } else {
        simplified.push_back(std::move(segment));
      }
      continue;
    }
    simplified.push_back(std::move(segment));
  }
  return simplified;
}

std::string Uri::operator()() const {
  std::string text;
  if (!scheme.empty()) text += scheme + "://";
  text += authority;
  text += '/';
  // Changes nothing for a path as the constructor stored it, since simplifying twice gives the
  // same result as once.
  const auto segments = simplifyPath(path);
  if (!segments.empty()) text += detail::joinNotEmpty(segments, "/") + "/";
  text += resource;
  const std::string queryText = formUriQueryString(query);
  if (!queryText.empty()) text += "?" + queryText;
  if (!fragment.empty()) text += "#" + fragment;
  return text;
}

UriBuilder& UriBuilder::scheme(std::string scheme) {
  scheme_ = std::move(scheme);
  return *this;
}

UriBuilder& UriBuilder::authority(std::string authority) {
  authority_ = std::move(authority);
  return *this;
}

UriBuilder& UriBuilder::path(std::string path) {
  return this->path(Split(std::move(path), '/', boost::algorithm::token_compress_on));
}

UriBuilder& UriBuilder::path(std::vector<std::string> segments) { return path(segments.begin(), segments.end()); }

UriBuilder& UriBuilder::path(std::vector<std::string>::iterator first, std::vector<std::string>::iterator last) {
  for (; first != last; ++first) {
    // Segments are appended to the path so far, and empty ones, such as those from a leading or
    // doubled slash, are dropped. The strings are moved out of the caller's range, which must not
    // be read afterwards.
    if (!first->empty()) path_.push_back(std::move(*first));
  }
  return *this;
}

UriBuilder& UriBuilder::clearPath() {
  path_.clear();
  return *this;
}

UriBuilder& UriBuilder::resource(std::string resource) {
  resource_ = std::move(resource);
  return *this;
}

UriBuilder& UriBuilder::clearResource() {
  resource_.clear();
  return *this;
}

UriBuilder& UriBuilder::query(std::string query) {
  static const std::string QUERY_PARAM_SEP = "=";
  UriQuery parsed;
  for (const auto& piece : detail::SplitAny(std::move(query), "&;", boost::algorithm::token_compress_on)) {
    auto [name, value] = SplitByFirstSeparator(piece, QUERY_PARAM_SEP);
    if (name.empty()) continue;
    parsed.emplace(std::move(name), std::move(value));  // a repeated name keeps its first value
  }
  return this->query(std::move(parsed));
}

UriBuilder& UriBuilder::query(UriQuery parameters) {
  // Overwrites a parameter that is already there, unlike the parsing above: query("a=1&a=2")
  // stores 1, and a later query("a=3") changes it to 3.
  for (auto& [name, value] : parameters) query_[name] = std::move(value);
  return *this;
}

UriBuilder& UriBuilder::clearQuery() {
  query_.clear();
  return *this;
}

UriBuilder& UriBuilder::removeQueryParameter(const std::string& name) {
  query_.erase(name);
  return *this;
}

UriBuilder& UriBuilder::fragment(std::string fragment) {
  fragment_ = std::move(fragment);
  return *this;
}

UriBuilder& UriBuilder::clearFragment() {
  fragment_.clear();
  return *this;
}

namespace {
[[noreturn]] void throwIncorrect(const std::string& rest) {
  throw UriException("Uri part '" + rest + "' is incorrect");
}
}  // namespace

UriBuilder& UriBuilder::url(std::string url) {
  if (url.empty()) throw UriException("Url is empty");
  std::string rest = std::move(url);

  bool hasScheme = false;
  {
    // The order of the splits matters. The fragment is cut off before the query, so in "h/a#f?x"
    // the "?x" stays part of the fragment. More than one "://", "#" or "?" in the text being split
    // throws.
    auto pieces = SplitBySeparator(rest, "://", boost::algorithm::token_compress_off);
    if (pieces.size() > 2 || (pieces.size() == 2 && pieces[0].empty())) throwIncorrect(rest);
    if (pieces.size() == 2) {
      scheme_ = std::move(pieces[0]);
      rest = std::move(pieces[1]);
      hasScheme = true;
    }
  }
  {
    auto pieces = Split(rest, '#', boost::algorithm::token_compress_off);
    if (pieces.size() > 2) throwIncorrect(rest);
    if (pieces.size() == 2) fragment_ = std::move(pieces[1]);
    rest = std::move(pieces[0]);
  }
  {
    auto pieces = Split(rest, '?', boost::algorithm::token_compress_off);
    if (pieces.size() > 2) throwIncorrect(rest);
    if (pieces.size() == 2) query(std::move(pieces[1]));
    rest = std::move(pieces[0]);
  }
  auto pieces = Split(rest, '/', boost::algorithm::token_compress_off);
  std::size_t first = 0;
  // After a scheme the first piece is the authority. Without one it is taken as the authority only
  // if none is known yet and it isn't empty, "." or "..", so "x/y" added to a base extends the
  // path instead of replacing the host.
  if (hasScheme) {
    authority_ = pieces[0];
    first = 1;
  } else if (authority_.empty() && !pieces[0].empty() && pieces[0] != "." && pieces[0] != "..") {
    authority_ = pieces[0];
    first = 1;
  }
  // Text after the last slash is the resource: "h/a/b" gives path a and resource b, whereas "h/a/"
  // leaves the stored resource alone. The check on first keeps a lone host from being taken as a
  // resource too.
  if (first < pieces.size() && (rest.empty() || rest.back() != '/')) {
    resource_ = std::move(pieces.back());
    pieces.pop_back();
  }
  if (first < pieces.size()) path(pieces.begin() + static_cast<long>(first), pieces.end());
  return *this;
}

Uri UriBuilder::operator()() {
  // Moves the parts out and resets the builder, so a second call starts from nothing. The const
  // overload copies them and leaves the builder usable.
  Uri uri(std::move(scheme_), std::move(authority_), std::move(path_), std::move(resource_), std::move(query_),
          std::move(fragment_));
  *this = UriBuilder();
  return uri;
}

Uri UriBuilder::operator()() const { return Uri(scheme_, authority_, path_, resource_, query_, fragment_); }

UriHandler::UriHandler(std::string url) { builder_.url(std::move(url)); }

UriHandler& UriHandler::addUrl(std::string url) {
  builder_.url(std::move(url));
  return *this;
}

UriHandler& UriHandler::clearPath() {
  builder_.clearPath();
  return *this;
}

UriHandler& UriHandler::clearResource() {
  builder_.clearResource();
  return *this;
}

UriHandler& UriHandler::clearFragment() {
  builder_.clearFragment();
  return *this;
}

UriHandler& UriHandler::clearQuery() {
  builder_.clearQuery();
  return *this;
}

std::string UriHandler::operator()() {
  // The const reference selects the copying overload; calling builder_ directly would empty it,
  // and the next call or addUrl would lose the base.
  const UriBuilder& builder = builder_;
  return builder()();
}

}  // namespace velmora::http
