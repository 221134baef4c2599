#include "resource_limits.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/resource.h>

namespace velmora::test {

void boundChildResources(std::size_t extraMegabytes, int cpuSeconds) {
  const rlimit cpu{rlim_t(cpuSeconds), rlim_t(cpuSeconds)};
  if (::setrlimit(RLIMIT_CPU, &cpu) != 0) {
    std::fprintf(stderr, "cannot bound the processor time\n");
    std::_Exit(2);
  }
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

}  // namespace velmora::test
