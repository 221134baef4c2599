// The cookie store: cookies ordered by reversed domain, looked up label by label of the host.
#include "velmora/http/pool/cookie_store.h"

#include "cookie_text.h"
#include "velmora/core/errors.h"

#include <boost/iterator/iterator_facade.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace velmora::http {

using view = boost::string_view;

// Keeps the cookies in one multiset sorted by reversed domain, so those of one domain lie side by
// side and a look-up is a few equal_range calls. update() replaces or removes the cookie with the
// same domain, name and path and tells the observers. find() gathers one segment per label suffix
// of the host into a shared state; found_iterator then walks the segments and skips what the
// filter rejects. Such a range points into the set and copies no cookies. Nothing here locks, so a
// change must not overlap with other calls.
class cookie_store::impl {
 public:
  // Orders by reversed domain, byte for byte as unsigned bytes, a prefix before its extensions.
  struct compare {
    using is_transparent = void;
    bool operator()(const cookie& a, const cookie& b) const { return a.rdomain() < b.rdomain(); }
    // The two mixed overloads let equal_range search with a plain view, so a look-up needs no
    // temporary cookie.
    bool operator()(const cookie& a, view b) const { return a.rdomain() < b; }
    bool operator()(view a, const cookie& b) const { return a < b.rdomain(); }
  };
  using set = std::multiset<cookie, compare>;

  struct callback_v {
    callback function;
    std::string domain;
    bool subdomains = false;
    unsigned long id = 0;

    bool accept(const cookie& c) const;
  };

  // What find() keeps of a cookie as the caller walks the result. The owning form holds copies of
  // the texts, for callers that hand over strings rather than views.
  template <bool Owns>
  struct filter {
    using text = std::conditional_t<Owns, std::string, view>;
    text host;
    text path;
    bool secure = false;
    bool host_is_address = false;

    bool operator()(const cookie& c) const;
  };

  template <class Filter>
  struct found {
    // Set iterators, not copies: inserting into the store keeps them valid, erasing a cookie
    // invalidates those that point at it. The size of 8 matches the label limit in find(), which
    // fills one segment per label.
    std::array<std::pair<set::const_iterator, set::const_iterator>, 8> segments;
    std::size_t count = 0;
    Filter keep;
  };

  template <class Filter>
  class found_iterator;

  template <class Filter>
  range make_range(std::shared_ptr<found<Filter>> state) const;

  void notify(std::size_t first, std::size_t last, const cookie& c) const {
    for (std::size_t i = first; i < last; ++i)
      if (observers[i].accept(c)) observers[i].function(c);
  }
  void update(cookie&& c);
  unsigned long next_id() const;

  set cookies;
  std::vector<callback_v> observers;  // the update observers first, then the remove observers
  // Splits the observers: indices below it hear updates, the rest hear removals. Code that inserts
  // or erases an observer must keep it in step.
  int update_count = 0;
};

bool cookie_store::impl::callback_v::accept(const cookie& c) const {
  if (!function) return false;
  if (domain.empty()) return true;
  const view name = c.domain();
  std::size_t i = name.size();
  std::size_t j = domain.size();
  while (i > 0 && j > 0 &&
         std::tolower(static_cast<unsigned char>(name[i - 1])) == std::tolower(static_cast<unsigned char>(domain[j - 1]))) {
    --i;
    --j;
  }
  if (i == 0 && j == 0) return true;
  return subdomains && j == 0 && name[i - 1] == '.';
}

template <bool Owns>
bool cookie_store::impl::filter<Owns>::operator()(const cookie& c) const {
  // Tested while the caller walks, so a cookie that expires after find() is still skipped.
  if (c.expired()) return false;
  if (c.secure() && !secure) return false;
  const view domain = c.domain();
  if (c.host_only() || host_is_address) {
    if (!detail::iequals_ascii(domain, host)) return false;
  }
  const view cookie_path = c.path();
  if (cookie_path.empty()) return true;
  const view request_path = path.empty() ? view("/") : view(path);
  // Case-sensitive, on '/' boundaries: "/a" serves "/a" and "/a/x", not "/ab".
  if (!request_path.starts_with(cookie_path)) return false;
  // Equal sizes are tested first, which keeps the index in the last test inside request_path.
  return request_path.size() == cookie_path.size() || cookie_path.back() == '/' ||
         request_path[cookie_path.size()] == '/';
}

