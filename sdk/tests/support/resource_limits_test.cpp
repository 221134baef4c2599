// The processor-time bounds of the tests: in the test's own process the time spent is measured, so
// that work past the bound fails one expectation with the figure at the bound's line, time spent
// blocked costs nothing, and the kernel's limit stands only as a backstop several times larger
// that is put back afterwards; in a child process the kernel ends work past the bound.
#include "resource_limits.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using velmora::test::ChildCpuTimeBound;
using velmora::test::CpuTimeBound;

double processorSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Works on this thread until it has spent `seconds` of processor time.
void spend(double seconds) {
  const double end = processorSeconds() + seconds;
  volatile unsigned sink = 0;
  while (processorSeconds() < end)
    for (int i = 0; i < 100000; ++i) sink = sink + unsigned(i);
}

rlim_t softProcessorLimit() {
  rlimit limit{};
  ::getrlimit(RLIMIT_CPU, &limit);
  return limit.rlim_cur;
}

TEST(CpuTimeBound, WorkPastTheBoundFailsOneExpectationWithTheFigureAtTheBoundsLine) {
  testing::TestPartResultArray results;
  int line = 0;
  {
    const testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    line = __LINE__ + 1;
    const CpuTimeBound bound(0.05);
    spend(0.3);
  }
  ASSERT_EQ(results.size(), 1);
  const testing::TestPartResult& failure = results.GetTestPartResult(0);
  EXPECT_TRUE(failure.nonfatally_failed());
  EXPECT_EQ(failure.line_number(), line);
  EXPECT_EQ(std::string(failure.file_name()), __FILE__);
  const std::string message = failure.message();
  const std::string figure = "the bounded work took ";
  const std::size_t at = message.find(figure);
  ASSERT_NE(at, std::string::npos) << message;
  EXPECT_GE(std::strtod(message.c_str() + at + figure.size(), nullptr), 0.29) << message;
  EXPECT_NE(message.find("s of processor time, more than the 0.05 s allowed"), std::string::npos) << message;
}

// Time spent waiting is no processor time: a second asleep passes a bound of a fifth of one. While
// the bound lives, the kernel's limit is a backstop of four times the bound past the time spent so
// far; the limit there was is put back when it goes.
TEST(CpuTimeBound, WaitingCostsNothingAndTheKernelsLimitIsABackstop) {
  const rlim_t before = softProcessorLimit();
  testing::TestPartResultArray results;
  {
    const testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    const double start = processorSeconds();
    const CpuTimeBound bound(0.2);
    const rlim_t backstop = softProcessorLimit();
    EXPECT_GE(double(backstop), start + 0.2 * CpuTimeBound::kBackstopFactor);
    EXPECT_LE(double(backstop), start + 0.2 * CpuTimeBound::kBackstopFactor + 1.1);
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  EXPECT_EQ(results.size(), 0);
  EXPECT_EQ(softProcessorLimit(), before);
}

TEST(ChildCpuTimeBound, TheKernelEndsAChildThatWorksPastIt) {
  EXPECT_EXIT(
      {
        const ChildCpuTimeBound bound(1);
        spend(30);
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGXCPU), "");
}

}  // namespace
