// Test helper for a child process that has to show a bounded cost (a death test's child): its
// address space is cut to what it maps now plus `extraMegabytes`, and its processor time to
// `cpuSeconds`, so that code building or working more than it may fails there (std::bad_alloc, or
// SIGXCPU ends the child) instead of passing. Sanitizer builds, which reserve terabytes of address
// space, keep the processor bound only. The process exits with 2 when a bound cannot be set.
#pragma once

#include <cstddef>

namespace velmora::test {

void boundChildResources(std::size_t extraMegabytes, int cpuSeconds);

}  // namespace velmora::test
