#include "velmora/http/HttpBandwidth.h"

#include <gtest/gtest.h>

#include <limits>

using namespace velmora::http;

namespace {

// A clock the test moves by hand.
struct ManualClock {
  std::chrono::steady_clock::time_point now{std::chrono::seconds(1000)};
  HttpBandwidth::Clock function() {
    return [this] { return now; };
  }
};

// Whether the current rate lies within [low, high] bits per second, read through the limit.
bool rateWithin(HttpBandwidth& meter, double low, double high) {
  const double max = meter.getMaxBandwidthBitPerSec();
  meter.setMaxBandwidthBitPerSec(low);
  const bool aboveLow = meter.doesExceedBandwidth();
  meter.setMaxBandwidthBitPerSec(high);
  const bool belowHigh = !meter.doesExceedBandwidth();
  meter.setMaxBandwidthBitPerSec(max);
  return aboveLow && belowHigh;
}

}  // namespace

TEST(HttpBandwidth, FreshMeterMeasuresWithoutALimit) {
  const auto meter = HttpBandwidth::create();
  meter->start();
  EXPECT_EQ(meter->getMaxBandwidthBitPerSec(), std::numeric_limits<double>::max());
  EXPECT_EQ(meter->getMaxBandwidthBitPerSec(), 1.7976931348623157e308);
  EXPECT_FALSE(meter->doesExceedBandwidth());
  meter->setMaxBandwidthBitPerSec(0);
  EXPECT_TRUE(meter->doesExceedBandwidth());  // 0 >= 0
  meter->setMaxBandwidthBitPerSec(std::numeric_limits<double>::quiet_NaN());
  EXPECT_FALSE(meter->doesExceedBandwidth());
  meter->resetMaxBandwidth();
  EXPECT_EQ(meter->getMaxBandwidthBitPerSec(), std::numeric_limits<double>::max());
  meter->stop();
}

TEST(HttpBandwidth, SteadyFeedReadsItsRate) {
  ManualClock clock;
  const auto meter = HttpBandwidth::create(clock.function());
  meter->notifyReceivedBytes(1000);
  EXPECT_TRUE(rateWithin(*meter, 0, 1e-9));  // one sample gives no average: the rate stays 0

  // 1000 bytes every 10 ms for 1.5 s: 800000 bit/s.
  for (int i = 1; i < 150; ++i) {
    clock.now += std::chrono::milliseconds(10);
    meter->notifyReceivedBytes(1000);
  }
  EXPECT_TRUE(rateWithin(*meter, 799000, 801000));
  meter->setMaxBandwidthBitPerSec(800000 * 0.999);
  EXPECT_TRUE(meter->doesExceedBandwidth());
  meter->setMaxBandwidthBitPerSec(1e6);
  EXPECT_FALSE(meter->doesExceedBandwidth());

  // Twice as fast for the next 2.5 s: the window forgets the old pace.
  for (int i = 0; i < 250; ++i) {
    clock.now += std::chrono::milliseconds(10);
    meter->notifyReceivedBytes(2000);
  }
  EXPECT_TRUE(rateWithin(*meter, 1599000, 1601000));
}

TEST(HttpBandwidth, NormalisationKeepsTheRate) {
  ManualClock clock;
  const auto meter = HttpBandwidth::create(clock.function());
  for (int i = 1; i < 100000; ++i) {
    clock.now += std::chrono::milliseconds(1);
    meter->notifyReceivedBytes(125);  // 1 Mbit/s
  }
  EXPECT_TRUE(rateWithin(*meter, 999000, 1001000));
  for (int i = 0; i < 10; ++i) {  // the 100000th notification normalises
    clock.now += std::chrono::milliseconds(1);
    meter->notifyReceivedBytes(125);
  }
  EXPECT_TRUE(rateWithin(*meter, 999000, 1001000));
}
