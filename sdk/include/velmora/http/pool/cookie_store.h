// The in-memory cookie jar of a client: stores, replaces and removes cookies as responses set them,
// finds the cookies to send with a request, and tells observers about stored and removed cookies.
//
// No lock: calls on one store, and walks over what find() or begin()/end() returned, must be
// serialised by the caller. Observers run inside update() and must not change the same store.
#pragma once

#include "velmora/http/pool/cookie.h"

#include <boost/range/any_range.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace velmora::http {

class cookie_store {
 public:
  class impl;

  // One text argument of find(): a view of text the caller keeps alive, or a string it owns.
  class param {
   public:
    param(boost::string_view text) : view_(text) {}
    param(const char* text) : view_(text) {}
    param(std::string text) : owned_(std::move(text)), owns_(true) {}

    boost::string_view view() const { return owns_ ? boost::string_view(owned_) : view_; }
    bool owns() const { return owns_; }
    // The text as a string of its own: moved out when owned, copied from a view.
    std::string take() { return owns_ ? std::move(owned_) : std::string(view_); }

   private:
    boost::string_view view_;
    std::string owned_;
    bool owns_ = false;
  };

  using iterator = boost::range_detail::any_iterator<const cookie, boost::bidirectional_traversal_tag, const cookie&,
                                                     std::ptrdiff_t>;
  using range = boost::any_range<const cookie, boost::bidirectional_traversal_tag, const cookie&, std::ptrdiff_t>;
  using callback = std::function<void(const cookie&)>;

  cookie_store();
  cookie_store(const cookie_store& other);
  // The source may then only be assigned to or destroyed.
  cookie_store(cookie_store&& other) noexcept;
  cookie_store& operator=(const cookie_store& other);
  cookie_store& operator=(cookie_store&& other) noexcept;
  ~cookie_store();
  void swap(cookie_store& other) noexcept;

  // Stores the cookie, replacing a stored one of the same domain, name and path. An expired cookie
  // is not stored: it removes its stored counterpart. Update observers hear of every unexpired
  // cookie, remove observers of every expired one that removed a stored cookie; both before the
  // store changes, so an observer that throws leaves the store as it was.
  void update(const cookie& c);
  void update(cookie&& c);

  // The unexpired cookies to send to `host` and `path` (an empty path counts as "/"), over a secure
  // channel when `secure` is true: those of the host first, then those of each parent domain. The
  // range is evaluated as it is walked; any change of the store invalidates it, and texts passed
  // as views must outlive it. Throws std::range_error "can't split range" for a host of more than
  // 8 labels and std::length_error "host name exceeds limit" for one longer than 255 bytes.
  range find(param host, param path, bool secure) const;

  // All stored cookies, ordered by reversed domain.
  iterator begin() const;
  iterator end() const;
  std::size_t size() const;
  // Removes every cookie; the observers stay and hear nothing.
  void clear();

  // Observers get the cookies of `domain` (any case), and with `subdomains` also those of the
  // domains under it; an empty domain gets every cookie. Each returns an identifier for detach().
  unsigned long attach_on_update_impl(callback&& function, std::string&& domain, bool subdomains);
  unsigned long attach_on_remove_impl(callback&& function, std::string&& domain, bool subdomains);
  // An identifier that no observer has changes nothing.
  void detach(unsigned long id);
  void detach_all();

 private:
  std::unique_ptr<impl> impl_;
};

inline void swap(cookie_store& a, cookie_store& b) noexcept { a.swap(b); }

}  // namespace velmora::http
