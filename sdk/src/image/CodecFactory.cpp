// Makes a codec from its selector; the only place that knows every codec class.
#include "velmora/image/CodecBase.h"
#include "velmora/image/HeifCodec.h"
#include "velmora/image/JpegCodec.h"
#include "velmora/image/PngCodec.h"
#include "velmora/image/PngLossyCodec.h"
#include "velmora/image/WebpCodec.h"

#include <atomic>
#include <stdexcept>
#include <string>

namespace velmora::image {
namespace {
// One limit for the whole process, atomic so that one thread may set it while another decodes. A
// new value applies to later checks only.
std::atomic<std::uint64_t> decoderLimit{CodecFactory::kDefaultDecoderMemoryLimit};
}  // namespace

void CodecFactory::setDecoderMemoryLimit(std::uint64_t bytes) { decoderLimit = bytes; }
std::uint64_t CodecFactory::decoderMemoryLimit() { return decoderLimit; }

// Returns when the picture fits and throws otherwise; a size equal to the limit still fits. For
// example, 4000 x 3000 pixels at 4 bytes need 48000000 bytes.
void CodecFactory::checkDecodedSize(const char* codec, std::uint64_t width, std::uint64_t height,
                                    std::uint64_t bytesPerPixel) {
  // Read once, so that the comparison and the message use the same value.
  const std::uint64_t limit = decoderLimit;
  std::uint64_t pixels = 0;
  std::uint64_t bytes = 0;
  // A wrapped product could look small enough to pass: 2^32 x 2^32 would wrap to 0.
  const bool overflow = __builtin_mul_overflow(width, height, &pixels) || __builtin_mul_overflow(pixels, bytesPerPixel, &bytes);
  if (!overflow && bytes <= limit) return;
  throw std::runtime_error(std::string(codec) + "::decode: picture too large: " + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels need " +
                           (overflow ? std::string("more than 2^64") : std::to_string(bytes)) +
                           " bytes, more than the limit of " + std::to_string(limit));
}

std::unique_ptr<CodecBase> CodecFactory::create(SupportedCodecs codec) {
  switch (codec) {
    case SupportedCodecs::Jpeg: return std::make_unique<jpeg::Codec>();
    case SupportedCodecs::Png: return std::make_unique<png::Codec>();
    case SupportedCodecs::PngLossy: return std::make_unique<pnglossy::Codec>();
    case SupportedCodecs::Webp: return std::make_unique<webp::Codec>();
    case SupportedCodecs::Heif: return std::make_unique<velheif::Codec>();
  }
  // Reached only by a value that matches no case above, such as one cast from an integer.
  throw std::runtime_error("CodecFactory::create: unexpected default case");
}

}  // namespace velmora::image
