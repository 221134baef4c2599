// The marker segments of a JPEG stream, followed as the decoder reads them, before anything is
// decoded: what the PDF compressor learns of a JPEG's frame from its headers (its size and
// components, and whether it comes in several scans) before it lets the decoder hold the data,
// and where the data ends.
#pragma once

#include <cstddef>

namespace velmora::image::jpeg {

// Follows the marker segments of a JPEG stream, handed over in pieces of any size: the stream
// opens with the start-of-image marker; segments are passed over by their length fields; between
// them, and in the entropy-coded data after each scan header, only an 0xFF byte may begin a
// marker, and 0xFF 0x00 (a stuffed 0xFF), fill bytes and the restart markers begin no segment.
// Reading ends at the end-of-image marker or on data that is not a JPEG. Work and memory are
// bounded by the bytes read: nothing is held but the first bytes of the current segment. (Inside
// entropy-coded data the decoder may read markers differently, resynchronising past them: it
// bounds the work of the scans it reads itself, JpegDecoder.h.)
class MarkerReader {
 public:
  // The payload bytes of a segment kept for the caller: enough for the size and components of a
  // frame header and the component count of a scan header.
  static constexpr std::size_t kFields = 8;

  // Reads on from `data` until the end of the next marker segment, the end of reading or the end
  // of `data`, whichever comes first; returns how many of its bytes were read (0 once reading
  // has ended).
  std::size_t readSegment(const unsigned char* data, std::size_t length);
  // Reads on until the end of reading or of `data`; returns how many of its bytes were read (all
  // of them, or those up to the end of reading).
  std::size_t read(const unsigned char* data, std::size_t length);

  // Nothing more is read: the end-of-image marker was read, or the data does not open with a
  // start-of-image marker.
  bool finished() const { return ended_ || notJpeg_; }
  bool ended() const { return ended_; }
  // The data does not open with a start-of-image marker: no decoder takes it as a JPEG.
  bool notJpeg() const { return notJpeg_; }

  // After a readSegment that read the end of a segment, until the next read: its marker, and the
  // first bytes of its payload (up to kFields).
  bool segmentEnded() const { return segmentEnded_; }
  unsigned char marker() const { return marker_; }
  const unsigned char* fields() const { return fields_; }
  std::size_t fieldCount() const { return captured_; }

 private:
  enum class State { Start, Seek, Marker, Length, Payload };

  void endSegment();

  State state_ = State::Start;
  bool sawStartByte_ = false;
  bool notJpeg_ = false;
  bool ended_ = false;
  bool segmentEnded_ = false;
  unsigned char marker_ = 0;
  int lengthBytes_ = 0;
  std::size_t left_ = 0;
  unsigned char fields_[kFields] = {};
  std::size_t captured_ = 0;
};

}  // namespace velmora::image::jpeg
