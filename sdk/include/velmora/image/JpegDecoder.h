// JPEG data read row by row with libjpeg, for readers that need more than the codec's decode: the
// PDF compressor (the library's own samples, CMYK included) and the application's reader of added
// files (pixels laid out as 32-bit RGB words).
//
// libjpeg reads every scan of a file over the whole frame, or over all of one component, however
// little data the scan holds, and a file may hold any number of scans: a scan header hidden in
// entropy-coded data behind a marker the library resynchronises past is read like any other. So
// every decoder of JPEG data here, the codec's included, bounds the work of the scans itself, as
// the library reads them: once the blocks read by all scans together pass kMaxFramePasses times
// the blocks of the frame, the decoding ends with ScanWorkExceeded. The progressive scripts of
// libjpeg's own encoders read each block at most six times (grey, YCbCr, RGB and CMYK alike); a
// sequential file reads it once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace velmora::image::jpeg {

inline constexpr unsigned kMaxFramePasses = 16;

// The scans of a JPEG would read more than kMaxFramePasses times the blocks of its frame.
class ScanWorkExceeded : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Decoder {
 public:
  // How the rows of a colour picture are laid out. Grey rows hold a sample a pixel and CMYK rows
  // (CMYK and YCCK files) four, as the library gives them, in every layout.
  enum class Layout {
    Rgb,    // three samples a pixel: red, green, blue
    Rgb32,  // a 32-bit word 0xFFRRGGBB a pixel, in the machine's byte order
  };

  // Over `size` bytes at `data`, which stay the caller's until the decoder is gone.
  Decoder(const unsigned char* data, std::size_t size);
  // Over an open file, from where it stands; the caller closes it after the decoder is gone.
  explicit Decoder(std::FILE* file);
  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  // Before readHeader: scan data that ends before the picture is complete (a file cut short, a
  // marker in the middle of a scan) fails the decoding, where the library would fill the rest of
  // the picture with grey and go on.
  void refuseDamagedData();

  // Reads the markers up to the first scan. Every failure of the library, data that holds no
  // picture included, throws velmora::errors::error.
  void readHeader();

  // After readHeader: the size of the decoded picture, the samples a pixel the library gives (1
  // grey, 3 colour, 4 CMYK; others for unusual files), whether they are CMYK, and whether the file
  // has an Adobe marker (CMYK inks stored inverted, 0 for full ink).
  int width() const;
  int height() const;
  int components() const;
  bool cmyk() const;
  bool adobeMarker() const;
  // After readHeader: the bytes the library holds beside the rows it gives while it decodes. A file
  // of several scans (progressive, or components in scans of their own) keeps the coefficients of
  // every component's blocks, at its own sampling, for the whole frame; a file of one scan holds a
  // few rows of blocks, counted as nothing here.
  std::uint64_t libraryBytes() const;

  // Before start: the layout of colour rows (Rgb unless set), and a bound on the library's own
  // buffers, such as the coefficients it holds for a file of several scans (none unless set).
  void setLayout(Layout layout);
  void setMemoryLimit(std::uint64_t bytes);
  // The bytes of one row in the layout.
  std::size_t rowBytes() const;

  // Starts decoding; a file of several scans has all of them read here. Throws ScanWorkExceeded
  // past the bound on the scans' work, velmora::errors::error when the library fails.
  void start();
  // Whether every row has been read.
  bool done() const;
  // Reads the next row into `row` (rowBytes() bytes). Throws as start does.
  void readRow(unsigned char* row);
  // After the last row: reads on to the end of the data.
  void finish();

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace velmora::image::jpeg
