#include "resource_limits.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace velmora::test {

CpuTimeBound::CpuTimeBound(int seconds) {
  rusage usage{};
  if (::getrusage(RUSAGE_SELF, &usage) != 0 || ::getrlimit(RLIMIT_CPU, &before_) != 0)
    throw std::runtime_error("cannot read the CPU time");
  // The seconds used so far, rounded up. Only the soft limit moves, so that it can be put back.
  rlimit bound = before_;
  bound.rlim_cur = std::min<rlim_t>(static_cast<rlim_t>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + 1 + seconds),
                                    before_.rlim_max);
  if (::setrlimit(RLIMIT_CPU, &bound) != 0) throw std::runtime_error("cannot bound the CPU time");
}

CpuTimeBound::~CpuTimeBound() { ::setrlimit(RLIMIT_CPU, &before_); }

void limitAddressSpace(std::size_t extraMegabytes) {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  std::size_t mappedKilobytes = 0;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) mappedKilobytes = std::stoul(line.substr(7));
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
  const rlimit cpu{rlim_t(cpuSeconds), rlim_t(cpuSeconds)};
  if (::setrlimit(RLIMIT_CPU, &cpu) != 0) {
    std::fprintf(stderr, "cannot bound the processor time\n");
    std::_Exit(2);
  }
  limitAddressSpace(extraMegabytes);
}

}  // namespace velmora::test
