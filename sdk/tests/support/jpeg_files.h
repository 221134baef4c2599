// Test helper: JPEG files made by libjpeg and by cjpeg and jpegtran (libjpeg-turbo-progs), the
// hostile files of many scans made from them, and how libjpeg itself reads a file. A decoder goes
// over the whole frame (or all of a component) for every scan, so a small file of thousands of
// scans holds it for minutes to hours.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace velmora::test {

// The JPEG that "cjpeg <options>" makes of a picture of width x height with 1 (grey) or 3 (RGB)
// channels, whose rows `row` fills (width x channels samples each); empty when cjpeg failed or is
// not installed.
std::string cjpeg(const std::string& options, int width, int height, int channels,
                  const std::function<void(int line, std::string& samples)>& row);
// What "jpegtran <options>" makes of `jpeg`; empty when jpegtran failed or is not installed.
std::string jpegtran(const std::string& options, const std::string& jpeg);
// A JPEG made by libjpeg of width x height from rows of `components` samples a pixel in `space`:
// its defaults, then `quality` (0 keeps the defaults' quality), then `configure`; `fill` fills each
// row (the row's index, the row).
std::string libraryJpeg(int width, int height, int components, J_COLOR_SPACE space, int quality,
                        const std::function<void(jpeg_compress_struct&)>& configure,
                        const std::function<void(unsigned line, std::vector<unsigned char>& row)>& fill);
// A baseline CMYK JPEG of width x height, made with libjpeg, with an Adobe marker (inks stored
// inverted) when `adobe`; the inks vary across the picture.
std::string cmykJpeg(int width, int height, bool adobe);

// `jpeg` with its frame header giving width x height: its scan data is then short for the frame,
// which a decoder fills in.
std::string withFrameSize(const std::string& jpeg, int width, int height);

// `jpeg`, whose end marker now follows `copies` headers of empty scans (a refinement of the DC
// coefficients of every component of the frame, which needs no table).
std::string withEmptyScans(const std::string& jpeg, int copies);

// A progressive `jpeg` whose last scan, with the table segment in front of it when it has one,
// comes `copies` times.
std::string withLastScanRepeated(const std::string& jpeg, int copies);

// Scans hidden in entropy-coded data: `jpeg`, which has a restart interval, cut at the first
// restart marker of its first scan, where `marker` (0x02 to 0xBF, a marker without a meaning of
// its own) stands instead, followed by `copies` headers of empty scans as withEmptyScans writes
// them, then the end marker. A walk of the markers takes `marker` to begin a segment whose length
// field covers up to a thousand of the headers behind it; the decoder, finding `marker` where the
// restart marker belongs, resynchronises at the next marker (a scan header) and reads every one of
// the scans.
std::string withHiddenScans(const std::string& jpeg, unsigned char marker, int copies);

// How libjpeg itself reads a JPEG, decoding it whole with its defaults (damaged scan data filled
// in, as the library does): whether it decoded, the scans it read, how many times over the blocks
// of the frame they read together, and whether it warned of damaged scan data (data cut short or
// a marker in the middle of a scan).
struct LibraryReading {
  bool decoded = false;
  int scans = 0;
  double framePasses = 0;
  bool damaged = false;
};
LibraryReading readAsTheLibraryDoes(const std::string& jpeg);

// A way of making a JPEG whose scans read its frame many times over, as hostile files are made:
// scans hidden behind a marker in entropy-coded data or in plain sight, Huffman or arithmetic
// coded, grey or colour, with or without a restart interval.
struct ScanLayout {
  std::string name;
  bool colour = false;
  // The file of a 64 x 64 frame with `copies` scans added, for reading with the library itself.
  std::function<std::string(int copies)> small;
  // A file of the same layout whose scans hold a decoder without a bound for a minute or more, of a
  // frame of largeWidth x largeHeight.
  std::string large;
  int largeWidth = 0, largeHeight = 0;
};
// Every layout, made once; empty when cjpeg is not installed.
const std::vector<ScanLayout>& scanLayouts();

// The most scans that can be added to the small file of `layout` while libjpeg's own reading of it
// reads no more than `passes` times the blocks of the frame, and the readings with that many and
// with one more.
struct LayoutAtBound {
  int copies = 0;
  LibraryReading within, past;
};
LayoutAtBound atBound(const ScanLayout& layout, unsigned passes);

// Ordinary progressive files of the command-line tools, which every decoder must take: cjpeg
// -progressive (colour, grey, RGB without colour transform), cjpeg -arithmetic -progressive,
// jpegtran -progressive of a baseline file and of a CMYK one.
struct OrdinaryJpeg {
  std::string name;
  std::string bytes;
  int width = 0, height = 0;
  bool cmyk = false, grey = false;
};
std::vector<OrdinaryJpeg> ordinaryProgressiveJpegs();

}  // namespace velmora::test
