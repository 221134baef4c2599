// A synchronous Boost.Log sink that keeps the records in memory.
#include "log_capture.h"

#include <boost/log/attributes/value_extraction.hpp>
#include <boost/log/core.hpp>
#include <boost/log/sinks/basic_sink_backend.hpp>
#include <boost/log/sinks/sync_frontend.hpp>
#include <boost/log/trivial.hpp>
#include <boost/make_shared.hpp>

#include <condition_variable>
#include <mutex>

namespace velmora::test {

namespace logging = boost::log;

// Shared by the LogCapture and its sink backend; one mutex guards `records` and `callback`.
struct LogCapture::Impl {
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::vector<CapturedRecord> records;
  std::function<void(const CapturedRecord&)> callback;

  void consume(const logging::record_view& record) {
    // Zeroed, so a record without one of the attributes keeps level 0 or an empty string.
    CapturedRecord captured{};
    if (auto level = logging::extract<logging::trivial::severity_level>("Severity", record))
      captured.level = static_cast<severity_level>(level.get());
    if (auto channel = logging::extract<std::string>("Channel", record)) captured.channel = channel.get();
    if (auto cls = logging::extract<std::string>("Class", record)) captured.className = cls.get();
    if (auto message = logging::extract<std::string>("Message", record)) captured.message = message.get();
    std::function<void(const CapturedRecord&)> call;
    {
      std::lock_guard lock(mutex);
      records.push_back(captured);
      // The callback is copied under the lock but runs after its release, so it can call records()
      // or onRecord() itself; with the lock held that would deadlock.
      call = callback;
    }
    changed.notify_all();
    if (call) call(captured);
  }
};

namespace {
// concurrent_feeding means the frontend does not serialise calls: several threads may be in
// consume at once, and the lock in Impl protects the list.
struct Backend : logging::sinks::basic_sink_backend<logging::sinks::concurrent_feeding> {
  explicit Backend(std::shared_ptr<LogCapture::Impl> impl) : impl(std::move(impl)) {}
  void consume(const logging::record_view& record) { impl->consume(record); }
  std::shared_ptr<LogCapture::Impl> impl;
};
using Sink = logging::sinks::synchronous_sink<Backend>;

// There is one slot for the sink, so two captures must not live at the same time.
boost::shared_ptr<Sink>& currentSink() {
  static boost::shared_ptr<Sink> sink;
  return sink;
}
}  // namespace

LogCapture::LogCapture() : impl_(std::make_shared<Impl>()) {
  auto sink = boost::make_shared<Sink>(boost::make_shared<Backend>(impl_));
  logging::core::get()->add_sink(sink);
  currentSink() = sink;
}

LogCapture::~LogCapture() {
  // Removal needs the pointer, so the reset comes second.
  logging::core::get()->remove_sink(currentSink());
  currentSink().reset();
}

std::vector<CapturedRecord> LogCapture::records() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->records;
}

std::vector<CapturedRecord> LogCapture::withPrefix(const std::string& prefix, const std::string& className) const {
  std::vector<CapturedRecord> out;
  // rfind from position 0 can match only at the start; an empty prefix matches every record.
  for (auto& record : records())
    if (record.message.rfind(prefix, 0) == 0 && (className.empty() || record.className == className))
      out.push_back(record);
  return out;
}

std::vector<std::string> LogCapture::warnings() const {
  std::vector<std::string> out;
  for (auto& record : records())
    if (record.level >= log::warning) out.push_back(record.message);
  return out;
}

void LogCapture::onRecord(std::function<void(const CapturedRecord&)> callback) {
  // Replaces the former callback; an empty function switches it off.
  std::lock_guard lock(impl_->mutex);
  impl_->callback = std::move(callback);
}

bool LogCapture::waitFor(const std::function<bool(const CapturedRecord&)>& match,
                         std::chrono::milliseconds timeout) const {
  std::unique_lock lock(impl_->mutex);
  // The predicate runs under the lock, so `match` must not call back into this capture. Records
  // kept before the call count too, as the whole list is searched at once and again after each
  // wake-up.
  return impl_->changed.wait_for(lock, timeout, [&] {
    for (const auto& record : impl_->records)
      if (match(record)) return true;
    return false;
  });
}

}  // namespace velmora::test
