// Test helpers that bound what a process may spend, so that code building or working more than it
// may fails the test instead of holding or passing it. In the test's own process the processor
// time is measured and compared, so that a loaded machine, which stretches every wait, cannot end
// the whole test binary; in a child process the kernel ends it (std::bad_alloc, SIGXCPU).
// Sanitizer builds, which reserve terabytes of address space, keep the processor bound only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <source_location>

#include <sys/resource.h>

namespace velmora::test {

// In the test's own process: the processor time this process (all its threads, not its children)
// spends while the object lives is measured; when it goes, a test expectation fails with the figure
// if it passed `seconds`. The kernel's bound (RLIMIT_CPU) stands only as a backstop
// kBackstopFactor times larger, so that work that never ends still ends the process; the
// destructor puts back the bound there was. Throws std::runtime_error when the time cannot be read
// or the backstop cannot be set.
class CpuTimeBound {
 public:
  static constexpr int kBackstopFactor = 4;

  explicit CpuTimeBound(double seconds, std::source_location where = std::source_location::current());
  ~CpuTimeBound();
  CpuTimeBound(const CpuTimeBound&) = delete;
  CpuTimeBound& operator=(const CpuTimeBound&) = delete;

 private:
  double seconds_;
  std::source_location where_;
  double start_;
  rlimit before_{};
};

// In a child process (a death test's child): while it lives, the processor time of the process is
// bounded by the kernel to what it has used so far plus `seconds`; past it the kernel ends the
// process (SIGXCPU), which the parent sees. The destructor puts back the bound there was. The
// process exits with 2 when the bound cannot be set.
class ChildCpuTimeBound {
 public:
  explicit ChildCpuTimeBound(int seconds);
  ~ChildCpuTimeBound();
  ChildCpuTimeBound(const ChildCpuTimeBound&) = delete;
  ChildCpuTimeBound& operator=(const ChildCpuTimeBound&) = delete;

 private:
  rlimit before_{};
};

// For a child process (a death test's child): its address space is cut to what it maps now plus
// `extraMegabytes`. The process exits with 2 when the bound cannot be set.
void limitAddressSpace(std::size_t extraMegabytes);

// For a child process: the address space as limitAddressSpace cuts it, and its processor time to
// `cpuSeconds` in all. The process exits with 2 when a bound cannot be set.
void boundChildResources(std::size_t extraMegabytes, int cpuSeconds);

// Sets the mark from which peakResidentBytes counts (writes /proc/self/clear_refs); false when it
// cannot be set.
bool markPeakResident();
// The resident memory this process held at most since the mark was set (VmHWM), in bytes; 0 when
// it cannot be read.
std::uint64_t peakResidentBytes();

}  // namespace velmora::test
