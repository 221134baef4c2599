// KeyValueMap over a std::map kept behind its implementation object.
#include "velmora/async/KeyValueMap.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/lexical_cast.hpp>

#include <map>

namespace velmora {

// Keeps string pairs in an ordered map behind a pointer, so iteration runs in key order and the
// container type stays out of the interface. Copying a KeyValueMap clones the map, while moving or
// swapping passes only the pointer. The iterators use the same scheme: each owns a small object
// holding one std::map iterator, and copies of it are independent. Lookups do not insert missing
// keys; set() and applyFrom(), which goes through set(), are what add them.
struct KeyValueMap::Impl {
  std::map<std::string, std::string, std::less<std::string>> values;
  std::unique_ptr<Impl> clone() const { return std::make_unique<Impl>(*this); }
};

struct KeyValueMap::iterator::Impl {
  std::map<std::string, std::string>::iterator it;
};
struct KeyValueMap::const_iterator::Impl {
  std::map<std::string, std::string>::const_iterator it;
};

KeyValueMap::iterator::iterator(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
KeyValueMap::iterator::iterator(const iterator& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
KeyValueMap::iterator& KeyValueMap::iterator::operator=(const iterator& other) {
  // The copy is built before the old object is released, which keeps self-assignment correct.
  impl_ = std::make_unique<Impl>(*other.impl_);
  return *this;
}
KeyValueMap::iterator::~iterator() = default;
KeyValueMap::value_type& KeyValueMap::iterator::operator*() const { return *impl_->it; }
KeyValueMap::iterator& KeyValueMap::iterator::operator++() {
  ++impl_->it;
  return *this;
}
KeyValueMap::iterator KeyValueMap::iterator::operator++(int) {
  // The position is copied before the step; the copy owns its own Impl, so advancing this iterator
  // leaves it where it was.
  iterator before(*this);
  ++*this;
  return before;
}
// Compares positions, not contents, so both iterators must come from the same map.
bool operator==(const KeyValueMap::iterator& a, const KeyValueMap::iterator& b) { return a.impl_->it == b.impl_->it; }

KeyValueMap::const_iterator::const_iterator(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Converts a mutable iterator to a const one at the same position, which lets the two kinds be
// compared after conversion.
KeyValueMap::const_iterator::const_iterator(const iterator& other)
    : impl_(std::make_unique<Impl>(Impl{other.impl_->it})) {}
KeyValueMap::const_iterator::const_iterator(const const_iterator& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
KeyValueMap::const_iterator& KeyValueMap::const_iterator::operator=(const const_iterator& other) {
  impl_ = std::make_unique<Impl>(*other.impl_);
  return *this;
}
KeyValueMap::const_iterator::~const_iterator() = default;
const KeyValueMap::value_type& KeyValueMap::const_iterator::operator*() const { return *impl_->it; }
KeyValueMap::const_iterator& KeyValueMap::const_iterator::operator++() {
  ++impl_->it;
  return *this;
}
KeyValueMap::const_iterator KeyValueMap::const_iterator::operator++(int) {
  const_iterator before(*this);
  ++*this;
  return before;
}
bool operator==(const KeyValueMap::const_iterator& a, const KeyValueMap::const_iterator& b) {
  return a.impl_->it == b.impl_->it;
}

KeyValueMap::KeyValueMap() : impl_(std::make_unique<Impl>()) {}
KeyValueMap::KeyValueMap(const KeyValueMap& other) : impl_(other.impl_->clone()) {}
// The source gives up its Impl, so afterwards it may only be destroyed, swapped or assigned to;
// the other methods dereference that pointer.
KeyValueMap::KeyValueMap(KeyValueMap&& other) noexcept = default;
KeyValueMap& KeyValueMap::operator=(const KeyValueMap& other) {
  // The clone is complete before the old map is dropped, so a failed allocation leaves this map
  // unchanged.
  if (this != &other) impl_ = other.impl_->clone();
  return *this;
}
KeyValueMap& KeyValueMap::operator=(KeyValueMap&& other) noexcept = default;
KeyValueMap::~KeyValueMap() = default;
void KeyValueMap::swap(KeyValueMap& other) noexcept { impl_.swap(other.impl_); }

KeyValueMap& KeyValueMap::set(const std::string& key, const std::string& value) {
  impl_->values[key] = value;
  return *this;
}

// A missing key and a stored empty string look the same here; getOptional() and exist() tell them
// apart.
std::string KeyValueMap::get(const std::string& key) const { return getValueOr(key, std::string()); }

std::string KeyValueMap::getValueOr(const std::string& key, const std::string& defaultValue) const {
  auto found = impl_->values.find(key);
  return found == impl_->values.end() ? defaultValue : found->second;
}

boost::optional<std::string> KeyValueMap::getOptional(const std::string& key) const {
  auto found = impl_->values.find(key);
  if (found == impl_->values.end()) return boost::none;
  return found->second;
}

bool KeyValueMap::exist(const std::string& key) const { return impl_->values.count(key) != 0; }
void KeyValueMap::erase(const std::string& key) { impl_->values.erase(key); }
bool KeyValueMap::empty() const { return impl_->values.empty(); }

void KeyValueMap::applyFrom(const KeyValueMap& other) {
  // Values from the other map win on shared keys, and keys found only here stay. {a=1, b=2} with
  // {b=3, c=4} applied becomes {a=1, b=3, c=4}.
  for (const auto& [key, value] : other.impl_->values) set(key, value);
}

bool KeyValueMap::paramIsTrue(const std::string& key) const {
  auto found = impl_->values.find(key);
  if (found == impl_->values.end()) return false;
  // Accepts "true" in any letter case, or else an integer other than zero: "TRUE" and "2" give
  // true, while "0", "yes" and an empty value give false.
  if (boost::algorithm::iequals(found->second, "true")) return true;
  try {
    return boost::lexical_cast<int>(found->second) != 0;
  } catch (const boost::bad_lexical_cast&) {
    // The whole text must parse as an int, so "1.5" or a number out of int range ends up here.
    return false;
  }
}

KeyValueMap::iterator KeyValueMap::begin() {
  return iterator(std::make_unique<iterator::Impl>(iterator::Impl{impl_->values.begin()}));
}
KeyValueMap::iterator KeyValueMap::end() {
  return iterator(std::make_unique<iterator::Impl>(iterator::Impl{impl_->values.end()}));
}
KeyValueMap::const_iterator KeyValueMap::begin() const {
  return const_iterator(std::make_unique<const_iterator::Impl>(const_iterator::Impl{impl_->values.cbegin()}));
}
KeyValueMap::const_iterator KeyValueMap::end() const {
  return const_iterator(std::make_unique<const_iterator::Impl>(const_iterator::Impl{impl_->values.cend()}));
}

}  // namespace velmora
