// Test helpers that bound what a process may spend, so that code building or working more than it
// may fails the test (std::bad_alloc, or SIGXCPU ends the process) instead of holding or passing it.
// Sanitizer builds, which reserve terabytes of address space, keep the processor bound only.
#pragma once

#include <cstddef>

#include <sys/resource.h>

namespace velmora::test {

// While it lives, the CPU time of this process is bounded to what it has used so far plus
// `seconds`; past it the kernel ends the process (SIGXCPU), in a child process of a test or in the
// test itself. The destructor puts back the bound there was. Throws std::runtime_error when the
// bound cannot be set.
class CpuTimeBound {
 public:
  explicit CpuTimeBound(int seconds);
  ~CpuTimeBound();
  CpuTimeBound(const CpuTimeBound&) = delete;
  CpuTimeBound& operator=(const CpuTimeBound&) = delete;

 private:
  rlimit before_{};
};

// For a child process (a death test's child): its address space is cut to what it maps now plus
// `extraMegabytes`. The process exits with 2 when the bound cannot be set.
void limitAddressSpace(std::size_t extraMegabytes);

// For a child process: the address space as limitAddressSpace cuts it, and its processor time to
// `cpuSeconds` in all. The process exits with 2 when a bound cannot be set.
void boundChildResources(std::size_t extraMegabytes, int cpuSeconds);

}  // namespace velmora::test
