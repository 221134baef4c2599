// JPEG codec over libjpeg-turbo's in-memory source and destination managers.
//
// libjpeg reports fatal errors through error_exit, which must not return. Unwinding a C++
// exception through the library's C frames is undefined, so error_exit jumps back to a setjmp
// point taken just before the library calls, and the exception is thrown from there on the C++
// side. Only plain C calls run between the jump point and the jump.
#include "velmora/image/JpegCodec.h"

#include "velmora/core/errors.h"

#include <boost/exception/errinfo_api_function.hpp>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jerror.h>
#include <jpeglib.h>

namespace velmora::image::jpeg {

class Codec::Impl {
 public:
  Impl() : errorManager(std::make_shared<jpeg_error_mgr>()) {}

  std::shared_ptr<jpeg_error_mgr> errorManager;
  std::jmp_buf jump;
};

namespace {

// Thrown on the C++ side once libjpeg has jumped out of a failing call.
[[noreturn]] void exitOnErrorFunc() { VELMORA_THROW(errors::error()); }

// The library's error_exit: the message goes to standard error as libjpeg's default would write it,
// then control returns to the jump point of the running call.
void jumpOnError(j_common_ptr info) {
  (*info->err->output_message)(info);
  auto* impl = static_cast<Codec::Impl*>(info->client_data);
  std::longjmp(impl->jump, 1);
}

// A file that ends early is only a warning to libjpeg, which then pads the picture with grey;
// that would pass a damaged picture on as a good one, so it ends the call like an error. (The
// decoder reads ahead, so a file cut just after its last picture data cannot be told apart.)
void emitMessage(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
    jumpOnError(info);
  }
  // libjpeg's own handling of every other warning and trace message.
  jpeg_error_mgr defaults;
  jpeg_std_error(&defaults);
  (*defaults.emit_message)(info, level);
}

template <typename Info>
void installErrorManager(Info* info, Codec::Impl& impl) {
  info->client_data = &impl;
  info->err = jpeg_std_error(impl.errorManager.get());
  impl.errorManager->error_exit = jumpOnError;
  impl.errorManager->emit_message = emitMessage;
}

// Runs plain libjpeg calls with the jump point set; false when the library failed.
template <typename Calls>
bool guarded(Codec::Impl& impl, Calls&& calls) {
  if (setjmp(impl.jump) != 0) {
    return false;
  }
  calls();
  return true;
}

std::shared_ptr<jpeg_compress_struct> createCompress(Codec::Impl& impl) {
  auto* raw = static_cast<jpeg_compress_struct*>(std::calloc(1, sizeof(jpeg_compress_struct)));
  if (raw == nullptr) throw std::bad_alloc();
  std::shared_ptr<jpeg_compress_struct> info(raw, [](jpeg_compress_struct* p) {
    jpeg_destroy_compress(p);
    std::free(p);
  });
  installErrorManager(raw, impl);
  if (!guarded(impl, [raw] { jpeg_CreateCompress(raw, JPEG_LIB_VERSION, sizeof(jpeg_compress_struct)); })) {
    exitOnErrorFunc();
  }
  return info;
}

std::shared_ptr<jpeg_decompress_struct> createDecompress(Codec::Impl& impl) {
  auto* raw = static_cast<jpeg_decompress_struct*>(std::calloc(1, sizeof(jpeg_decompress_struct)));
  if (raw == nullptr) throw std::bad_alloc();
  std::shared_ptr<jpeg_decompress_struct> info(raw, [](jpeg_decompress_struct* p) {
    jpeg_destroy_decompress(p);
    std::free(p);
  });
  installErrorManager(raw, impl);
  if (!guarded(impl, [raw] { jpeg_CreateDecompress(raw, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct)); })) {
    exitOnErrorFunc();
  }
  return info;
}

// The library allocates the output buffer with malloc; it is ours to free, also after a failure.
struct MemoryDestination {
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  ~MemoryDestination() { std::free(buffer); }
};

