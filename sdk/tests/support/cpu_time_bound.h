// Test helper: a bound on the CPU time of the process for work that a fault would make endless,
// so that the fault fails the test instead of holding it.
#pragma once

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

}  // namespace velmora::test
