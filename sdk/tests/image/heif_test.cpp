// HEIF codec: round trips through our own decoder (lossless exactly, lossy within a PSNR bound),
// the size a file declares, what the independent tools make of our files, refused input and
// unreadable files.
#include "velmora/image/HeifCodec.h"

#include "test_images.h"
#include "velmora/image/PngCodec.h"
#include "log_capture.h"

#include <libheif/heif_cxx.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace velmora::image {
namespace {

using testing::Pattern;

// The HEVC encoder codes a grey picture as colour with neutral chroma, so libheif decodes it as
// colour: the grey sample comes back in each of red, green and blue.
Image asDecoded(const Image& original) {
  if (original.channelsNumber() != 1) return testing::packed(original);
  std::vector<unsigned char> rgb;
  for (unsigned char grey : testing::packedSamples(original)) rgb.insert(rgb.end(), {grey, grey, grey});
  return Image(std::move(rgb), original.width(), original.height(), original.width() * 3, 3);
}

TEST(HeifCodec, LosslessKeepsEverySampleAndLossyStaysWithinBound) {
  struct Case {
    Pattern pattern;
    double minLossyPsnr;  // at quality 90
  };
  const Case cases[] = {{Pattern::Gradient, 32}, {Pattern::AlphaRamp, 32}, {Pattern::Flat, 45}, {Pattern::Noise, 12}};
  velheif::Codec codec;
  for (const auto& c : cases) {
    for (int channels : {1, 3, 4}) {
      for (int padding : {0, 5}) {
        SCOPED_TRACE(testing::patternName(c.pattern) + std::string(" channels ") + std::to_string(channels) +
                     " padding " + std::to_string(padding));
        const Image original = testing::makeImage(c.pattern, 45, 31, channels, padding);
        const Image expected = asDecoded(original);
        const Image lossless = codec.decode(codec.encode(original, boost::none));
        ASSERT_EQ(lossless.width(), 45);
        ASSERT_EQ(lossless.height(), 31);
        ASSERT_EQ(lossless.channelsNumber(), expected.channelsNumber());
        EXPECT_EQ(testing::packedSamples(lossless), testing::packedSamples(expected));

        const Image lossy = codec.decode(codec.encode(original, 90));
        ASSERT_EQ(lossy.channelsNumber(), expected.channelsNumber());
        EXPECT_GE(testing::psnr(lossy, expected), c.minLossyPsnr);
      }
    }
  }
}

TEST(HeifCodec, RowsAreReadAtTheStride) {
  velheif::Codec codec;
  for (int channels : {1, 3, 4}) {
    const Image padded = testing::makeImage(Pattern::Noise, 24, 16, channels, 9);
    EXPECT_EQ(codec.encode(padded, boost::none), codec.encode(testing::packed(padded), boost::none)) << channels;
  }
}

// heif-info reads the structure; heif-convert decodes the pictures, and lossless ones must come out
// sample for sample (it writes PNG, which our PNG codec reads back).
TEST(HeifCodec, IndependentToolsAcceptOurFiles) {
  velheif::Codec codec;
  for (int channels : {1, 3, 4}) {
    for (const boost::optional<int> quality : {boost::optional<int>(60), boost::optional<int>()}) {
      SCOPED_TRACE(std::to_string(channels) + (quality ? " lossy" : " lossless"));
      const Image original = testing::makeImage(Pattern::AlphaRamp, 40, 30, channels, 3);
      const testing::TempFile file(codec.encode(original, quality), "heic");
      const auto info = testing::runTool({"heif-info", file.path().string()});
      if (!info) {
        GTEST_SKIP() << "heif-info is not installed";
      }
      EXPECT_EQ(*info, 0);

      const auto png = file.sibling("converted.png");
      const auto converted = testing::runTool({"heif-convert", file.path().string(), png.string()});
      if (!converted) {
        GTEST_SKIP() << "heif-convert is not installed";
      }
      ASSERT_EQ(*converted, 0);
      const Image decoded = png::Codec().decode(testing::readFile(png));
      const Image expected = asDecoded(original);
      ASSERT_EQ(decoded.channelsNumber(), expected.channelsNumber());
      if (!quality) {
        EXPECT_EQ(testing::packedSamples(decoded), testing::packedSamples(expected));
      }
    }
  }
}

TEST(HeifCodec, RefusesChannelsWithExactText) {
  velheif::Codec codec;
  for (int channels : {2, 5}) {
    const Image image(std::vector<unsigned char>(64 * channels), 8, 8, 8 * channels, channels);
    EXPECT_EQ(testing::runtimeError([&] { codec.encode(image, 50); }), "velheif::Codec::encode: unsupported channels number");
  }
  // libheif itself crashes on a picture without pixels.
  for (const auto& [width, height] : {std::pair{0, 0}, std::pair{0, 8}, std::pair{8, 0}}) {
    const Image empty(std::vector<unsigned char>(static_cast<std::size_t>(width * height * 3)), width, height, width * 3, 3);
    EXPECT_EQ(testing::runtimeError([&] { codec.encode(empty, 50); }), "velheif::Codec::encode: picture has no pixels");
  }
}

void expectUnreadable(velheif::Codec& codec, const std::vector<unsigned char>& bytes) {
  const Image before(std::vector<unsigned char>{1, 2, 3}, 1, 1, 3, 3);
  Image image = before;
  EXPECT_FALSE(codec.decode(bytes, image));
  EXPECT_EQ(testing::packedSamples(image), testing::packedSamples(before));
  EXPECT_EQ(image.width(), 1);
  EXPECT_EQ(testing::runtimeError([&] { codec.decode(bytes); }), "velheif::Codec::decode: failed to decode image");
}

TEST(HeifCodec, UnreadableInputIsReportedAndLeavesTheImage) {
  velheif::Codec codec;
  const auto good = codec.encode(testing::makeImage(Pattern::Gradient, 64, 48, 4), 70);
  expectUnreadable(codec, {});
  expectUnreadable(codec, testing::randomBytes(4000, 5));
  for (std::size_t length : {std::size_t{12}, std::size_t{200}, good.size() / 2, good.size() - 1}) {
    SCOPED_TRACE(length);
    expectUnreadable(codec, std::vector<unsigned char>(good.begin(), good.begin() + static_cast<long>(length)));
  }
  EXPECT_EQ(codec.decode(good).channelsNumber(), 4);
}

// The size and alpha of the primary picture, read from the file's boxes; nothing for a file that
// is not HEIF, a file cut short, or no file.
TEST(HeifCodec, DeclaredSizeIsReadWithoutDecoding) {
  velheif::Codec codec;
  for (int channels : {3, 4}) {
    const auto bytes = codec.encode(testing::makeImage(Pattern::Gradient, 64, 48, channels), 70);
    const testing::TempFile file(bytes, "heic");
    const auto declared = velheif::Codec::declaredSize(file.path().string());
    ASSERT_TRUE(declared) << channels;
    EXPECT_EQ(declared->width, 64);
    EXPECT_EQ(declared->height, 48);
    EXPECT_EQ(declared->alpha, channels == 4);
    const testing::TempFile cut(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 12), "heic");
    EXPECT_FALSE(velheif::Codec::declaredSize(cut.path().string()));
  }
  const testing::TempFile noise(testing::randomBytes(4000, 5), "heic");
  EXPECT_FALSE(velheif::Codec::declaredSize(noise.path().string()));
  EXPECT_FALSE(velheif::Codec::declaredSize(noise.sibling("missing.heic").string()));
}

