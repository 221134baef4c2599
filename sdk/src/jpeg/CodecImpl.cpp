// JPEG codec over libjpeg-turbo's in-memory source and destination managers, and the row reader of
// JPEG data built on the same error handling and bound on the work of the scans.
//
// libjpeg reports fatal errors through error_exit, which must not return. Unwinding a C++
// exception through the library's C frames is undefined, so error_exit jumps back to a setjmp
// point taken just before the library calls, and the exception is thrown from there on the C++
// side. Only plain C calls run between the jump point and the jump. The bound on the scans' work
// is kept by a progress monitor, which the library calls as it reads the scans: past the bound it
// ends the decoding through the same error_exit.
#include "velmora/image/JpegCodec.h"
#include "velmora/image/JpegDecoder.h"

#include "velmora/core/errors.h"

#include <boost/exception/errinfo_api_function.hpp>

#include <algorithm>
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

// The message of the bound on the scans' work, in the error manager's table of added messages.
constexpr int kScanWorkMessage = 1000;
const char* const kAddedMessages[] = {"JPEG scans read more than %d times the blocks of the frame", nullptr};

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
  impl.errorManager->addon_message_table = kAddedMessages;
  impl.errorManager->first_addon_message = kScanWorkMessage;
  impl.errorManager->last_addon_message = kScanWorkMessage;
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

// The progress monitor that bounds the work of the scans. The library calls it before it reads
// each row of iMCUs of a scan (and before each output row); it counts the blocks that the scans
// read, a component's block rows within the frame as the library goes over them, and ends the
// decoding once they pass kMaxFramePasses times the blocks of the frame. The padding blocks of
// interleaved scans are left out: they are a few per row. It starts zero-filled, with the
// decompression object it is allocated with.
struct ScanWork {
  jpeg_progress_mgr manager;  // first, so that the library's pointer to it points to the whole
  int scan;                   // the scan counted so far, and its rows of iMCUs counted
  JDIMENSION rows;
  std::uint64_t blocks;
  std::uint64_t bound;  // set at the first call, when the frame's components are known

  static std::uint64_t blocksOf(const jpeg_component_info& component, JDIMENSION fromRow, JDIMENSION toRow) {
    const auto blockRow = [&component](JDIMENSION row) {
      const std::uint64_t line = static_cast<std::uint64_t>(row) * static_cast<std::uint64_t>(component.v_samp_factor);
      return std::min<std::uint64_t>(line, component.height_in_blocks);
    };
    return static_cast<std::uint64_t>(component.width_in_blocks) * (blockRow(toRow) - blockRow(fromRow));
  }

  static void monitor(j_common_ptr common) {
    if (!common->is_decompressor) return;
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    auto* work = reinterpret_cast<ScanWork*>(info->progress);
    if (info->input_scan_number <= 0) return;
    if (work->bound == 0) {
      std::uint64_t frame = 0;
      for (int c = 0; c < info->num_components; ++c) frame += blocksOf(info->comp_info[c], 0, info->total_iMCU_rows);
      work->bound = std::max<std::uint64_t>(frame, 1) * kMaxFramePasses;
    }
    if (info->input_scan_number != work->scan) {
      work->scan = info->input_scan_number;
      work->rows = 0;
    }
    const JDIMENSION row = std::min(info->input_iMCU_row, info->total_iMCU_rows);
    if (row <= work->rows) return;
    for (int c = 0; c < info->comps_in_scan; ++c) work->blocks += blocksOf(*info->cur_comp_info[c], work->rows, row);
    work->rows = row;
    if (work->blocks > work->bound) {
      common->err->msg_code = kScanWorkMessage;
      common->err->msg_parm.i[0] = static_cast<int>(kMaxFramePasses);
      (*common->err->error_exit)(common);
    }
  }
};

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

// A decompression object with the monitor of its scans' work beside it.
struct Decompress {
  jpeg_decompress_struct info;
  ScanWork work;
};

std::shared_ptr<jpeg_decompress_struct> createDecompress(Codec::Impl& impl) {
  auto* raw = static_cast<Decompress*>(std::calloc(1, sizeof(Decompress)));
  if (raw == nullptr) throw std::bad_alloc();
  std::shared_ptr<jpeg_decompress_struct> info(&raw->info, [raw](jpeg_decompress_struct* p) {
    jpeg_destroy_decompress(p);
    std::free(raw);
  });
  installErrorManager(&raw->info, impl);
  if (!guarded(impl, [raw] { jpeg_CreateDecompress(&raw->info, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct)); })) {
    exitOnErrorFunc();
  }
  raw->work.manager.progress_monitor = ScanWork::monitor;
  raw->info.progress = &raw->work.manager;
  return info;
}

