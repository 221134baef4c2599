/*
 * Turns a series of size and time samples into an average and an instant transfer speed. Each push
 * records the newest sample, trims a sliding window by count and age, and recomputes both speeds
 * once the window holds enough; getProgressInformation returns the last results. One mutex guards
 * the samples and speeds. The span, limit and speed helpers take no lock themselves and rely on
 * push holding it, since locking a std::mutex twice in one thread is undefined.
 */
#include "velmora/util/ContentSizeAccumulator.h"

namespace velmora {

namespace {
// A missing speed is not a zero: none plus 5 gives 5, and none plus none stays none.
boost::optional<double> addSpeeds(const boost::optional<double>& a, const boost::optional<double>& b) {
  if (a && b) return *a + *b;
  return a ? a : b;
}

// Sizes are in bytes: going from 1000 to 126000 in 2 seconds gives 125000 * 8 / 2 = 500000. A
// shrinking size would wrap the unsigned subtraction and equal times would divide by zero, so both
// give 0.
double bitsPerSecond(std::uint64_t from, std::uint64_t to, std::chrono::steady_clock::time_point start,
                     std::chrono::steady_clock::time_point end) {
  if (to < from || start == end) return 0.0;
  const double seconds = std::chrono::duration<double>(end - start).count();
  return static_cast<double>((to - from) * 8) / seconds;
}
}  // namespace

AccumulatedProgressInformation AccumulatedProgressInformation::operator+(
    const AccumulatedProgressInformation& other) const {
  return {size + other.size, addSpeeds(averageSpeed, other.averageSpeed), addSpeeds(instantSpeed, other.instantSpeed)};
}

ContentSizeAccumulator::ContentSizeAccumulator(std::size_t minSamples, std::size_t maxSamples, double minSeconds,
                                               double maxSeconds)
    : minSamples_(minSamples), maxSamples_(maxSamples), minSeconds_(minSeconds), maxSeconds_(maxSeconds) {
  const auto now = std::chrono::steady_clock::now();
  current_ = {0, now};
  previous_ = {0, now};
}

ContentSizeAccumulator::ContentSizeAccumulator(ContentSizeAccumulator&& other) noexcept
    : minSamples_(other.minSamples_), maxSamples_(other.maxSamples_), minSeconds_(other.minSeconds_),
      maxSeconds_(other.maxSeconds_) {
  std::lock_guard<std::mutex> lock(other.mutex_);
  size_ = other.size_;
  averageSpeed_ = other.averageSpeed_;
  instantSpeed_ = other.instantSpeed_;
  current_ = other.current_;
  previous_ = other.previous_;
  // splice relinks the list nodes without allocating, which suits noexcept, and leaves the other
  // window empty.
  window_.splice(window_.end(), other.window_);
}

void ContentSizeAccumulator::push(ContentSizeWithTimePoint&& sample) {
  std::lock_guard<std::mutex> lock(mutex_);
  previous_ = current_;
  current_ = sample;
  size_ = sample.size;
  window_.push_back(sample);
  while (isOldValuesRemovalNeeded()) window_.pop_front();
  // Otherwise the speeds keep their last values, or stay unset if none was ever computed.
  if (canSpeedBeCalculated()) {
    averageSpeed_ = calculateAvgSpeedBitsPerSec();
    instantSpeed_ = calculateInstantSpeedBitsPerSec();
  }
}

AccumulatedProgressInformation ContentSizeAccumulator::getProgressInformation() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return {size_, averageSpeed_, instantSpeed_};
}

void ContentSizeAccumulator::normalize() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (window_.empty()) return;
  const std::uint64_t oldest = window_.front().size;
  for (auto& sample : window_) sample.size -= oldest;
}

bool ContentSizeAccumulator::empty() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return window_.empty();
}

std::size_t ContentSizeAccumulator::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return window_.size();
}

ContentSizeWithTimePoint ContentSizeAccumulator::back() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return window_.back();
}

double ContentSizeAccumulator::spanSeconds() const {
  if (window_.empty()) return 0.0;
  return std::chrono::duration<double>(current_.time - window_.front().time).count();
}

bool ContentSizeAccumulator::isTimeDiffGTMax() const { return !window_.empty() && spanSeconds() > maxSeconds_; }

bool ContentSizeAccumulator::isTimeDiffGEMin() const { return !window_.empty() && spanSeconds() >= minSeconds_; }

// The count limit and the age limit each suffice. With maxSeconds_ 10, a sample exactly 10 seconds
// older than the newest stays.
bool ContentSizeAccumulator::isOldValuesRemovalNeeded() const {
  return window_.size() > maxSamples_ || isTimeDiffGTMax();
}

// Two samples are the least that give a difference; beyond that, enough samples or enough time
// will do. With minSamples_ 5 and minSeconds_ 2, three samples spanning 2.5 seconds qualify.
bool ContentSizeAccumulator::canSpeedBeCalculated() const {
  return window_.size() >= 2 && (window_.size() >= minSamples_ || isTimeDiffGEMin());
}

double ContentSizeAccumulator::calculateAvgSpeedBitsPerSec() const {
  const auto& oldest = window_.front();
  return bitsPerSecond(oldest.size, current_.size, oldest.time, current_.time);
}

double ContentSizeAccumulator::calculateInstantSpeedBitsPerSec() const {
  return bitsPerSecond(previous_.size, current_.size, previous_.time, current_.time);
}

}  // namespace velmora
