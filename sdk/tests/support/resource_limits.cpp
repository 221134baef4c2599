/*
 * Bounds and measures what a process spends, through the kernel's limits and the figures under
 * /proc/self. The two scoped bounds save the processor limit they find and put it back when they
 * go; the one for the test's own process also compares the time spent and reports a test failure
 * itself, while the child bounds leave it to the kernel to stop the work. In the child helpers, a
 * limit that cannot be set ends the process with 2 rather than throwing.
 */
#include "resource_limits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace velmora::test {

namespace {

// The processor time this process has spent so far (user and system, all its threads), in seconds.
double processorSeconds() {
  rusage usage{};
  if (::getrusage(RUSAGE_SELF, &usage) != 0) throw std::runtime_error("cannot read the processor time");
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

CpuTimeBound::CpuTimeBound(double seconds, std::source_location where)
    : seconds_(seconds), where_(where), start_(processorSeconds()) {
  if (::getrlimit(RLIMIT_CPU, &before_) != 0) throw std::runtime_error("cannot read the processor time limit");
  // Only the soft limit moves, so that it can be put back; a lower one (an outer bound's) stays.
  rlimit backstop = before_;
  // The limit is in whole seconds counted from the start of the process, so the time already spent
  // goes in and the sum is rounded up: 1.3 s spent and a bound of 0.2 s give 1.3 + 0.8 = 2.1, so
  // 3. RLIM_INFINITY is the largest rlim_t, so an unlimited value never wins the minimum.
  backstop.rlim_cur = std::min({static_cast<rlim_t>(std::ceil(start_ + seconds * kBackstopFactor)),
                                before_.rlim_cur, before_.rlim_max});
  if (::setrlimit(RLIMIT_CPU, &backstop) != 0) throw std::runtime_error("cannot set the processor time backstop");
}

CpuTimeBound::~CpuTimeBound() {
  const double spent = processorSeconds() - start_;
  ::setrlimit(RLIMIT_CPU, &before_);
  if (spent > seconds_) {
    char figures[96];
    std::snprintf(figures, sizeof figures, "%.2f s of processor time, more than the %.2f s allowed", spent, seconds_);
    ADD_FAILURE_AT(where_.file_name(), int(where_.line())) << "the bounded work took " << figures;
  }
}

ChildCpuTimeBound::ChildCpuTimeBound(int seconds) {
  rusage usage{};
  if (::getrusage(RUSAGE_SELF, &usage) != 0 || ::getrlimit(RLIMIT_CPU, &before_) != 0) {
    std::fprintf(stderr, "cannot read the processor time\n");
    std::_Exit(2);
  }
  // The seconds used so far, rounded up. Only the soft limit moves, so that it can be put back.
  rlimit bound = before_;
  // With 2.4 s of user and 0.3 s of system time spent and seconds = 1, this gives 2 + 0 + 1 + 1 =
  // 4.
  bound.rlim_cur = std::min<rlim_t>(static_cast<rlim_t>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + 1 + seconds),
                                    before_.rlim_max);
  if (::setrlimit(RLIMIT_CPU, &bound) != 0) {
    std::fprintf(stderr, "cannot bound the processor time\n");
    std::_Exit(2);
  }
}

ChildCpuTimeBound::~ChildCpuTimeBound() { ::setrlimit(RLIMIT_CPU, &before_); }

void limitAddressSpace(std::size_t extraMegabytes) {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  std::size_t mappedKilobytes = 0;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) mappedKilobytes = std::stoul(line.substr(7));
  // VmSize is in kilobytes: 20480 kB mapped and 64 MB extra give 20971520 + 67108864 = 88080384
  // bytes. Soft and hard limit both get it, so an unprivileged process can't raise it again.
  const rlim_t bytes = (rlim_t(mappedKilobytes) << 10) + (rlim_t(extraMegabytes) << 20);
  const rlimit space{bytes, bytes};
  if (mappedKilobytes == 0 || ::setrlimit(RLIMIT_AS, &space) != 0) {
    std::fprintf(stderr, "cannot bound the address space\n");
    std::_Exit(2);
  }
#else
  (void)extraMegabytes;
#endif
}

void boundChildResources(std::size_t extraMegabytes, int cpuSeconds) {
  // Counts from the start of the process, unlike ChildCpuTimeBound, so time spent before this call
  // uses up part of cpuSeconds.
  const rlimit cpu{rlim_t(cpuSeconds), rlim_t(cpuSeconds)};
  if (::setrlimit(RLIMIT_CPU, &cpu) != 0) {
    std::fprintf(stderr, "cannot bound the processor time\n");
    std::_Exit(2);
  }
  limitAddressSpace(extraMegabytes);
}

bool markPeakResident() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  // The write reaches the kernel only here; a refusal then shows in the stream's state.
  clear.flush();
  return bool(clear);
}

std::uint64_t peakResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtoull(line.c_str() + 6, nullptr, 10) * 1024;
  return 0;
}

}  // namespace velmora::test
