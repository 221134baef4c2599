// JSON helpers over nlohmann-json.
#include "velmora/util/json.h"

#include "velmora/core/Log2.h"

#include <boost/exception/diagnostic_information.hpp>
#include <nlohmann/json.hpp>

namespace velmora::json {

json tryParse(const std::string& text) {
  try {
    return json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/false);
  } catch (...) {
    Log2::write_impl(log::warning, "Cannot parse json. Error : " + boost::current_exception_diagnostic_information(true));
    return json();
  }
}

bool exists(const json& j, const std::string& key) {
  if (!j.is_object()) return false;
  const auto found = j.find(key);
  return found != j.end() && !found->is_null();
}

bool exists(const json& j, const json_pointer& pointer) {
  try {
    return !j.at(pointer).is_null();
  } catch (const json::exception&) {
    return false;
  }
}

template <>
boost::optional<std::string> tryGetOpt<std::string>(const json& j, const std::string& key) {
  try {
    if (!exists(j, key)) return boost::none;
    return j.at(key).get<std::string>();
  } catch (...) {
    return boost::none;
  }
}

std::string tryGet(const json& j, const std::string& key, const char* defaultValue) {
  if (auto value = tryGetOpt<std::string>(j, key)) return *value;
  return defaultValue ? defaultValue : "";
}

void iterate_recursive(const json& j, const boost::function<bool(const std::string&, const json&)>& visitor) {
  if (!(j.is_array() || j.is_object()) || j.empty()) return;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string key = j.is_object() ? it.key() : std::string();
    if (visitor(key, *it)) iterate_recursive(*it, visitor);
  }
}

void iterate_recursive(const json& j, int depth,
                       const boost::function<bool(const std::string&, int, const json&)>& visitor) {
  if (!(j.is_array() || j.is_object()) || j.empty()) return;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string key = j.is_object() ? it.key() : std::string();
    if (visitor(key, depth, *it)) iterate_recursive(*it, depth + 1, visitor);
  }
}

}  // namespace velmora::json