// Bytes overwritten all over a file: the decoder either refuses it or gives a picture of the
// file's size; run under AddressSanitizer too.
TEST(HeifCodec, CorruptedFilesNeverCrash) {
  velheif::Codec codec;
  for (int channels : {3, 4}) {
    const auto good = codec.encode(testing::makeImage(Pattern::Gradient, 96, 64, channels), 50);
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      auto corrupted = good;
      const auto noise = testing::randomBytes(8, seed);
      for (std::size_t i = 0; i < noise.size(); ++i) corrupted[(seed * 7919 + i * 104729) % corrupted.size()] = noise[i];
      Image image;
      if (codec.decode(corrupted, image)) {
        EXPECT_GE(image.stride(), image.width() * image.channelsNumber());
      }
    }
  }
}

// libheif's error exception is no std::exception, so nobody up the line can say what it was: the
// codec writes its text to the log before passing it on.
TEST(HeifCodec, EncoderErrorTextReachesTheLog) {
  velheif::Codec codec;
  test::LogCapture log;
  // libheif refuses a quality outside 0..100 with its error exception.
  EXPECT_THROW(codec.encode(testing::makeImage(Pattern::Flat, 8, 8, 3), 101), heif::Error);
  const auto lines = log.withPrefix("encode: libheif exception: message = ");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].channel, "velheif::Codec");
  EXPECT_EQ(lines[0].level, log::error);
  EXPECT_GT(lines[0].message.size(), std::string("encode: libheif exception: message = ; ").size() + 30) << lines[0].message;
}

}  // namespace
}  // namespace velmora::image
