// media_settings: a shared, chainable string-to-string bag for the media layer, with typed
// accessors that store numbers as text. Always made by create(); every setter returns a shared
// pointer to the bag so calls chain. Not locked: one thread at a time, or lock outside.
#pragma once

#include <boost/enable_shared_from_this.hpp>
#include <boost/optional/optional.hpp>
#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

namespace velmora {

class media_settings_impl;

class media_settings : public boost::enable_shared_from_this<media_settings> {
  struct Token {};

 public:
  using value_type = std::pair<const std::string, std::string>;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using difference_type = std::ptrdiff_t;
    using value_type = std::pair<const std::string, std::string>;
    using pointer = const value_type*;
    using reference = const value_type&;
    struct Impl;
    explicit const_iterator(std::unique_ptr<Impl> impl);
    const_iterator(const const_iterator& other);
    const_iterator& operator=(const const_iterator& other);
    ~const_iterator();
    const value_type& operator*() const;
    const value_type* operator->() const { return &**this; }
    const_iterator& operator++();
    const_iterator operator++(int);  // the position before the step, as for standard iterators
    friend bool operator==(const const_iterator& a, const const_iterator& b);
    friend bool operator!=(const const_iterator& a, const const_iterator& b) { return !(a == b); }

   private:
    std::unique_ptr<Impl> impl_;
  };

  static boost::shared_ptr<media_settings> create();
  // A new bag with the pairs of `from` (empty when `from` is null).
  static boost::shared_ptr<media_settings> create(boost::shared_ptr<media_settings> from);

  explicit media_settings(Token);
  media_settings(const media_settings&) = delete;
  media_settings& operator=(const media_settings&) = delete;
  ~media_settings();

  boost::shared_ptr<media_settings> set_param(const std::string& key, const std::string& value);
  boost::shared_ptr<media_settings> set_param(const std::string& key, const char* value) {
    return set_param(key, std::string(value));
  }
  std::string get_param(const std::string& key) const;
  boost::optional<std::string> get_param_optional(const std::string& key) const;
  bool exist(const std::string& key) const;
  boost::shared_ptr<media_settings> apply_from(const media_settings& other);
  boost::shared_ptr<media_settings> apply_from(const boost::shared_ptr<media_settings>& other);
  boost::shared_ptr<media_settings> duplicate() const;
  boost::shared_ptr<media_settings> clone() const;

  // Typed forms, for double, int and unsigned long long. They throw boost::bad_lexical_cast when
  // the text does not convert; get_param<double> also accepts a decimal comma.
  template <typename T>
  boost::shared_ptr<media_settings> set_param(const std::string& key, T value);
  template <typename T>
  T get_param(const std::string& key) const;
  // The default when the key is absent or its text is empty.
  template <typename T>
  T get_param_or(const std::string& key, T defaultValue) const;

  const_iterator begin() const;
  const_iterator end() const;

  // {"key":"value";"key2":"value2"}, keys in order, nothing escaped.
  friend std::ostream& operator<<(std::ostream& out, const media_settings& settings);

 private:
  std::unique_ptr<media_settings_impl> impl_;
};

}  // namespace velmora
