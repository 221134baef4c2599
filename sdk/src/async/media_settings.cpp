// media_settings over an ordered map, and its typed accessors for the media layer's number types.
#include "velmora/async/media_settings.h"

#include <boost/lexical_cast.hpp>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <map>

namespace velmora {

// Stores media parameters as text in an ordered map and converts them to and from numbers at the
// edges. The public class hands its calls to this implementation object, and setters return a
// shared pointer to the same settings so that calls can be chained. Copies are made by creating a
// new object and applying the old one's pairs to it. The typed accessors are templates compiled
// here for a fixed set of number types.
class media_settings_impl {
 public:
  explicit media_settings_impl(media_settings* owner) : owner(owner) {}
  void set_param(const std::string& key, const std::string& value) { values[key] = value; }
  std::string get_param(const std::string& key) const {
    auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
  }
  bool exist(const std::string& key) const { return values.count(key) != 0; }
  void apply_form(const media_settings_impl& other) {
    // Overwrites keys present in both and keeps those found only here.
    for (const auto& [key, value] : other.values) values[key] = value;
  }

  std::map<std::string, std::string> values;
  media_settings* owner;
};

struct media_settings::const_iterator::Impl {
  std::map<std::string, std::string>::const_iterator it;
};

media_settings::const_iterator::const_iterator(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
media_settings::const_iterator::const_iterator(const const_iterator& other)
    : impl_(std::make_unique<Impl>(*other.impl_)) {}
media_settings::const_iterator& media_settings::const_iterator::operator=(const const_iterator& other) {
  // A fresh copy is made before the old position is freed, so the two iterators never share one
  // and self-assignment works.
  impl_ = std::make_unique<Impl>(*other.impl_);
  return *this;
}
media_settings::const_iterator::~const_iterator() = default;
const media_settings::value_type& media_settings::const_iterator::operator*() const { return *impl_->it; }
media_settings::const_iterator& media_settings::const_iterator::operator++() {
  ++impl_->it;
  return *this;
}
media_settings::const_iterator media_settings::const_iterator::operator++(int) {
  const_iterator before(*this);
  ++*this;
  return before;
}
bool operator==(const media_settings::const_iterator& a, const media_settings::const_iterator& b) {
  return a.impl_->it == b.impl_->it;
}

media_settings::media_settings(Token) : impl_(std::make_unique<media_settings_impl>(this)) {}
media_settings::~media_settings() = default;

// Creation goes through a boost::shared_ptr because the setters call shared_from_this(), which
// needs an owning pointer to exist.
boost::shared_ptr<media_settings> media_settings::create() { return boost::make_shared<media_settings>(Token{}); }

boost::shared_ptr<media_settings> media_settings::create(boost::shared_ptr<media_settings> from) {
  auto created = create();
  // A null source is accepted and gives empty settings.
  if (from) created->impl_->apply_form(*from->impl_);
  return created;
}

boost::shared_ptr<media_settings> media_settings::set_param(const std::string& key, const std::string& value) {
  impl_->set_param(key, value);
  return shared_from_this();
}

std::string media_settings::get_param(const std::string& key) const { return impl_->get_param(key); }

boost::optional<std::string> media_settings::get_param_optional(const std::string& key) const {
  // Checked apart from the value, since get_param() returns an empty string both for a missing key
  // and for a stored empty one.
  if (!impl_->exist(key)) return boost::none;
  return impl_->get_param(key);
}

bool media_settings::exist(const std::string& key) const { return impl_->exist(key); }

boost::shared_ptr<media_settings> media_settings::apply_from(const media_settings& other) {
  impl_->apply_form(*other.impl_);
  return shared_from_this();
}

boost::shared_ptr<media_settings> media_settings::apply_from(const boost::shared_ptr<media_settings>& other) {
  // A null pointer leaves the settings as they are, and the chain can still go on.
  if (other) impl_->apply_form(*other->impl_);
  return shared_from_this();
}

boost::shared_ptr<media_settings> media_settings::duplicate() const {
  auto copy = create();
  // The pairs are copied, so later changes to either object do not show in the other.
  copy->impl_->apply_form(*impl_);
  return copy;
}

boost::shared_ptr<media_settings> media_settings::clone() const { return duplicate(); }

template <typename T>
boost::shared_ptr<media_settings> media_settings::set_param(const std::string& key, T value) {
  // The converted text is a std::string, so this picks the plain string overload and does not call
  // the template again.
  return set_param(key, boost::lexical_cast<std::string>(value));
}

template <typename T>
T media_settings::get_param(const std::string& key) const {
  // A missing key yields empty text, which the casts below reject with bad_lexical_cast; use
  // get_param_or() where the key may be absent.
  const std::string text = impl_->get_param(key);
  if constexpr (std::is_same_v<T, double>) {
    try {
      return boost::lexical_cast<double>(text);
    } catch (const boost::bad_lexical_cast&) {
      std::string dotted = text;
      // Retries with a decimal comma turned into a point: "0,5" fails at first, then reads as 0.5.
      // All commas are replaced, so "1,234,5" becomes "1.234.5", and that second failure reaches
      // the caller.
      std::replace(dotted.begin(), dotted.end(), ',', '.');
      return boost::lexical_cast<double>(dotted);
    }
  } else {
    return boost::lexical_cast<T>(text);
  }
}

template <typename T>
T media_settings::get_param_or(const std::string& key, T defaultValue) const {
  const std::string text = impl_->get_param(key);
  // The default stands in for a missing or empty value only; text that is present but does not
  // parse as T still throws.
  if (text.empty()) return defaultValue;
  return boost::lexical_cast<T>(text);
}

// The template bodies are visible only in this unit, so other units can link just the types
// instantiated below. A new number type needs its own line here.
#define VELMORA_MEDIA_SETTINGS_TYPED(T)                                                                       \
  template boost::shared_ptr<media_settings> media_settings::set_param<T>(const std::string&, T);           \
  template T media_settings::get_param<T>(const std::string&) const;                                        \
  template T media_settings::get_param_or<T>(const std::string&, T) const;
VELMORA_MEDIA_SETTINGS_TYPED(double)
VELMORA_MEDIA_SETTINGS_TYPED(int)
VELMORA_MEDIA_SETTINGS_TYPED(unsigned long long)
#undef VELMORA_MEDIA_SETTINGS_TYPED

media_settings::const_iterator media_settings::begin() const {
  return const_iterator(std::make_unique<const_iterator::Impl>(const_iterator::Impl{impl_->values.cbegin()}));
}
media_settings::const_iterator media_settings::end() const {
  return const_iterator(std::make_unique<const_iterator::Impl>(const_iterator::Impl{impl_->values.cend()}));
}

// Writes the pairs in key order, split by semicolons, as in {"a":"1";"b":"2"}; empty settings give
// {}. Keys and values go out as stored, with no escaping.
std::ostream& operator<<(std::ostream& out, const media_settings& settings) {
  out << "{";
  bool first = true;
  for (const auto& [key, value] : settings.impl_->values) {
    if (!first) out << ";";
    first = false;
    out << "\"" << key << "\":\"" << value << "\"";
  }
  return out << "}";
}

}  // namespace velmora
