// WebP encoder over libwebp's simple encoding functions; the engine never decodes WebP.
#include "velmora/image/WebpCodec.h"

#include <stdexcept>

#include <webp/encode.h>

namespace velmora::image::webp {

Image Codec::decode(std::vector<unsigned char>) { throw std::runtime_error("webp::Codec::decode: not implemented"); }

std::vector<unsigned char> Codec::encode(const Image& image, boost::optional<int> quality) {
  const int channels = image.channelsNumber();
  // One- and two-channel images are refused rather than converted, because only the RGB and RGBA
  // entry points are used below.
  if (channels != 3 && channels != 4) throw std::runtime_error("webp::Codec::encode: unsupported channels number");

  uint8_t* output = nullptr;
  std::size_t size = 0;
  // A missing quality means lossless, so quality 100 still takes the lossy path.
  if (quality) {
    const float factor = static_cast<float>(*quality);
    size = channels == 3 ? WebPEncodeRGB(image.dataPtr(), image.width(), image.height(), image.stride(), factor, &output)
                         : WebPEncodeRGBA(image.dataPtr(), image.width(), image.height(), image.stride(), factor, &output);
  } else {
    size = channels == 3 ? WebPEncodeLosslessRGB(image.dataPtr(), image.width(), image.height(), image.stride(), &output)
                         : WebPEncodeLosslessRGBA(image.dataPtr(), image.width(), image.height(), image.stride(), &output);
  }
  // libwebp allocates the buffer, so WebPFree has to release it. Ownership is taken before the
  // size check and the copy, so the buffer is also freed when either throws; a null output is
  // skipped by unique_ptr.
  std::unique_ptr<uint8_t, void (*)(void*)> owned(output, WebPFree);
  if (size == 0) throw std::runtime_error("webp::Codec::encode: error occured");
  return std::vector<unsigned char>(output, output + size);
}

}  // namespace velmora::image::webp
