// Test helper: JPEG files made by cjpeg (libjpeg-turbo-progs), and the hostile files of many scans
// made from them: a decoder goes over the whole frame for every scan, so a small file of
// thousands of scans holds it for minutes to hours.
#pragma once

#include <functional>
#include <string>

namespace velmora::test {

// The JPEG that "cjpeg <options>" makes of a picture of width x height with 1 (grey) or 3 (RGB)
// channels, whose rows `row` fills (width x channels samples each); empty when cjpeg failed or is
// not installed.
std::string cjpeg(const std::string& options, int width, int height, int channels,
                  const std::function<void(int line, std::string& samples)>& row);

// An 8192 x 8192 grey progressive JPEG of a flat picture (about 260 KB, six scans), made once.
const std::string& largeProgressiveGrey();

// A grey `jpeg` whose end marker follows `copies` scan headers of 10 bytes without any data
// (5000 of them behind an 8192 x 8192 frame: more than 20 s of a decoder).
std::string withEmptyScans(const std::string& jpeg, int copies);

// A progressive `jpeg` whose last scan, with the table segment in front of it, comes `copies`
// times (2000 of them behind an 8192 x 8192 frame: a file of about 500 KB and more than 10 s of a
// decoder).
std::string withLastScanRepeated(const std::string& jpeg, int copies);

}  // namespace velmora::test
