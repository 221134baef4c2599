// A small URI model of six parts (scheme, authority, directory segments, last segment, query map,
// fragment): `Uri` turns the parts into text, `UriBuilder` collects and merges them, `UriHandler`
// holds a builder made from a URL. Nothing is percent-encoded or decoded here.
#pragma once

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmora::http {

class UriException : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

using UriQuery = std::unordered_map<std::string, std::string>;

// "name=value"; the name alone for an empty value; nothing for an empty name.
std::string buildParamString(const std::string& name, const std::string& value);
// The parts that are not empty, joined with "&".
std::string joinQueryParameters(const std::vector<std::string>& parts);

// Every parameter through buildParamString, in the map's order, joined with "&".
template <class Map>
std::string formUriQueryString(const Map& parameters) {
  std::vector<std::string> parts;
  parts.reserve(parameters.size());
  for (const auto& [name, value] : parameters) parts.push_back(buildParamString(name, value));
  return joinQueryParameters(parts);
}

class Uri {
 public:
  Uri() = default;
  Uri(std::string scheme, std::string authority, std::vector<std::string> path, std::string resource,
      UriQuery query, std::string fragment);

  // Drops empty and "." segments; ".." removes the segment before it, or stays when there is none.
  static std::vector<std::string> simplifyPath(std::vector<std::string> segments);

  bool isValid() const { return !scheme.empty() && !authority.empty(); }
  // scheme "://" authority "/" [segments "/"] resource ["?" query] ["#" fragment]
  std::string operator()() const;

  std::string scheme;
  std::string authority;
  std::vector<std::string> path;
  std::string resource;
  UriQuery query;
  std::string fragment;
};

class UriBuilder {
 public:
  UriBuilder& scheme(std::string scheme);
  UriBuilder& authority(std::string authority);
  // Appends the non-empty segments of a "/"-separated text.
  UriBuilder& path(std::string path);
  UriBuilder& path(std::vector<std::string> segments);
  UriBuilder& path(std::vector<std::string>::iterator first, std::vector<std::string>::iterator last);
  UriBuilder& clearPath();
  UriBuilder& resource(std::string resource);
  UriBuilder& clearResource();
  // Merges "a=1&b;c=3": pieces split at "&" or ";", a name without "=" has an empty value, empty
  // names are dropped, the first value of a repeated name wins; merged values overwrite.
  UriBuilder& query(std::string query);
  UriBuilder& query(UriQuery parameters);
  UriBuilder& clearQuery();
  UriBuilder& removeQueryParameter(const std::string& name);
  UriBuilder& fragment(std::string fragment);
  UriBuilder& clearFragment();
  // Merges the parts of a URL text into the builder. Throws UriException for an empty text, and for
  // more than one "://", "#" or "?", or an empty scheme before "://".
  UriBuilder& url(std::string url);

  // Moves the parts into a Uri and leaves the builder empty.
  Uri operator()();
  Uri operator()() const;

 private:
  std::string scheme_;
  std::string authority_;
  std::vector<std::string> path_;
  std::string resource_;
  UriQuery query_;
  std::string fragment_;
};

class UriHandler {
 public:
  explicit UriHandler(std::string url);
  UriHandler& addUrl(std::string url);
  UriHandler& clearPath();
  UriHandler& clearResource();
  UriHandler& clearFragment();
  UriHandler& clearQuery();
  // The text of the URI; the handler is unchanged.
  std::string operator()();

 private:
  UriBuilder builder_;
};

}  // namespace velmora::http
