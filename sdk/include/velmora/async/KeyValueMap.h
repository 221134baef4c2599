// KeyValueMap: an ordered string-to-string bag of parameters, a value type. The execution queue
// hands one to each element's creator (with "__force__" set when the start was forced).
// Keys iterate in byte order. A moved-from map may only be destroyed, assigned to or swapped.
#pragma once

#include <boost/optional/optional.hpp>

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

namespace velmora {

class KeyValueMap {
 public:
  using value_type = std::pair<const std::string, std::string>;

  class const_iterator;
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using difference_type = std::ptrdiff_t;
    using value_type = std::pair<const std::string, std::string>;
    using pointer = value_type*;
    using reference = value_type&;
    struct Impl;
    explicit iterator(std::unique_ptr<Impl> impl);
    iterator(const iterator& other);
    iterator& operator=(const iterator& other);
    ~iterator();
    value_type& operator*() const;
    value_type* operator->() const { return &**this; }
    iterator& operator++();
    iterator operator++(int);  // the position before the step, as for standard iterators
    friend bool operator==(const iterator& a, const iterator& b);
    friend bool operator!=(const iterator& a, const iterator& b) { return !(a == b); }

   private:
    friend class const_iterator;
    std::unique_ptr<Impl> impl_;
  };

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using difference_type = std::ptrdiff_t;
    using value_type = std::pair<const std::string, std::string>;
    using pointer = const value_type*;
    using reference = const value_type&;
    struct Impl;
    explicit const_iterator(std::unique_ptr<Impl> impl);
    const_iterator(const iterator& other);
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

  KeyValueMap();
  KeyValueMap(const KeyValueMap& other);
  KeyValueMap(KeyValueMap&& other) noexcept;
  KeyValueMap& operator=(const KeyValueMap& other);
  KeyValueMap& operator=(KeyValueMap&& other) noexcept;
  ~KeyValueMap();
  void swap(KeyValueMap& other) noexcept;

  // Inserts, or replaces the value of an existing key.
  KeyValueMap& set(const std::string& key, const std::string& value);
  // An absent key reads as the empty text and is not inserted.
  std::string get(const std::string& key) const;
  std::string getValueOr(const std::string& key, const std::string& defaultValue) const;
  boost::optional<std::string> getOptional(const std::string& key) const;
  bool exist(const std::string& key) const;
  void erase(const std::string& key);
  bool empty() const;
  // Takes every pair of `other` (its values win); own keys that `other` lacks stay.
  void applyFrom(const KeyValueMap& other);
  // True for "true" in any letter case or a whole decimal int other than 0; false for everything
  // else, an absent key included. Never throws.
  bool paramIsTrue(const std::string& key) const;

  iterator begin();
  iterator end();
  const_iterator begin() const;
  const_iterator end() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

inline void swap(KeyValueMap& a, KeyValueMap& b) noexcept { a.swap(b); }

}  // namespace velmora
