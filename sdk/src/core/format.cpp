/*
 * Shortens a type name to a label without namespaces or template arguments: "a::Box<b::C>" gives
 * "Box<...>".
 */
#include "velmora/core/format.h"

namespace velmora::aux {

std::string class_name(std::string&& typeName) {
  bool templated = false;
  const auto angle = typeName.find('<');
  if (angle != std::string::npos) {
    // Cut before the search for "::", which could otherwise match inside the arguments.
    typeName.erase(angle);
    templated = true;
  }
  const auto colons = typeName.rfind("::");
  std::string label = colons == std::string::npos ? typeName : typeName.substr(colons + 2);
  if (templated) label += "<...>";
  return label;
}

}  // namespace velmora::aux
