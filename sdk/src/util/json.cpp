// JSON helpers over nlohmann-json.
#include "velmora/util/json.h"

#include "velmora/core/Log2.h"

#include <boost/exception/diagnostic_information.hpp>
#include <nlohmann/json.hpp>

#include <vector>

namespace velmora::json {

// Parses JSON text and reads values from it without letting errors reach the caller: a failed
// parse is logged and becomes a null value, and a failed lookup becomes false, none or a default.
// The lookups build on one another, from exists through tryGetOpt to tryGet, so a key holding null
// counts as absent in all three. The recursive visitors share one walk that keeps its position in
// an explicit stack.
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

// at() throws for a path that does not resolve, and that is taken as absence; a null at the end of
// the path counts as absent too.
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
    // There is no conversion to text: a number under the key makes get throw, which ends as none.
    return j.at(key).get<std::string>();
  } catch (...) {
    return boost::none;
  }
}

std::string tryGet(const json& j, const std::string& key, const char* defaultValue) {
  if (auto value = tryGetOpt<std::string>(j, key)) return *value;
  return defaultValue ? defaultValue : "";
}

namespace {

// Depth-first, pre-order, on a stack of its own: a document nested however deep never exhausts the
// thread's stack. `visit(key, depth, child)` says whether to descend into the child.
template <typename Visit>
void walk(const json& j, int depth, const Visit& visit) {
  // The root itself is not visited, only what is below it; a scalar or an empty container has
  // nothing to visit.
  if (!(j.is_array() || j.is_object()) || j.empty()) return;
  struct Level {
    const json* node;
    json::const_iterator next;
    int depth;
  };
  std::vector<Level> stack;
  stack.push_back({&j, j.cbegin(), depth});
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next == level.node->cend()) {
      stack.pop_back();
      continue;
    }
    const json& child = *level.next;
    // Array elements get an empty key, since key() throws on an iterator that is not over an
    // object.
    const std::string key = level.node->is_object() ? level.next.key() : std::string();
    const int childDepth = level.depth;
    // Advancing before the push lets the walk resume at the next sibling once the child's level is
    // popped. {"a":[1,2]} from depth 0 visits "a" at 0, then 1 and 2 at depth 1.
    ++level.next;
    // `level` may move with the push below; nothing reads it after this point.
    if (visit(key, childDepth, child) && (child.is_array() || child.is_object()) && !child.empty())
      stack.push_back({&child, child.cbegin(), childDepth + 1});
  }
}

}  // namespace

void iterate_recursive(const json& j, const boost::function<bool(const std::string&, const json&)>& visitor) {
  walk(j, 0, [&visitor](const std::string& key, int, const json& value) { return visitor(key, value); });
}

void iterate_recursive(const json& j, int depth,
                       const boost::function<bool(const std::string&, int, const json&)>& visitor) {
  walk(j, depth, visitor);
}

}  // namespace velmora::json
