// Tolerant access to JSON documents (nlohmann-json): parsing that never throws, key tests that treat
// a null value as absent, string reads with a default, and a depth-first walk in which the visitor
// decides where to descend.
//
// tryParse is strict: comments and trailing commas are refused. A document that cannot be parsed
// gives a null value and one warning "Cannot parse json. Error : <diagnostics>" in the process log.
// Only the forward declarations of nlohmann-json come with this header; include <nlohmann/json.hpp>
// where the values are used.
#pragma once

#include <boost/function.hpp>
#include <boost/optional.hpp>
#include <nlohmann/json_fwd.hpp>

#include <string>

namespace velmora::json {

using json = nlohmann::json;
using json_pointer = nlohmann::json_pointer<std::string>;

json tryParse(const std::string& text);

// True when `j` is an object with the key and the value there is not null.
bool exists(const json& j, const std::string& key);
// True when the value at the pointer exists and is not null.
bool exists(const json& j, const json_pointer& pointer);

template <typename T>
boost::optional<T> tryGetOpt(const json& j, const std::string& key);
// The value when it is a string; none for a missing key, null, or another type.
template <>
boost::optional<std::string> tryGetOpt<std::string>(const json& j, const std::string& key);

// tryGetOpt<std::string>, else the default (a null default gives "").
std::string tryGet(const json& j, const std::string& key, const char* defaultValue);

// Calls the visitor for each child of an array (key "") or object (member name), in order; descends
// into a child when the visitor returns true. Exceptions of the visitor end the walk.
void iterate_recursive(const json& j, const boost::function<bool(const std::string& key, const json& value)>& visitor);
// The same, with `depth` passed for the children of `j` and depth + 1 for theirs.
void iterate_recursive(const json& j, int depth,
                       const boost::function<bool(const std::string& key, int depth, const json& value)>& visitor);

}  // namespace velmora::json
