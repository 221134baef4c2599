// A synchronous Boost.Log sink installed beside whatever the process log has.
#include "log_capture.h"

#include <boost/log/core.hpp>
#include <boost/log/expressions/message.hpp>
#include <boost/log/sinks/basic_sink_backend.hpp>
#include <boost/log/sinks/sync_frontend.hpp>
#include <boost/log/trivial.hpp>
#include <boost/log/utility/value_ref.hpp>
#include <boost/make_shared.hpp>

#include <mutex>

namespace velmora::test {

namespace {

// Keeps the text of log records at warning level or above in memory for as long as a LogCapture
// exists. The constructor adds a sink to the process-wide Boost.Log core, which passes records to
// consume; the destructor takes it out again. warnings() copies the list under the mutex that
// consume holds while appending, so reading and logging may happen on different threads.
class Collector : public boost::log::sinks::basic_sink_backend<boost::log::sinks::synchronized_feeding> {
 public:
  void consume(const boost::log::record_view& record) {
    const auto level = boost::log::extract<boost::log::trivial::severity_level>("Severity", record);
    // A record without a severity is dropped here, while a warning without message text still
    // counts, as an empty string.
    if (!level || *level < boost::log::trivial::warning) return;
    const auto message = boost::log::extract<std::string>("Message", record);
    std::lock_guard lock(mutex);
    messages.push_back(message ? *message : std::string());
  }

  mutable std::mutex mutex;
  std::vector<std::string> messages;
};

}  // namespace

struct LogCapture::Impl {
  boost::shared_ptr<Collector> collector = boost::make_shared<Collector>();
  boost::shared_ptr<boost::log::sinks::synchronous_sink<Collector>> sink =
      boost::make_shared<boost::log::sinks::synchronous_sink<Collector>>(collector);
};

LogCapture::LogCapture() : impl_(std::make_unique<Impl>()) { boost::log::core::get()->add_sink(impl_->sink); }

LogCapture::~LogCapture() { boost::log::core::get()->remove_sink(impl_->sink); }

std::vector<std::string> LogCapture::warnings() const {
  std::lock_guard lock(impl_->collector->mutex);
  return impl_->collector->messages;
}

}  // namespace velmora::test
