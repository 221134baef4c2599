// The marker walk of a JPEG stream.
#include "velmora/image/JpegMarkers.h"

#include <algorithm>
#include <cstring>

namespace velmora::image::jpeg {

namespace {

constexpr unsigned char kStartOfImage = 0xD8;
constexpr unsigned char kEndOfImage = 0xD9;

// Markers that stand alone, without a length and payload: the temporary marker, the restart
// markers (met in entropy-coded data) and the start of image.
bool standsAlone(unsigned char marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= kStartOfImage); }

}  // namespace

std::size_t MarkerReader::readSegment(const unsigned char* data, std::size_t length) {
  segmentEnded_ = false;
  std::size_t i = 0;
  while (i < length && !finished() && !segmentEnded_) {
    const unsigned char byte = data[i];
    switch (state_) {
      case State::Start:
        if (byte != (sawStartByte_ ? kStartOfImage : 0xFF)) {
          notJpeg_ = true;
          break;
        }
        ++i;
        if (sawStartByte_) state_ = State::Seek;
        sawStartByte_ = true;
        break;
      case State::Seek: {
        // Entropy-coded data, or bytes the decoder skips between segments: only 0xFF matters.
        const void* mark = std::memchr(data + i, 0xFF, length - i);
        i = mark ? static_cast<std::size_t>(static_cast<const unsigned char*>(mark) - data) + 1 : length;
        if (mark) state_ = State::Marker;
        break;
      }
      case State::Marker:
        ++i;
        if (byte == 0xFF) break;  // fill bytes
        if (byte == 0x00 || standsAlone(byte)) {
          state_ = State::Seek;  // a stuffed 0xFF in entropy-coded data, or a marker without a segment
        } else if (byte == kEndOfImage) {
          ended_ = true;
        } else {
          marker_ = byte;
          lengthBytes_ = 0;
          left_ = 0;
          state_ = State::Length;
        }
        break;
      case State::Length:
        ++i;
        left_ = left_ << 8 | byte;
        if (++lengthBytes_ < 2) break;
        // The length counts its own two bytes; the decoder reads nothing more for a smaller one.
        left_ = left_ > 2 ? left_ - 2 : 0;
        captured_ = 0;
        state_ = State::Payload;
        if (left_ == 0) endSegment();
        break;
      case State::Payload: {
        const std::size_t n = std::min(left_, length - i);
        const std::size_t keep = std::min(n, kFields - captured_);
        std::memcpy(fields_ + captured_, data + i, keep);
        captured_ += keep;
        i += n;
        left_ -= n;
        if (left_ == 0) endSegment();
        break;
      }
    }
  }
  return i;
}

std::size_t MarkerReader::read(const unsigned char* data, std::size_t length) {
  std::size_t i = 0;
  while (i < length && !finished()) i += readSegment(data + i, length - i);
  return i;
}

void MarkerReader::endSegment() {
  segmentEnded_ = true;
  state_ = State::Seek;
}

}  // namespace velmora::image::jpeg
