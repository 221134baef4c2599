#include "cpu_time_bound.h"

#include <algorithm>
#include <stdexcept>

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

}  // namespace velmora::test
