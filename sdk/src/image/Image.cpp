// The image buffer's constructors, and how a large one is let go; the accessors are inline.
#include "velmora/image/Image.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace velmora::image {

namespace {

constexpr std::size_t releasedPiece = std::size_t{32} << 20;

}  // namespace

// Drops the pages' contents while the allocation itself stays in place for its owner to free, so
// call it only when the bytes are no longer needed. Buffers under 64 MiB (two pieces) are left
// alone.
void releasePages(void* data, std::size_t size) {
  if (!data || size < 2 * releasedPiece) return;
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  // Whole pages inside the buffer only: the allocator's own words lie around it.
  const std::uintptr_t begin = (start + page - 1) / page * page;
  // Rounded down, as the start is rounded up: with 4096-byte pages, a buffer at 4112 is released
  // from 8192 on.
  const std::uintptr_t end = (start + size) / page * page;
  for (std::uintptr_t at = begin; at < end; at += releasedPiece)
    ::madvise(reinterpret_cast<void*>(at), std::min<std::uintptr_t>(releasedPiece, end - at), MADV_DONTNEED);
}

// Copies height * stride bytes, so `src` must hold the last row's padding too. The casts keep the
// product out of int.
Image::Image(const unsigned char* src, int width, int height, int stride, int channelsNumber)
    : data_(src, src + static_cast<std::size_t>(height) * static_cast<std::size_t>(stride)),
      width_(width),
      height_(height),
      stride_(stride),
      channelsNumber_(channelsNumber) {}

Image::Image(const std::vector<unsigned char>& data, int width, int height, int stride, int channelsNumber)
    : data_(data), width_(width), height_(height), stride_(stride), channelsNumber_(channelsNumber) {}

Image::Image(std::vector<unsigned char>&& data, int width, int height, int stride, int channelsNumber)
    : data_(std::move(data)), width_(width), height_(height), stride_(stride), channelsNumber_(channelsNumber) {}

// The body runs before data_ is destroyed, so the buffer is still owned here.
Image::~Image() { releasePages(data_.data(), data_.capacity()); }

Image& Image::operator=(Image&& other) noexcept {
  if (this != &other) {
    // Must precede the move, which replaces the old buffer; without the self-check above,
    // self-assignment would wipe the image's own pixels.
    releasePages(data_.data(), data_.capacity());
    data_ = std::move(other.data_);
    width_ = other.width_;
    height_ = other.height_;
    stride_ = other.stride_;
    channelsNumber_ = other.channelsNumber_;
  }
  return *this;
}

}  // namespace velmora::image
