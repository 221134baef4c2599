// Lossless PNG codec over libpng with in-memory read and write callbacks.
//
// libpng's error callback must not return, and a C++ exception must not unwind through libpng's C
// frames: the callback keeps the message and jumps back to the setjmp point taken before the library
// calls; the exception is thrown from there. The same holds for exceptions raised inside our own
// callbacks (an allocation failure while appending output): they are kept and thrown again after
// the jump.
#include "velmora/image/PngCodec.h"

#include "velmora/core/Log2.h"
#include "velmora/core/errors.h"
#include "velmora/core/format.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include <png.h>

namespace velmora::image::png {

class Codec::Impl {
 public:
  // What a libpng call left behind when it jumped out: libpng's message or our callback's exception.
  struct Failure {
    std::string message;
    std::exception_ptr exception;
  };

  class LibPng {
   public:
    explicit LibPng(png_structp png) : png_(png) {
      if (png_ == nullptr) {
        VELMORA_THROW(std::bad_alloc());
      }
    }
    virtual ~LibPng() = default;
    LibPng(const LibPng&) = delete;
    LibPng& operator=(const LibPng&) = delete;

    png_structp png() const { return png_; }
    // With onlyExisting false an info structure is made when there is none yet.
    png_infop info(bool onlyExisting) {
      if (info_ == nullptr && !onlyExisting) {
        info_ = png_create_info_struct(png_);
        if (info_ == nullptr) {
          VELMORA_THROW(std::bad_alloc());
        }
      }
      return info_;
    }

    Failure failure;

   protected:
    png_structp png_;
    png_infop info_ = nullptr;
  };

  class ReadInfoHolder : public LibPng {
   public:
    ReadInfoHolder();
    ~ReadInfoHolder() override { png_destroy_read_struct(&png_, &info_, nullptr); }
  };

  class WriteInfoHolder : public LibPng {
   public:
    WriteInfoHolder();
    ~WriteInfoHolder() override { png_destroy_write_struct(&png_, &info_); }
  };
};

namespace {

using Impl = Codec::Impl;

Impl::LibPng& holderOf(png_structp png) { return *static_cast<Impl::LibPng*>(png_get_error_ptr(png)); }

void errorFunction(png_structp png, png_const_charp message) {
  // While libpng makes the structure the holder is not yet its error pointer; libpng then only
  // reports that the structure could not be made.
  if (png_get_error_ptr(png) != nullptr) holderOf(png).failure.message = message != nullptr ? message : "";
  png_longjmp(png, 1);
}

void warningFunction(png_structp, png_const_charp message) {
  try {
    Log2::write_impl(log::warning, "png::Codec",
                     aux::format_safe("warningFunction: message = %1%", message != nullptr ? message : ""));
  } catch (...) {
    // A lost warning line must not stop the coding.
  }
}

// After libpng jumped out: our callback's exception again, or libpng's message as the codec's error.
[[noreturn]] void throwFailure(const Impl::Failure& failure) {
  if (failure.exception) std::rethrow_exception(failure.exception);
  throw std::runtime_error("png::Codec::errorFunction: " + failure.message);
}

template <typename Calls>
bool guarded(png_structp png, Calls&& calls) {
  if (setjmp(png_jmpbuf(png)) != 0) {
    return false;
  }
  calls();
  return true;
}

void writeFunction(png_structp png, png_bytep data, png_size_t length) {
  auto* output = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
  try {
    output->insert(output->end(), data, data + length);
  } catch (...) {
    holderOf(png).failure.exception = std::current_exception();
    png_longjmp(png, 1);
  }
}

struct ReadSource {
  std::vector<unsigned char> bytes;
  std::size_t offset = 0;
};

void readFunction(png_structp png, png_bytep data, png_size_t length) {
  auto* source = static_cast<ReadSource*>(png_get_io_ptr(png));
  if (source->bytes.size() - source->offset < length) {
    png_error(png, "Unexpected end of data");
  }
  std::memcpy(data, source->bytes.data() + source->offset, length);
  source->offset += length;
}

}  // namespace

// The error pointer is the holder itself, so the callbacks find where to leave a failure.
Impl::ReadInfoHolder::ReadInfoHolder()
    : LibPng(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, errorFunction, warningFunction)) {
  png_set_error_fn(png_, static_cast<LibPng*>(this), errorFunction, warningFunction);
}

Impl::WriteInfoHolder::WriteInfoHolder()
    : LibPng(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, errorFunction, warningFunction)) {
  png_set_error_fn(png_, static_cast<LibPng*>(this), errorFunction, warningFunction);
}

Codec::Codec() : impl_(std::make_unique<Impl>()) {}
Codec::~Codec() = default;