// After the library jumped out of a call: the bound on the scans' work, or any other failure.
[[noreturn]] void failed(const Codec::Impl& impl, const char* reader) {
  if (impl.errorManager->msg_code == kScanWorkMessage) {
    throw ScanWorkExceeded(std::string(reader) + ": scans read more than " + std::to_string(kMaxFramePasses) +
                           " times the blocks of the frame");
  }
  exitOnErrorFunc();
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

void limitLibraryMemory(jpeg_decompress_struct* info, std::uint64_t bytes) {
  info->mem->max_memory_to_use = bytes > static_cast<std::uint64_t>(LONG_MAX) ? LONG_MAX : static_cast<long>(bytes);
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
  limitLibraryMemory(raw, CodecFactory::decoderMemoryLimit());
  if (!guarded(*impl_, [raw] { jpeg_start_decompress(raw); })) {
    failed(*impl_, "jpeg::Codec::decode");
  }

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
    failed(*impl_, "jpeg::Codec::decode");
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

class Decoder::Impl {
 public:
  Codec::Impl codec;  // the error manager and jump point, as the codec's
  std::shared_ptr<jpeg_decompress_struct> info = createDecompress(codec);
  bool colour = false;  // the library gives red, green and blue

  template <typename Calls>
  void run(Calls&& calls) {
    if (!guarded(codec, std::forward<Calls>(calls))) failed(codec, "jpeg::Decoder");
  }
};

Decoder::Decoder(const unsigned char* data, std::size_t size) : impl_(std::make_unique<Impl>()) {
  jpeg_decompress_struct* raw = impl_->info.get();
  impl_->run([raw, data, size] { jpeg_mem_src(raw, data, static_cast<unsigned long>(size)); });
  // Libjpeg's own handling of warnings: damaged scan data is filled in.
  jpeg_error_mgr defaults;
  impl_->codec.errorManager->emit_message = jpeg_std_error(&defaults)->emit_message;
}

Decoder::Decoder(std::FILE* file) : impl_(std::make_unique<Impl>()) {
  jpeg_decompress_struct* raw = impl_->info.get();
  impl_->run([raw, file] { jpeg_stdio_src(raw, file); });
  jpeg_error_mgr defaults;
  impl_->codec.errorManager->emit_message = jpeg_std_error(&defaults)->emit_message;
}

Decoder::~Decoder() = default;

void Decoder::refuseDamagedData() { impl_->codec.errorManager->emit_message = emitMessage; }

void Decoder::readHeader() {
  jpeg_decompress_struct* raw = impl_->info.get();
  int header = JPEG_HEADER_OK;
  impl_->run([raw, &header] {
    header = jpeg_read_header(raw, TRUE);
    if (header == JPEG_HEADER_OK) jpeg_calc_output_dimensions(raw);
  });
  if (header != JPEG_HEADER_OK) {
    VELMORA_THROW(errors::error() << boost::errinfo_api_function("jpeg_read_header"));
  }
  impl_->colour = raw->out_color_space == JCS_RGB;
}

int Decoder::width() const { return static_cast<int>(impl_->info->output_width); }
int Decoder::height() const { return static_cast<int>(impl_->info->output_height); }
int Decoder::components() const { return impl_->info->output_components; }
bool Decoder::cmyk() const { return impl_->info->out_color_space == JCS_CMYK; }
bool Decoder::adobeMarker() const { return impl_->info->saw_Adobe_marker != 0; }

std::uint64_t Decoder::libraryBytes() const {
  jpeg_decompress_struct* raw = impl_->info.get();
  if (!jpeg_has_multiple_scans(raw)) return 0;
  // As the library's coefficient controller allocates them: each component's blocks rounded up to
  // whole groups of its sampling factors.
  std::uint64_t bytes = 0;
  for (int i = 0; i < raw->num_components; ++i) {
    const jpeg_component_info& component = raw->comp_info[i];
    const auto roundUp = [](std::uint64_t value, std::uint64_t step) { return (value + step - 1) / step * step; };
    bytes += roundUp(component.width_in_blocks, std::uint64_t(component.h_samp_factor)) *
             roundUp(component.height_in_blocks, std::uint64_t(component.v_samp_factor)) * sizeof(JBLOCK);
  }
  return bytes;
}

void Decoder::setLayout(Layout layout) {
  jpeg_decompress_struct* raw = impl_->info.get();
  if (!impl_->colour) return;
  // The library writes the word's bytes in memory order; the fourth is 0xFF.
  const J_COLOR_SPACE words = [] {
    const std::uint32_t probe = 0x01020304;
    return *reinterpret_cast<const unsigned char*>(&probe) == 0x04 ? JCS_EXT_BGRA : JCS_EXT_ARGB;
  }();
  raw->out_color_space = layout == Layout::Rgb32 ? words : JCS_RGB;
  impl_->run([raw] { jpeg_calc_output_dimensions(raw); });
}

void Decoder::setMemoryLimit(std::uint64_t bytes) { limitLibraryMemory(impl_->info.get(), bytes); }

std::size_t Decoder::rowBytes() const {
  return static_cast<std::size_t>(impl_->info->output_width) * static_cast<std::size_t>(impl_->info->output_components);
}

void Decoder::start() {
  jpeg_decompress_struct* raw = impl_->info.get();
  impl_->run([raw] { jpeg_start_decompress(raw); });
}

bool Decoder::done() const { return impl_->info->output_scanline >= impl_->info->output_height; }

void Decoder::readRow(unsigned char* row) {
  jpeg_decompress_struct* raw = impl_->info.get();
  impl_->run([raw, row] {
    JSAMPROW rows = row;
    jpeg_read_scanlines(raw, &rows, 1);
  });
}

void Decoder::finish() {
  jpeg_decompress_struct* raw = impl_->info.get();
  impl_->run([raw] { jpeg_finish_decompress(raw); });
}

}  // namespace velmora::image::jpeg
