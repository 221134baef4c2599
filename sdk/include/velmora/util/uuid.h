// Random (version 4) and nil UUIDs, and their text forms: canonical lower-case with dashes, and
// 32 upper-case hexadecimal digits, bare or as an SQL blob literal X'...'.
#pragma once

#include <boost/optional.hpp>
#include <boost/uuid/uuid.hpp>

#include <string>

namespace velmora {

// A fresh generator per call: no generator state is shared between threads.
boost::uuids::uuid generateUuid();
boost::uuids::uuid generateNullUuid();
// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx"
std::string generateUuidString();
// 32 upper-case hexadecimal digits, byte 0 first.
std::string uuidToString(const boost::uuids::uuid& uuid);
// "X'<32 digits>'"
std::string uuidToStringEx(const boost::uuids::uuid& uuid);
// As above, or "null" when there is no value.
std::string uuidToStringEx(const boost::optional<boost::uuids::uuid>& uuid);

}  // namespace velmora