template <class Filter>
class cookie_store::impl::found_iterator
    : public boost::iterator_facade<found_iterator<Filter>, const cookie, boost::bidirectional_traversal_tag> {
 public:
  found_iterator() = default;
  found_iterator(std::shared_ptr<const found<Filter>> state, bool at_end) : state_(std::move(state)) {
    if (at_end) {
      // The end is told by the segment number alone; at_ stays unset, and equal() does not look at
      // it there.
      segment_ = state_->count;
    } else if (state_->count != 0) {
      at_ = state_->segments[0].first;
      settle_forward();
    }
  }

 private:
  friend class boost::iterator_core_access;

  const cookie& dereference() const { return *at_; }
  bool equal(const found_iterator& other) const {
    // Two default-made iterators have no state and compare equal. At the end at_ may be stale
    // after a walk, so it counts only inside a segment.
    return segment_ == other.segment_ && (state_ == nullptr || segment_ == state_->count || at_ == other.at_);
  }
  void increment() {
    ++at_;
    settle_forward();
  }
  void decrement() {
    for (;;) {
      // Steps back over empty segments and from the end position, where no segment is current.
      // There must be a kept cookie before the current one: nothing stops the loop at the first
      // segment.
      while (segment_ == state_->count || at_ == state_->segments[segment_].first) {
        --segment_;
        at_ = state_->segments[segment_].second;
      }
      --at_;
      if (state_->keep(*at_)) return;
    }
  }
  // Moves on to the first kept cookie at or after the current position.
  void settle_forward() {
    while (segment_ < state_->count) {
      if (at_ == state_->segments[segment_].second) {
        // at_ is reloaded only if another segment exists; otherwise segment_ equals count, which
        // is the end position.
        if (++segment_ < state_->count) at_ = state_->segments[segment_].first;
      } else if (state_->keep(*at_)) {
        return;
      } else {
        ++at_;
      }
    }
  }

  std::shared_ptr<const found<Filter>> state_;
  std::size_t segment_ = 0;
  set::const_iterator at_{};
};

template <class Filter>
cookie_store::range cookie_store::impl::make_range(std::shared_ptr<found<Filter>> state) const {
  std::shared_ptr<const found<Filter>> shared = std::move(state);
  return range(found_iterator<Filter>(shared, false), found_iterator<Filter>(shared, true));
}

void cookie_store::impl::update(cookie&& c) {
  const bool expired = c.expired();
  // Update observers run before the set changes, so they still see the earlier cookie in the
  // store.
  if (!expired) notify(0, static_cast<std::size_t>(update_count), c);

  const auto [first, last] = cookies.equal_range(c.rdomain());
  // Equal reversed domains are not enough: name and path must match too, which is why the set is a
  // multiset.
  const auto stored =
      std::find_if(first, last, [&c](const cookie& s) { return s.name() == c.name() && s.path() == c.path(); });
  if (expired) {
    if (stored != last) {
      // Remove observers get the incoming expired cookie, not the stored one. An expired cookie
      // that matches nothing stored is dropped without a call.
      notify(static_cast<std::size_t>(update_count), observers.size(), c);
      cookies.erase(stored);
    }
    return;
  }
  // Insert before erasing: should the insert fail, the stored cookie is still there.
  cookies.insert(std::move(c));
  if (stored != last) cookies.erase(stored);
}

// One above the largest id in use, starting at 1. With ids 1 and 4 attached the next is 5; once 4
// is detached it is 2. An id is thus unique among attached observers, not over the store's life.
unsigned long cookie_store::impl::next_id() const {
  unsigned long largest = 0;
  for (const callback_v& o : observers) largest = std::max(largest, o.id);
  return largest + 1;
}

cookie_store::cookie_store() : impl_(std::make_unique<impl>()) {}
// Copies the observers along with the cookies. The source must not be a moved-from store, which
// has no impl left.
cookie_store::cookie_store(const cookie_store& other) : impl_(std::make_unique<impl>(*other.impl_)) {}
cookie_store::cookie_store(cookie_store&& other) noexcept = default;
cookie_store& cookie_store::operator=(cookie_store&& other) noexcept = default;
cookie_store::~cookie_store() = default;

