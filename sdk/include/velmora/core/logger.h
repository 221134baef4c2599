// logger_t: the logger an SDK object owns. Its records carry the object's channel, class name and
// address ("Channel", "Class", "Tag") and go through the process log's filter and format.
// logger_t<true> may be written from many threads at once; logger_t<false> is used from one thread
// at a time by its owner.
#pragma once

#include "velmora/core/Log2.h"
#include "velmora/core/format.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace velmora {

template <bool ThreadSafe>
class logger_t {
 public:
  explicit logger_t(const std::string& channel);
  logger_t(const std::string& channel, const std::string& className);
  logger_t(const std::string& channel, const std::string& className, const void* tag);
  logger_t(const logger_t&) = delete;
  logger_t& operator=(const logger_t&) = delete;
  virtual ~logger_t();

  // Adds a constant attribute; an attribute of the same name already present stays.
  // ValueType is std::string or const void*.
  template <typename ValueType, typename Value>
  void addAttribute(const char* const& name, Value&& value) const {
    if constexpr (std::is_same_v<ValueType, std::string>) {
      addString(name, std::string(std::forward<Value>(value)));
    } else {
      static_assert(std::is_pointer_v<ValueType>, "logger attributes are texts or addresses");
      addPointer(name, static_cast<const void*>(value));
    }
  }

  // Writes one record at `level`; the pieces are streamed one after the other, nothing between
  // them, and only when some sink accepts the record.
  template <typename... Pieces>
  void write(severity_level level, Pieces&&... pieces) const {
    log::Record record = open(level);
    if (!record) return;
    std::ostream& stream = record.stream();
    ((stream << std::forward<Pieces>(pieces)), ...);
    record.push();
  }

  // Formats with aux::format_safe and writes at warning; never throws for a bad pattern.
  template <typename Pattern, typename... Arguments>
  void warning_f(Pattern&& pattern, Arguments&&... arguments) const {
    write(log::warning, aux::format_safe(std::forward<Pattern>(pattern), std::forward<Arguments>(arguments)...));
  }

 private:
  log::Record open(severity_level level) const;
  void addString(const char* name, std::string value) const;
  void addPointer(const char* name, const void* value) const;

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

extern template class logger_t<true>;
extern template class logger_t<false>;

}  // namespace velmora
