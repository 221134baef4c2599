// Test helper: gzip members made with zlib, for bodies sent with a Content-Encoding.
#pragma once

#include <string>

namespace velmora::test {

// `data` in `layers` gzip members, one inside the other (what "Content-Encoding: gzip, gzip"
// with `layers` 2 names).
std::string gzipped(std::string data, int layers = 1);

}  // namespace velmora::test
