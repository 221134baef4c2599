// Lossy PNG codec: colour quantisation with libimagequant, then the lossless PNG codec writes the
// remapped picture as truecolour. libimagequant returns error codes and never calls back, so its
// objects only need owners that release them on every way out.
#include "velmora/image/PngLossyCodec.h"

#include "velmora/image/PngCodec.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

#include <libimagequant.h>

namespace velmora::image::pnglossy {

class Codec::Impl {
 public:
  png::Codec png;
};

namespace {

using LiqAttr = std::unique_ptr<liq_attr, void (*)(liq_attr*)>;
using LiqImage = std::unique_ptr<liq_image, void (*)(liq_image*)>;
using LiqResult = std::unique_ptr<liq_result, void (*)(liq_result*)>;

LiqAttr createLiqAttr() {
  LiqAttr attributes(liq_attr_create(), liq_attr_destroy);
  if (!attributes) throw std::bad_alloc();
  return attributes;
}

// libimagequant reads packed RGBA only.
Image asRGBAWithoutExtraStrideSpace(const Image& image) {
  const int channels = image.channelsNumber();
  if (channels != 3 && channels != 4) {
    throw std::logic_error("pnglossy::Codec::asRGBAWithoutExtraStrideSpace: unsupported channels number");
  }
  const std::size_t width = static_cast<std::size_t>(image.width());
  const std::size_t height = static_cast<std::size_t>(image.height());
  if (channels == 4 && static_cast<std::size_t>(image.stride()) == width * 4) {
    return Image(image.dataPtr(), image.width(), image.height(), image.stride(), 4);
  }
  std::vector<unsigned char> rgba(width * height * 4);
  unsigned char* out = rgba.data();
  for (std::size_t y = 0; y < height; ++y) {
    const unsigned char* in = image.dataPtr() + y * static_cast<std::size_t>(image.stride());
    for (std::size_t x = 0; x < width; ++x, in += channels, out += 4) {
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
      out[3] = channels == 4 ? in[3] : 255;
    }
  }
  return Image(std::move(rgba), image.width(), image.height(), image.width() * 4, 4);
}

// An image libimagequant refuses (no pixels, too large) comes back null; quantizeImage then reports
// the library's invalid-pointer error.
LiqImage createLiqImage(liq_attr* attributes, const Image& rgba) {
  return LiqImage(liq_image_create_rgba(attributes, rgba.dataPtr(), rgba.width(), rgba.height(), 0.0),
                  liq_image_destroy);
}

LiqResult quantizeImage(liq_image* image, liq_attr* attributes) {
  liq_result* raw = nullptr;
  const liq_error status = liq_image_quantize(image, attributes, &raw);
  LiqResult result(raw, liq_result_destroy);
  if (status != LIQ_OK) {
    const std::string text = "pnglossy::Codec::quantizeImage: error " + std::to_string(static_cast<int>(status));
    // 256 colours cannot reach the quality asked for: a fact about the picture, not a failure.
    if (status == LIQ_QUALITY_TOO_LOW) throw QualityNotReachable(text);
    throw std::runtime_error(text);
  }
  return result;
}

}  // namespace

Codec::Codec() : impl_(std::make_unique<Impl>()) {}
Codec::~Codec() = default;

Image Codec::decode(std::vector<unsigned char> bytes) { return impl_->png.decode(std::move(bytes)); }

std::vector<unsigned char> Codec::encode(const Image& image, boost::optional<int> quality) {
  if (!quality) throw std::runtime_error("pnglossy::Codec::encode: quality must be initialized");
  const int channels = image.channelsNumber();
  if (channels != 3 && channels != 4) throw std::runtime_error("pnglossy::Codec::encode: unsupported channels number");

  LiqAttr attributes = createLiqAttr();
  // Read in place by libimagequant: it lives until the end of the call.
  const Image rgba = asRGBAWithoutExtraStrideSpace(image);
  LiqImage liqImage = createLiqImage(attributes.get(), rgba);

  const std::size_t pixels = static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height());
  std::vector<unsigned char> indices(pixels, 0);

  liq_set_quality(attributes.get(), *quality, *quality);
  LiqResult result = quantizeImage(liqImage.get(), attributes.get());
  const liq_error remapped = liq_write_remapped_image(result.get(), liqImage.get(), indices.data(), indices.size());
  if (remapped != LIQ_OK) {
    throw std::runtime_error("pnglossy::Codec::quantizeImage: error " + std::to_string(static_cast<int>(remapped)));
  }
  const liq_palette* palette = liq_get_palette(result.get());

  std::vector<unsigned char> truecolour;
  truecolour.reserve(pixels * static_cast<std::size_t>(channels));
  for (const unsigned char index : indices) {
    const liq_color& colour = palette->entries[index];
    truecolour.push_back(colour.r);
    truecolour.push_back(colour.g);
    truecolour.push_back(colour.b);
    if (channels == 4) truecolour.push_back(colour.a);
  }
  const Image quantised(std::move(truecolour), image.width(), image.height(), image.width() * channels, channels);
  return impl_->png.encode(quantised, boost::none);
}

}  // namespace velmora::image::pnglossy