std::vector<unsigned char> Codec::encode(const Image& image, boost::optional<int> quality) {
  if (quality) throw std::runtime_error("png::Codec::encode: quality must not be initialized");

  std::vector<unsigned char> output;
  Impl::WriteInfoHolder holder;
  png_structp png = holder.png();
  png_set_write_fn(png, &output, writeFunction, nullptr);
  png_infop info = holder.info(false);

  int colorType = 0;
  switch (image.channelsNumber()) {
    case 4: colorType = PNG_COLOR_TYPE_RGB_ALPHA; break;
    case 3: colorType = PNG_COLOR_TYPE_RGB; break;
    case 2: colorType = PNG_COLOR_TYPE_GRAY_ALPHA; break;
    case 1: colorType = PNG_COLOR_TYPE_GRAY; break;
    default: throw std::runtime_error("png::Codec::encodeImpl: unsupported color type");
  }

  const int height = image.height() > 0 ? image.height() : 0;
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int i = 0; i < height; ++i) {
    // libpng only reads the rows; its row pointer type is not const.
    rows[static_cast<std::size_t>(i)] =
        const_cast<png_bytep>(image.dataPtr() + static_cast<std::size_t>(image.stride()) * static_cast<std::size_t>(i));
  }
  png_bytepp rowPointers = rows.data();

  if (!guarded(png, [&] {
        png_set_compression_level(png, 9);
        png_set_filter(png, 0, PNG_ALL_FILTERS);
        png_set_compression_strategy(png, 0);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
                     colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_write_image(png, rowPointers);
        png_write_end(png, nullptr);
      })) {
    throwFailure(holder.failure);
  }
  return output;
}

Image Codec::decode(std::vector<unsigned char> bytes) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    throw std::runtime_error("png::Codec::decode: RawData must be PNG");
  }

  ReadSource source{std::move(bytes), 0};
  Impl::ReadInfoHolder holder;
  png_structp png = holder.png();
  png_set_read_fn(png, &source, readFunction);
  png_infop info = holder.info(false);

  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int colorType = 0;
  int bitDepth = 0;
  int passes = 1;
  std::size_t rowSize = 0;
  int channels = 0;

  if (!guarded(png, [&] {
        png_read_info(png, info);
        width = png_get_image_width(png, info);
        height = png_get_image_height(png, info);
        colorType = png_get_color_type(png, info);
        bitDepth = png_get_bit_depth(png, info);
      })) {
    throwFailure(holder.failure);
  }
  if (bitDepth == 0) throw std::runtime_error("png::Codec::decodeImpl: can't get bit depth");

  if (!guarded(png, [&] {
        if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
        if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) png_set_tRNS_to_alpha(png);
        if (bitDepth == 16) png_set_strip_16(png);
        // Interlaced files are read in full: every pass fills in its pixels of the same rows.
        passes = png_set_interlace_handling(png);
        png_read_update_info(png, info);
        rowSize = png_get_rowbytes(png, info);
        channels = png_get_channels(png, info);
      })) {
    throwFailure(holder.failure);
  }

  // The header's size is refused before anything is allocated for the picture when it passes the
  // decoder's memory limit.
  CodecFactory::checkDecodedSize("png::Codec", width, height, static_cast<std::uint64_t>(channels));
  std::vector<unsigned char> data;
  if (passes > 1) {
    // Every pass of an interlaced file fills in pixels all over the picture.
    data.assign(rowSize * height, 0);
    unsigned char* const out = data.data();
    if (!guarded(png, [&] {
          for (int pass = 0; pass < passes; ++pass) {
            for (png_uint_32 row = 0; row < height; ++row) {
              png_read_row(png, out + rowSize * row, nullptr);
            }
          }
        })) {
      throwFailure(holder.failure);
    }
  } else {
    // Rows are kept as they come, so a small file that claims a large picture fails when its data
    // runs out, before the memory of the whole picture is taken.
    const std::size_t total = rowSize * height;
    for (png_uint_32 row = 0; row < height; ++row) {
      if (data.capacity() - data.size() < rowSize) {
        data.reserve(std::min(total, std::max(data.capacity() * 2, data.size() + std::max(rowSize, std::size_t{1} << 16))));
      }
      data.resize(data.size() + rowSize);
      unsigned char* const target = data.data() + rowSize * row;
      if (!guarded(png, [png, target] { png_read_row(png, target, nullptr); })) {
        throwFailure(holder.failure);
      }
    }
  }
  return Image(std::move(data), static_cast<int>(width), static_cast<int>(height), static_cast<int>(rowSize), channels);
}

}  // namespace velmora::image::png