cookie_store& cookie_store::operator=(const cookie_store& other) {
  if (this != &other) {
    // All that can throw happens in the copy, so a failure leaves this store as it was.
    cookie_store copy(other);
    swap(copy);
  }
  return *this;
}

void cookie_store::swap(cookie_store& other) noexcept { impl_.swap(other.impl_); }

void cookie_store::update(const cookie& c) { impl_->update(cookie(c)); }
void cookie_store::update(cookie&& c) { impl_->update(std::move(c)); }

cookie_store::range cookie_store::find(param host, param path, bool secure) const {
  const view host_text = host.view();
  if (host_text.empty()) return {};

  std::array<view, 8> labels;
  // More than 8 labels throws std::range_error from split().
  const std::size_t count = detail::split(host_text, '.', labels.data(), labels.size());
  // Bounds the writes to the buffer below: the reversed text is no longer than the host, so 255
  // bytes fit in 256.
  if (host_text.size() > 255) VELMORA_THROW(std::length_error("host name exceeds limit"));

  // The reversed host in lower case; its prefixes that end on a label are the parent domains.
  std::array<char, 256> reversed;
  std::array<std::size_t, 8> ends;
  std::size_t length = 0;
  for (std::size_t i = count; i > 0; --i) {
    if (i != count) reversed[length++] = '.';
    for (char ch : labels[i - 1]) reversed[length++] = detail::ascii_lower(ch);
    ends[count - i] = length;
  }

  auto fill = [&](auto& state) {
    // Runs from the longest prefix to the shortest, so cookies of the full host come first:
    // "com.example.www", then "com.example", then "com".
    for (std::size_t k = count; k > 0; --k)
      state.segments[state.count++] = impl_->cookies.equal_range(view(reversed.data(), ends[k - 1]));
    state.keep.secure = secure;
    state.keep.host_is_address = detail::is_ip_address(host_text);
  };
  if (host.owns() || path.owns()) {
    auto state = std::make_shared<impl::found<impl::filter<true>>>();
    // Must run before take(): host_text is a view of the host's text, which take() may move away.
    fill(*state);
    state->keep.host = host.take();
    state->keep.path = path.take();
    return impl_->make_range(std::move(state));
  }
  auto state = std::make_shared<impl::found<impl::filter<false>>>();
  fill(*state);
  // Only views are kept here, so the caller's host and path must outlive the returned range.
  state->keep.host = host.view();
  state->keep.path = path.view();
  return impl_->make_range(std::move(state));
}

// Walks the set unfiltered, expired cookies included; size() counts them as well.
cookie_store::iterator cookie_store::begin() const { return iterator(impl_->cookies.cbegin()); }
cookie_store::iterator cookie_store::end() const { return iterator(impl_->cookies.cend()); }
std::size_t cookie_store::size() const { return impl_->cookies.size(); }
// Calls no remove observers.
void cookie_store::clear() { impl_->cookies.clear(); }

unsigned long cookie_store::attach_on_update_impl(callback&& function, std::string&& domain, bool subdomains) {
  const unsigned long id = impl_->next_id();
  // Inserted at the end of the update part, which shifts the remove observers up by one. The count
  // grows only after the insert has succeeded.
  impl_->observers.insert(impl_->observers.begin() + impl_->update_count,
                          impl::callback_v{std::move(function), std::move(domain), subdomains, id});
  ++impl_->update_count;
  return id;
}

unsigned long cookie_store::attach_on_remove_impl(callback&& function, std::string&& domain, bool subdomains) {
  const unsigned long id = impl_->next_id();
  impl_->observers.push_back(impl::callback_v{std::move(function), std::move(domain), subdomains, id});
  return id;
}

void cookie_store::detach(unsigned long id) {
  auto& observers = impl_->observers;
  const auto found = std::find_if(observers.begin(), observers.end(), [id](const impl::callback_v& o) { return o.id == id; });
  if (found == observers.end()) return;
  // Must come before the erase, which invalidates the iterator. With two update observers,
  // removing index 1 lowers the count to 1, while removing index 2 leaves it.
  if (found - observers.begin() < impl_->update_count) --impl_->update_count;
  observers.erase(found);
}

void cookie_store::detach_all() {
  impl_->observers.clear();
  impl_->update_count = 0;
}

}  // namespace velmora::http
