// JPEG codec over libjpeg-turbo's in-memory source and destination managers.
//
// libjpeg reports fatal errors through error_exit, which must not return. Unwinding a C++
// exception through the library's C frames is undefined, so error_exit jumps back to a setjmp
// point taken just before the library calls, and the exception is thrown from there on the C++
// side. Only plain C calls run between the jump point and the jump.
#include "velmora/image/JpegCodec.h"

#include "velmora/core/errors.h"
#include "velmora/image/JpegScans.h"

#include <boost/exception/errinfo_api_function.hpp>

#include <climits>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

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

// A file that ends early, and scan data that stops at a marker before the picture is complete
// (a damaged file that still carries its end marker), are only warnings to libjpeg, which then
// pads the picture with grey; that would pass a damaged picture on as a good one, so both end the
// call like an error. (The decoder reads ahead, so a file cut just after its last picture data
// cannot be told apart.)
void emitMessage(j_common_ptr info, int level) {
  if (level < 0 && (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER)) {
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

namespace {

// One CMYK row (as libjpeg gives it for CMYK and YCCK files) to RGB. Files with an Adobe marker
// store the inks inverted (0 is full ink), as Adobe's applications write them; others store them
// as they are.
void cmykRowToRgb(const unsigned char* cmyk, unsigned char* rgb, std::size_t width, bool inverted) {
  for (std::size_t x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
    const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
    for (int c = 0; c < 3; ++c) {
      const unsigned ink = inverted ? cmyk[c] : 255u - cmyk[c];
      rgb[c] = static_cast<unsigned char>((ink * k + 127) / 255);
    }
  }
}

}  // namespace

Image Codec::decode(std::vector<unsigned char> bytes) {
  // The library decodes every scan over the whole picture and has no limit on their number.
  if (countScans(bytes.data(), bytes.size()) > kMaxScans) {
    throw std::runtime_error("jpeg::Codec::decode: more than " + std::to_string(kMaxScans) + " scans");
  }
  auto info = createDecompress(*impl_);
  jpeg_decompress_struct* raw = info.get();
  if (readHeader(*impl_, raw, bytes) != JPEG_HEADER_OK) {
    VELMORA_THROW(errors::error() << boost::errinfo_api_function("jpeg_read_header"));
  }
  // The picture's size is known from the header: a picture too large for the decoder's memory is
  // refused before the library or this codec allocates anything for it. The library's own
  // whole-picture buffers (progressive files) are held to the same limit.
  if (!guarded(*impl_, [raw] { jpeg_calc_output_dimensions(raw); })) {
    exitOnErrorFunc();
  }
  // CMYK and YCCK files come out of the library as CMYK; they are handed on as RGB, since a
  // fourth channel means alpha to every encoder.
  const bool cmyk = raw->out_color_space == JCS_CMYK;
  const int channels = cmyk ? 3 : raw->output_components;
  CodecFactory::checkDecodedSize("jpeg::Codec", raw->output_width, raw->output_height,
                                 static_cast<std::uint64_t>(raw->output_components));
  const std::uint64_t limit = CodecFactory::decoderMemoryLimit();
  raw->mem->max_memory_to_use = limit > static_cast<std::uint64_t>(LONG_MAX) ? LONG_MAX : static_cast<long>(limit);
  startDecompress(*impl_, raw);

  const std::size_t width = raw->output_width;
  const std::size_t rowSize = width * static_cast<std::size_t>(channels);
  std::vector<unsigned char> buffer(rowSize * raw->output_height, 0);
  std::vector<unsigned char> cmykRow(cmyk ? width * 4 : 0);
  unsigned char* const out = buffer.data();
  const bool inverted = raw->saw_Adobe_marker != 0;
  if (!guarded(*impl_, [&] {
        while (raw->output_scanline < raw->output_height) {
          unsigned char* const target = out + rowSize * raw->output_scanline;
          JSAMPROW row = cmyk ? cmykRow.data() : target;
          jpeg_read_scanlines(raw, &row, 1);
          if (cmyk) cmykRowToRgb(cmykRow.data(), target, width, inverted);
        }
        jpeg_finish_decompress(raw);
      })) {
    exitOnErrorFunc();
  }
  return Image(std::move(buffer), static_cast<int>(raw->output_width), static_cast<int>(raw->output_height),
               static_cast<int>(rowSize), channels);
}

Image Codec::decodeHeader(const std::vector<unsigned char>& bytes) {
  auto info = createDecompress(*impl_);
  readHeader(*impl_, info.get(), bytes);
  // The output size without starting the decompressor, which would allocate for the whole picture.
  jpeg_decompress_struct* raw = info.get();
  if (!guarded(*impl_, [raw] { jpeg_calc_output_dimensions(raw); })) {
    exitOnErrorFunc();
  }
  return Image(std::vector<unsigned char>(), static_cast<int>(info->output_width),
               static_cast<int>(info->output_height), -1, -1);
}

}  // namespace velmora::image::jpeg
