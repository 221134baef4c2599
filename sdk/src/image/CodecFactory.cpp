// Makes a codec from its selector; the only place that knows every codec class.
#include "velmora/image/CodecBase.h"
#include "velmora/image/HeifCodec.h"
#include "velmora/image/JpegCodec.h"
#include "velmora/image/PngCodec.h"
#include "velmora/image/PngLossyCodec.h"
#include "velmora/image/WebpCodec.h"

#include <stdexcept>

namespace velmora::image {

std::unique_ptr<CodecBase> CodecFactory::create(SupportedCodecs codec) {
  switch (codec) {
    case SupportedCodecs::Jpeg: return std::make_unique<jpeg::Codec>();
    case SupportedCodecs::Png: return std::make_unique<png::Codec>();
    case SupportedCodecs::PngLossy: return std::make_unique<pnglossy::Codec>();
    case SupportedCodecs::Webp: return std::make_unique<webp::Codec>();
    case SupportedCodecs::Heif: return std::make_unique<velheif::Codec>();
  }
  throw std::runtime_error("CodecFactory::create: unexpected default case");
}

}  // namespace velmora::image
