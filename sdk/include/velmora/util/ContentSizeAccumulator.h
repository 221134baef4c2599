// Transfer speed from a stream of (running byte count, time) samples: an average over a sliding
// window of recent samples and an instant speed between the last two, both in bits per second.
#pragma once

#include <boost/optional.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>

namespace velmora {

struct ContentSizeWithTimePoint {
  std::uint64_t size = 0;
  std::chrono::steady_clock::time_point time;
};

struct AccumulatedProgressInformation {
  std::uint64_t size = 0;
  boost::optional<double> averageSpeed;  // bits per second
  boost::optional<double> instantSpeed;  // bits per second

  // Sizes add; a speed is the sum of the present values, none when neither side has one.
  AccumulatedProgressInformation operator+(const AccumulatedProgressInformation& other) const;
};

class ContentSizeAccumulator {
 public:
  // The average is given once the window holds 2 samples and either minSamples samples or a span of
  // minSeconds; samples leave the window beyond maxSamples or a span of maxSeconds.
  ContentSizeAccumulator(std::size_t minSamples, std::size_t maxSamples, double minSeconds, double maxSeconds);
  ContentSizeAccumulator(ContentSizeAccumulator&& other) noexcept;
  ContentSizeAccumulator(const ContentSizeAccumulator&) = delete;
  ContentSizeAccumulator& operator=(const ContentSizeAccumulator&) = delete;

  void push(ContentSizeWithTimePoint&& sample);
  AccumulatedProgressInformation getProgressInformation() const;
  // Subtracts the oldest held size from every held size; marks and the newest count stay.
  void normalize();
  bool empty() const;
  std::size_t size() const;
  // The newest held sample; the window must not be empty.
  ContentSizeWithTimePoint back() const;

  // Steps of push(): the caller holds the lock.
  bool isTimeDiffGTMax() const;
  bool isTimeDiffGEMin() const;
  bool isOldValuesRemovalNeeded() const;
  bool canSpeedBeCalculated() const;
  double calculateAvgSpeedBitsPerSec() const;
  double calculateInstantSpeedBitsPerSec() const;

 private:
  double spanSeconds() const;

  std::size_t minSamples_;
  std::size_t maxSamples_;
  double minSeconds_;
  double maxSeconds_;
  std::uint64_t size_ = 0;
  boost::optional<double> averageSpeed_;
  boost::optional<double> instantSpeed_;
  mutable std::mutex mutex_;
  ContentSizeWithTimePoint current_;
  ContentSizeWithTimePoint previous_;
  std::list<ContentSizeWithTimePoint> window_;
};

}  // namespace velmora
