// The decoded picture that the compression engine passes between decoders, codecs and the
// compression service: interleaved 8-bit samples, rows `stride` bytes apart. -1 marks a number that
// is not set (a default image, or a header-only read).
#pragma once

#include <cstddef>
#include <vector>

namespace velmora::image {

// Gives the pages of a large buffer that is about to be freed back to the system a piece at a time,
// its contents lost. Unmapping a large buffer at once holds the process's memory-map lock for as long
// as the kernel takes to free its pages, and every thread that maps memory or meets a new page waits
// for it (the window's thread too); a piece at a time, the lock is held shared and briefly.
void releasePages(void* data, std::size_t size);

class Image {
 public:
  Image() = default;
  // Copies height x stride bytes, the padding at the end of each row included.
  Image(const unsigned char* src, int width, int height, int stride, int channelsNumber);
  Image(const std::vector<unsigned char>& data, int width, int height, int stride, int channelsNumber);
  Image(std::vector<unsigned char>&& data, int width, int height, int stride, int channelsNumber);
  // A large picture's pages go back a piece at a time (releasePages) when it is freed or replaced.
  ~Image();
  Image(const Image&) = default;
  Image(Image&&) noexcept = default;
  Image& operator=(const Image&) = default;
  Image& operator=(Image&& other) noexcept;

  const unsigned char* dataPtr() const { return data_.data(); }
  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return stride_; }
  int channelsNumber() const { return channelsNumber_; }

 private:
  std::vector<unsigned char> data_;
  int width_ = -1;
  int height_ = -1;
  int stride_ = -1;
  int channelsNumber_ = -1;
};

}  // namespace velmora::image
