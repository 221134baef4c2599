// Lossy PNG codec: quantised round trips within a PSNR bound, truecolour output, refused input
// and the quantiser's own failure.
#include "velmora/image/PngLossyCodec.h"

#include "test_images.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>

namespace velmora::image {
namespace {

using testing::Pattern;

std::size_t distinctPixels(const Image& image) {
  const auto samples = testing::packedSamples(image);
  const std::size_t channels = static_cast<std::size_t>(image.channelsNumber());
  std::set<std::vector<unsigned char>> colours;
  for (std::size_t i = 0; i < samples.size(); i += channels) {
    colours.emplace(samples.begin() + static_cast<long>(i), samples.begin() + static_cast<long>(i + channels));
  }
  return colours.size();
}

// At quality 70 smooth pictures keep above 30 dB; a flat RGB picture has one colour and comes back
// exactly. With alpha (a ramp across every generated picture) the bound is lower: the quantiser
// spends less precision on the colour of nearly transparent pixels, which PSNR still counts.
TEST(PngLossyCodec, RoundTripsWithinPsnrBoundAsTruecolour) {
  struct Case {
    Pattern pattern;
    double minPsnrRgb;
    double minPsnrRgba;
  };
  const double exact = std::numeric_limits<double>::infinity();
  const Case cases[] = {{Pattern::Gradient, 30, 27}, {Pattern::AlphaRamp, 30, 27}, {Pattern::Flat, exact, 27}};
  pnglossy::Codec codec;
  for (const auto& c : cases) {
    for (int channels : {3, 4}) {
      for (int padding : {0, 6}) {
        SCOPED_TRACE(testing::patternName(c.pattern) + std::string(" channels ") + std::to_string(channels) +
                     " padding " + std::to_string(padding));
        const Image original = testing::makeImage(c.pattern, 120, 80, channels, padding);
        const Image decoded = codec.decode(codec.encode(original, 70));
        ASSERT_EQ(decoded.width(), 120);
        ASSERT_EQ(decoded.height(), 80);
        ASSERT_EQ(decoded.channelsNumber(), channels);
        EXPECT_GE(testing::psnr(original, decoded), channels == 3 ? c.minPsnrRgb : c.minPsnrRgba);
        EXPECT_LE(distinctPixels(decoded), 256u);
      }
    }
  }
}

TEST(PngLossyCodec, RowsAreReadAtTheStride) {
  pnglossy::Codec codec;
  for (int channels : {3, 4}) {
    const Image padded = testing::makeImage(Pattern::Gradient, 50, 40, channels, 8);
    EXPECT_EQ(codec.encode(padded, 60), codec.encode(testing::packed(padded), 60)) << channels;
  }
}

TEST(PngLossyCodec, RefusesMisuseWithExactTexts) {
  pnglossy::Codec codec;
  EXPECT_EQ(testing::runtimeError([&] { codec.encode(testing::makeImage(Pattern::Flat, 4, 4, 3), boost::none); }),
            "pnglossy::Codec::encode: quality must be initialized");
  for (int channels : {1, 2}) {
    EXPECT_EQ(testing::runtimeError([&] { codec.encode(testing::makeImage(Pattern::Flat, 4, 4, channels), 50); }),
              "pnglossy::Codec::encode: unsupported channels number");
  }
}

// Noise needs far more than 256 colours: the quality cannot be reached (libimagequant's 99).
TEST(PngLossyCodec, UnreachableQualityIsTheQuantiserError) {
  pnglossy::Codec codec;
  EXPECT_EQ(testing::runtimeError([&] { codec.encode(testing::makeImage(Pattern::Noise, 64, 64, 3), 100); }),
            "pnglossy::Codec::quantizeImage: error 99");
}

TEST(PngLossyCodec, IndependentCheckerAcceptsOurFiles) {
  pnglossy::Codec codec;
  for (int channels : {3, 4}) {
    const testing::TempFile file(codec.encode(testing::makeImage(Pattern::AlphaRamp, 40, 30, channels, 2), 50), "png");
    const auto status = testing::runTool({"pngcheck", "-q", file.path().string()});
    if (!status) {
      GTEST_SKIP() << "pngcheck is not installed";
    }
    EXPECT_EQ(*status, 0) << "channels " << channels;
  }
}

TEST(PngLossyCodec, DecodingIsThePngCodecs) {
  pnglossy::Codec codec;
  EXPECT_EQ(testing::runtimeError([&] { codec.decode(testing::randomBytes(100, 1)); }), "png::Codec::decode: RawData must be PNG");
}

}  // namespace
}  // namespace velmora::image
