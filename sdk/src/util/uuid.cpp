// UUID generation and text forms over Boost.Uuid.
#include "velmora/util/uuid.h"

#include <boost/uuid/nil_generator.hpp>
#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

namespace velmora {

// Makes random and nil UUIDs and writes them as text, either in Boost's hyphenated lower-case form
// or as 32 bare upper-case digits, which uuidToStringEx wraps as an SQL blob literal.
boost::uuids::uuid generateUuid() {
  boost::uuids::random_generator generator;
  return generator();
}

boost::uuids::uuid generateNullUuid() { return boost::uuids::nil_uuid(); }

std::string generateUuidString() { return boost::uuids::to_string(generateUuid()); }

std::string uuidToString(const boost::uuids::uuid& uuid) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(32);
  for (auto byte : uuid) {
    // High half first: byte 0x3F gives "3F".
    text += digits[byte >> 4];
    text += digits[byte & 15];
  }
  return text;
}

std::string uuidToStringEx(const boost::uuids::uuid& uuid) { return "X'" + uuidToString(uuid) + "'"; }

std::string uuidToStringEx(const boost::optional<boost::uuids::uuid>& uuid) {
  // An absent value becomes the bare word null, without quotes.
  return uuid ? uuidToStringEx(*uuid) : std::string("null");
}

}  // namespace velmora
