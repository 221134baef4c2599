/*
 * Feeds made-up sizes and times into a ContentSizeAccumulator and checks the speeds and the sample
 * window that come out. Times are offsets from one fixed point, so no test sleeps or depends on
 * the real clock. The first and third constructor arguments are the sample count and the seconds
 * after which speeds appear; the second and fourth bound the window by count and by seconds.
 * Speeds are eight times the size gained per second.
 */
#include "velmora/util/ContentSizeAccumulator.h"

#include <gtest/gtest.h>

#include <boost/optional/optional_io.hpp>

#include <vector>

using namespace velmora;
using namespace std::chrono;

namespace {
const steady_clock::time_point t0{seconds(100)};
ContentSizeWithTimePoint at(std::uint64_t size, milliseconds ms) { return {size, t0 + ms}; }
}  // namespace

TEST(ContentSizeAccumulator, SpeedsAppearAfterEnoughSamplesOrTime) {
  ContentSizeAccumulator bySamples(100, 200, 1.0, 2.0);
  for (int i = 0; i < 50; ++i) bySamples.push(at(1000u * i, milliseconds(10 * i)));
  EXPECT_FALSE(bySamples.getProgressInformation().averageSpeed);
  EXPECT_FALSE(bySamples.getProgressInformation().instantSpeed);
  // The 100th sample comes at 990 ms, still under one second, so the count alone brings the
  // speeds: 1000 per 10 ms is 100000 per second, times 8 is 800000.
  for (int i = 50; i < 100; ++i) bySamples.push(at(1000u * i, milliseconds(10 * i)));
  const auto info = bySamples.getProgressInformation();
  ASSERT_TRUE(info.averageSpeed && info.instantSpeed);
  EXPECT_NEAR(*info.averageSpeed, 800000, 1e-6);
  EXPECT_NEAR(*info.instantSpeed, 800000, 1e-6);
  EXPECT_EQ(info.size, 99000u);

  ContentSizeAccumulator byTime(100, 200, 1.0, 2.0);
  byTime.push(at(0, milliseconds(0)));
  byTime.push(at(500, milliseconds(999)));
  EXPECT_FALSE(byTime.getProgressInformation().averageSpeed);
  byTime.push(at(1000, milliseconds(1000)));
  ASSERT_TRUE(byTime.getProgressInformation().averageSpeed);
  EXPECT_NEAR(*byTime.getProgressInformation().averageSpeed, 8000, 1e-9);
}

TEST(ContentSizeAccumulator, WindowLimitsAndDegenerateSamples) {
  ContentSizeAccumulator acc(2, 200, 1.0, 2.0);
  // The samples span only 299 ms, well inside 2 s, so it is the count limit that drops the oldest
  // 100.
  for (int i = 0; i < 300; ++i) acc.push(at(1000u * i, milliseconds(i)));
  EXPECT_EQ(acc.size(), 200u);  // most samples held

  ContentSizeAccumulator slow(2, 200, 1.0, 2.0);
  slow.push(at(0, milliseconds(0)));
  slow.push(at(1000, milliseconds(1000)));
  const auto before = slow.getProgressInformation();
  slow.push(at(2000, milliseconds(5000)));  // a pause longer than 2 s leaves only the new sample
  EXPECT_EQ(slow.size(), 1u);
  EXPECT_EQ(slow.getProgressInformation().averageSpeed, before.averageSpeed);
  EXPECT_EQ(slow.getProgressInformation().size, 2000u);

  ContentSizeAccumulator odd(2, 200, 1.0, 2.0);
  odd.push(at(500, milliseconds(0)));
  odd.push(at(100, milliseconds(10)));  // the size went back
  EXPECT_EQ(*odd.getProgressInformation().instantSpeed, 0.0);
  // A shrinking size must give 0, not a negative speed or a wrapped unsigned difference.
  EXPECT_EQ(*odd.getProgressInformation().averageSpeed, 0.0);
  odd.push(at(900, milliseconds(10)));  // same time stamp
  EXPECT_EQ(*odd.getProgressInformation().instantSpeed, 0.0);
}

TEST(ContentSizeAccumulator, NormalizeMoveAndSnapshotSum) {
  ContentSizeAccumulator acc(100, 200, 1.0, 2.0);
  acc.push(at(500, milliseconds(0)));
  acc.push(at(700, milliseconds(10)));
  acc.push(at(900, milliseconds(20)));
  acc.normalize();
  // The first sample's 500 is taken off the stored sizes, so 900 becomes 400.
  EXPECT_EQ(acc.back().size, 400u);
  EXPECT_EQ(acc.getProgressInformation().size, 900u);  // the newest count is not changed

  ContentSizeAccumulator moved(std::move(acc));
  EXPECT_EQ(moved.size(), 3u);
  EXPECT_TRUE(acc.empty());
  EXPECT_EQ(moved.back().size, 400u);

  AccumulatedProgressInformation a{10, 10.0, boost::none};
  AccumulatedProgressInformation b{5, boost::none, boost::none};
  const auto sum = a + b;
  EXPECT_EQ(sum.size, 15u);
  EXPECT_EQ(sum.averageSpeed, 10.0);
  // An absent speed adds nothing, but two absent ones stay absent instead of becoming 0.
  EXPECT_FALSE(sum.instantSpeed);
  EXPECT_EQ((a + a).averageSpeed, 20.0);
}
