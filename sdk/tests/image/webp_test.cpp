// WebP codec: our files decoded by the independent decoder (lossless exactly, lossy within a PSNR
// bound), refused input and the library's failure.
#include "velmora/image/WebpCodec.h"

#include "test_images.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace velmora::image {
namespace {

using testing::Pattern;

// The file decoded by dwebp into RGBA (PAM), cut down to the channels of `like`; nothing when
// dwebp is not installed.
std::optional<Image> decodeWithDwebp(const std::vector<unsigned char>& webp, const Image& like) {
  const testing::TempFile file(webp, "webp");
  const auto pam = file.sibling("decoded.pam");
  const auto status = testing::runTool({"dwebp", "-pam", file.path().string(), "-o", pam.string()});
  if (!status) return std::nullopt;
  EXPECT_EQ(*status, 0);
  const auto bytes = testing::readFile(pam);
  // "P7\nWIDTH w\nHEIGHT h\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
  const std::string text(bytes.begin(), bytes.end());
  const auto end = text.find("ENDHDR\n");
  if (end == std::string::npos) {
    ADD_FAILURE() << "dwebp wrote no PAM file";
    return Image();
  }
  std::istringstream header(text.substr(0, end));
  std::string word;
  int width = 0, height = 0;
  while (header >> word) {
    if (word == "WIDTH") header >> width;
    if (word == "HEIGHT") header >> height;
  }
  const int channels = like.channelsNumber();
  std::vector<unsigned char> samples;
  for (std::size_t i = end + 7; i + 4 <= bytes.size(); i += 4) samples.insert(samples.end(), &bytes[i], &bytes[i] + channels);
  return Image(std::move(samples), width, height, width * channels, channels);
}

// The samples that must survive a lossless job: libwebp's simple lossless functions do not keep the
// colour of fully transparent pixels (only that they are transparent), so it is cleared here.
std::vector<unsigned char> visibleSamples(const Image& image) {
  auto samples = testing::packedSamples(image);
  if (image.channelsNumber() == 4) {
    for (std::size_t i = 0; i < samples.size(); i += 4) {
      if (samples[i + 3] == 0) samples[i] = samples[i + 1] = samples[i + 2] = 0;
    }
  }
  return samples;
}

TEST(WebpCodec, LosslessKeepsEverySampleAndLossyStaysWithinBound) {
  struct Case {
    Pattern pattern;
    double minLossyPsnr;  // at quality 90
  };
  const Case cases[] = {{Pattern::Gradient, 32}, {Pattern::AlphaRamp, 32}, {Pattern::Flat, 40}, {Pattern::Noise, 12}};
  webp::Codec codec;
  for (const auto& c : cases) {
    for (int channels : {3, 4}) {
      for (int padding : {0, 5}) {
        SCOPED_TRACE(testing::patternName(c.pattern) + std::string(" channels ") + std::to_string(channels) +
                     " padding " + std::to_string(padding));
        const Image original = testing::makeImage(c.pattern, 45, 31, channels, padding);
        const auto lossless = decodeWithDwebp(codec.encode(original, boost::none), original);
        if (!lossless) {
          GTEST_SKIP() << "dwebp is not installed";
        }
        EXPECT_EQ(visibleSamples(*lossless), visibleSamples(original));

        const auto lossy = decodeWithDwebp(codec.encode(original, 90), original);
        ASSERT_EQ(lossy->width(), 45);
        ASSERT_EQ(lossy->height(), 31);
        EXPECT_GE(testing::psnr(*lossy, original), c.minLossyPsnr);
      }
    }
  }
}

TEST(WebpCodec, RowsAreReadAtTheStride) {
  webp::Codec codec;
  const Image padded = testing::makeImage(Pattern::Gradient, 30, 20, 3, 13);
  EXPECT_EQ(codec.encode(padded, 80), codec.encode(testing::packed(padded), 80));
  EXPECT_EQ(codec.encode(padded, boost::none), codec.encode(testing::packed(padded), boost::none));
}

TEST(WebpCodec, IndependentCheckerAcceptsOurFiles) {
  webp::Codec codec;
  for (const boost::optional<int> quality : {boost::optional<int>(75), boost::optional<int>()}) {
    const testing::TempFile file(codec.encode(testing::makeImage(Pattern::AlphaRamp, 40, 30, 4), quality), "webp");
    const auto status = testing::runTool({"webpinfo", "-quiet", file.path().string()});
    if (!status) {
      GTEST_SKIP() << "webpinfo is not installed";
    }
    EXPECT_EQ(*status, 0) << (quality ? "lossy" : "lossless");
  }
}

TEST(WebpCodec, RefusalsAndFailuresWithExactTexts) {
  webp::Codec codec;
  for (int channels : {1, 2}) {
    EXPECT_EQ(testing::runtimeError([&] { codec.encode(testing::makeImage(Pattern::Flat, 4, 4, channels), 50); }),
              "webp::Codec::encode: unsupported channels number");
  }
  // Wider than the format allows (16383): the library returns nothing.
  const Image tooWide = testing::makeImage(Pattern::Flat, 17000, 1, 3);
  EXPECT_EQ(testing::runtimeError([&] { codec.encode(tooWide, 50); }), "webp::Codec::encode: error occured");
  EXPECT_EQ(testing::runtimeError([&] { codec.encode(tooWide, boost::none); }), "webp::Codec::encode: error occured");
  EXPECT_EQ(testing::runtimeError([&] { codec.decode(codec.encode(testing::makeImage(Pattern::Flat, 4, 4, 3), 50)); }),
            "webp::Codec::decode: not implemented");
}

}  // namespace
}  // namespace velmora::image
