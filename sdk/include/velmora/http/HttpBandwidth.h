// A meter of the receive rate that several downloads share: downloaders report each chunk of body
// bytes; the meter keeps the average rate of the recent past in bits per second and tells whether
// it has reached the configured maximum.
#pragma once

#include <chrono>
#include <functional>
#include <limits>
#include <memory>

namespace velmora::http {

class HttpBandwidth {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  virtual ~HttpBandwidth() = default;
  virtual void start() = 0;
  virtual void stop() = 0;
  virtual void notifyReceivedBytes(unsigned long long bytes) = 0;
  virtual void setMaxBandwidthBitPerSec(double bitsPerSecond) = 0;
  virtual double getMaxBandwidthBitPerSec() const = 0;
  virtual void resetMaxBandwidth() { setMaxBandwidthBitPerSec(std::numeric_limits<double>::max()); }
  // The current rate has reached the maximum (false when either is not a number).
  virtual bool doesExceedBandwidth() const = 0;

  static std::shared_ptr<HttpBandwidth> create();
  // With the time source the samples are stamped with (tests feed a synthetic clock).
  static std::shared_ptr<HttpBandwidth> create(Clock clock);
};

}  // namespace velmora::http
