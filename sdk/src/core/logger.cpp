/*
 * Implements a logger whose records carry a channel and, if given, a class name and a tag pointer.
 * The constructors delegate to one another, each adding one constant attribute to the Boost
 * source. A record from open collects its text and goes back to that same source when it is
 * pushed.
 */
#include "velmora/core/logger.h"

#include "log_record.h"

#include <boost/log/attributes/constant.hpp>
#include <boost/log/sources/severity_logger.hpp>

namespace velmora {

namespace logging = boost::log;
using boost_level = boost::log::trivial::severity_level;

// ThreadSafe chooses between the source that locks and the one that does not; the latter must not
// be shared between threads without outside locking.
template <bool ThreadSafe>
struct logger_t<ThreadSafe>::Impl {
  using source = std::conditional_t<ThreadSafe, logging::sources::severity_logger_mt<boost_level>,
                                    logging::sources::severity_logger<boost_level>>;
  mutable source logger;
};

template <bool ThreadSafe>
logger_t<ThreadSafe>::logger_t(const std::string& channel) : impl_(std::make_unique<Impl>()) {
  addString(log::names::channel, channel);
}

template <bool ThreadSafe>
logger_t<ThreadSafe>::logger_t(const std::string& channel, const std::string& className) : logger_t(channel) {
  addString(log::names::class_, className);
}

template <bool ThreadSafe>
logger_t<ThreadSafe>::logger_t(const std::string& channel, const std::string& className, const void* tag)
    : logger_t(channel, className) {
  addPointer(log::names::tag, tag);
}

template <bool ThreadSafe>
logger_t<ThreadSafe>::~logger_t() = default;

template <bool ThreadSafe>
void logger_t<ThreadSafe>::addString(const char* name, std::string value) const {
  impl_->logger.add_attribute(name, logging::attributes::constant<std::string>(std::move(value)));
}

template <bool ThreadSafe>
void logger_t<ThreadSafe>::addPointer(const char* name, const void* value) const {
  impl_->logger.add_attribute(name, logging::attributes::constant<const void*>(value));
}

template <bool ThreadSafe>
log::Record logger_t<ThreadSafe>::open(severity_level level) const {
  // Once Log2::shutdown has turned logging off, this returns an empty record without touching the
  // source.
  if (!logging::core::get()->get_logging_enabled()) return {};
  auto record = impl_->logger.open_record(logging::keywords::severity = log::toBoost(level));
  if (!record) return {};
  // The record keeps a plain pointer to the source, so the logger must outlive the push.
  auto* source = &impl_->logger;
  return log::Record(std::make_unique<log::Record::Impl>(
      std::move(record), [source](logging::record&& r) { source->push_record(std::move(r)); }));
}

// The member definitions are in this file, so other files can link only against the variants
// instantiated here.
template class logger_t<true>;
template class logger_t<false>;

}  // namespace velmora