int readHeader(Codec::Impl& impl, jpeg_decompress_struct* info, const std::vector<unsigned char>& bytes) {
  int header = JPEG_HEADER_OK;
  if (!guarded(impl, [&] {
        jpeg_mem_src(info, bytes.data(), static_cast<unsigned long>(bytes.size()));
        header = jpeg_read_header(info, TRUE);
      })) {
    exitOnErrorFunc();
  }
  return header;
}

void startDecompress(Codec::Impl& impl, jpeg_decompress_struct* info) {
  if (!guarded(impl, [info] { jpeg_start_decompress(info); })) {
    exitOnErrorFunc();
  }
}

}  // namespace

Codec::Codec() : impl_(std::make_unique<Impl>()) {}
Codec::~Codec() = default;

std::vector<unsigned char> Codec::encode(const Image& image, boost::optional<int> quality) {
  if (!quality) throw std::runtime_error("jpeg::Codec::encode: quality must be initialized");
  const int channels = image.channelsNumber();
  if (channels != 1 && channels != 3) throw std::runtime_error("jpeg::Codec::encode: unsupported channels number");

  auto info = createCompress(*impl_);
  jpeg_compress_struct* raw = info.get();
  info->image_width = static_cast<JDIMENSION>(image.width());
  info->image_height = static_cast<JDIMENSION>(image.height());
  info->input_components = channels;
  info->in_color_space = channels == 3 ? JCS_RGB : JCS_GRAYSCALE;

  MemoryDestination destination;
  const int level = *quality;
  const unsigned char* const pixels = image.dataPtr();
  const std::size_t stride = static_cast<std::size_t>(image.stride());
  if (!guarded(*impl_, [&] {
        jpeg_mem_dest(raw, &destination.buffer, &destination.size);
        jpeg_set_defaults(raw);
        jpeg_set_quality(raw, level, TRUE);
        jpeg_start_compress(raw, TRUE);
        while (raw->next_scanline < raw->image_height) {
          // libjpeg only reads the rows, its signature is not const.
          JSAMPROW row = const_cast<JSAMPROW>(pixels + stride * raw->next_scanline);
          jpeg_write_scanlines(raw, &row, 1);
        }
        jpeg_finish_compress(raw);
      })) {
    exitOnErrorFunc();
  }
  return std::vector<unsigned char>(destination.buffer, destination.buffer + destination.size);
}

Image Codec::decode(std::vector<unsigned char> bytes) {
  auto info = createDecompress(*impl_);
  jpeg_decompress_struct* raw = info.get();
  if (readHeader(*impl_, raw, bytes) != JPEG_HEADER_OK) {
    VELMORA_THROW(errors::error() << boost::errinfo_api_function("jpeg_read_header"));
  }
  startDecompress(*impl_, raw);

  const std::size_t rowSize = static_cast<std::size_t>(raw->output_width) * static_cast<std::size_t>(raw->output_components);
  std::vector<unsigned char> buffer(rowSize * raw->output_height, 0);
  unsigned char* const out = buffer.data();
  if (!guarded(*impl_, [&] {
        while (raw->output_scanline < raw->output_height) {
          JSAMPROW row = out + rowSize * raw->output_scanline;
          jpeg_read_scanlines(raw, &row, 1);
        }
        jpeg_finish_decompress(raw);
      })) {
    exitOnErrorFunc();
  }
  return Image(std::move(buffer), static_cast<int>(raw->output_width), static_cast<int>(raw->output_height),
               static_cast<int>(rowSize), raw->output_components);
}

Image Codec::decodeHeader(const std::vector<unsigned char>& bytes) {
  auto info = createDecompress(*impl_);
  readHeader(*impl_, info.get(), bytes);
  startDecompress(*impl_, info.get());
  return Image(std::vector<unsigned char>(), static_cast<int>(info->output_width),
               static_cast<int>(info->output_height), -1, -1);
}

}  // namespace velmora::image::jpeg
