/*
 * Keeps a running total of received bytes and derives the current transfer speed from it, so a
 * caller can ask whether a limit is reached. Each notification pushes the total with a clock
 * reading into an accumulator, which yields the average speed; the limit check just compares two
 * stored values. One mutex guards this state, and the clock is called while it is held, so a clock
 * must not call back into the meter.
 */
#include "velmora/http/HttpBandwidth.h"

#include "velmora/util/ContentSizeAccumulator.h"

#include <cmath>
#include <cstdint>
#include <mutex>

namespace velmora::http {

namespace {

class HttpBandwidthImpl final : public HttpBandwidth, public std::enable_shared_from_this<HttpBandwidthImpl> {
 public:
  explicit HttpBandwidthImpl(Clock clock) : clock_(std::move(clock)) {}

  void start() override {}
  void stop() override {}

  void notifyReceivedBytes(unsigned long long bytes) override {
    std::lock_guard<std::mutex> lock(mutex_);
    // Now and then the held totals are shifted down, keeping them small on long transfers without
    // touching the differences the rate comes from.
    if (++notifications_ % 100000 == 0) {
      accumulator_.normalize();
      // The running total must follow the shifted samples: if 5600 became 600, the next 100 bytes
      // must push 700, or the difference would jump by 5000.
      if (!accumulator_.empty()) total_ = accumulator_.back().size;
      notifications_ = 0;
    }
    total_ += bytes;
    accumulator_.push({total_, clock_()});
    const auto progress = accumulator_.getProgressInformation();
    // Without a new average the last known speed stays in force.
    if (progress.averageSpeed) current_ = *progress.averageSpeed;
  }

  void setMaxBandwidthBitPerSec(double bitsPerSecond) override {
    std::lock_guard<std::mutex> lock(mutex_);
    maximum_ = bitsPerSecond;
  }

  double getMaxBandwidthBitPerSec() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return maximum_;
  }

  bool doesExceedBandwidth() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return current_ >= maximum_;  // false when either is NaN
  }

 private:
  mutable std::mutex mutex_;
  Clock clock_;
  std::uint64_t total_ = 0;
  ContentSizeAccumulator accumulator_{100, 200, 1.0, 2.0};
  std::uint64_t notifications_ = 0;
  double current_ = 0.0;
  double maximum_ = std::numeric_limits<double>::max();
};

}  // namespace

std::shared_ptr<HttpBandwidth> HttpBandwidth::create() { return create(&std::chrono::steady_clock::now); }

std::shared_ptr<HttpBandwidth> HttpBandwidth::create(Clock clock) {
  return std::make_shared<HttpBandwidthImpl>(std::move(clock));
}

}  // namespace velmora::http
