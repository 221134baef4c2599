// JPEG codec: round trips of generated pictures, what an independent decoder says of our files,
// and damaged input.
#include "velmora/image/JpegCodec.h"

#include "test_images.h"
#include "velmora/core/errors.h"

#include <boost/exception/errinfo_api_function.hpp>
#include <boost/exception/get_error_info.hpp>
#include <gtest/gtest.h>

#include <stdexcept>

namespace velmora::image {
namespace {

using testing::Pattern;

// Lossy, so within a PSNR bound (dB) at quality 90. Colour pictures lose more: the library's
// default halves the chroma resolution, which hits per-channel noise hardest (a wrong decoder
// gives about 8 dB on noise).
TEST(JpegCodec, RoundTripsWithinPsnrBound) {
  struct Case {
    Pattern pattern;
    double minPsnrGrey;
    double minPsnrColour;
  };
  const Case cases[] = {{Pattern::Gradient, 40, 33}, {Pattern::Flat, 45, 45}, {Pattern::Noise, 20, 12}};
  jpeg::Codec codec;
  for (const auto& c : cases) {
    for (int channels : {1, 3}) {
      for (int padding : {0, 7}) {
        SCOPED_TRACE(testing::patternName(c.pattern) + std::string(" channels ") + std::to_string(channels) +
                     " padding " + std::to_string(padding));
        const Image original = testing::makeImage(c.pattern, 67, 45, channels, padding);
        const Image decoded = codec.decode(codec.encode(original, 90));
        ASSERT_EQ(decoded.width(), 67);
        ASSERT_EQ(decoded.height(), 45);
        ASSERT_EQ(decoded.channelsNumber(), channels);
        EXPECT_EQ(decoded.stride(), 67 * channels);
        EXPECT_GE(testing::psnr(original, decoded), channels == 1 ? c.minPsnrGrey : c.minPsnrColour);
      }
    }
  }
}

TEST(JpegCodec, RowsAreReadAtTheStride) {
  jpeg::Codec codec;
  const Image padded = testing::makeImage(Pattern::Gradient, 33, 20, 3, 9);
  EXPECT_EQ(codec.encode(padded, 75), codec.encode(testing::packed(padded), 75));
}

TEST(JpegCodec, QualityExtremesAreAccepted) {
  jpeg::Codec codec;
  const Image image = testing::makeImage(Pattern::Noise, 40, 40, 3);
  const auto lowest = codec.encode(image, 0);
  const auto highest = codec.encode(image, 100);
  EXPECT_LT(lowest.size(), highest.size());
  EXPECT_GT(testing::psnr(image, codec.decode(highest)), testing::psnr(image, codec.decode(lowest)));
}

TEST(JpegCodec, RefusesMisuseWithExactTexts) {
  jpeg::Codec codec;
  const Image rgb = testing::makeImage(Pattern::Flat, 8, 8, 3);
  EXPECT_EQ(testing::runtimeError([&] { codec.encode(rgb, boost::none); }), "jpeg::Codec::encode: quality must be initialized");
  for (int channels : {2, 4}) {
    const Image image = testing::makeImage(Pattern::Flat, 8, 8, channels);
    EXPECT_EQ(testing::runtimeError([&] { codec.encode(image, 80); }), "jpeg::Codec::encode: unsupported channels number");
  }
}

TEST(JpegCodec, HeaderOnlyReadGivesSize) {
  jpeg::Codec codec;
  const Image header = codec.decodeHeader(codec.encode(testing::makeImage(Pattern::Gradient, 50, 30, 1), 80));
  EXPECT_EQ(header.width(), 50);
  EXPECT_EQ(header.height(), 30);
  EXPECT_EQ(header.stride(), -1);
  EXPECT_EQ(header.channelsNumber(), -1);
}

TEST(JpegCodec, IndependentDecoderAcceptsOurFiles) {
  jpeg::Codec codec;
  for (int channels : {1, 3}) {
    const testing::TempFile file(codec.encode(testing::makeImage(Pattern::Gradient, 64, 48, channels, 3), 85), "jpg");
    const auto status = testing::runTool({"djpeg", "-outfile", "/dev/null", file.path().string()});
    if (!status) {
      GTEST_SKIP() << "djpeg is not installed";
    }
    // djpeg exits with 2 on warnings, so 0 also means a clean stream.
    EXPECT_EQ(*status, 0) << "channels " << channels;
  }
}

void expectLibraryError(jpeg::Codec& codec, const std::vector<unsigned char>& bytes) {
  try {
    codec.decode(bytes);
    ADD_FAILURE() << "no exception";
  } catch (const errors::error& error) {
    const char* const* file = boost::get_error_info<boost::throw_file>(error);
    const char* const* function = boost::get_error_info<boost::throw_function>(error);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(function, nullptr);
    EXPECT_STREQ(*file, "sdk/src/jpeg/CodecImpl");
    EXPECT_NE(std::string(*function).find("exitOnErrorFunc"), std::string::npos) << *function;
  }
}

// Every way a stream can be broken ends in the library error, never in a picture, and the codec
// object keeps working afterwards.
TEST(JpegCodec, DamagedInputEndsInLibraryError) {
  jpeg::Codec codec;
  const auto good = codec.encode(testing::makeImage(Pattern::Noise, 64, 64, 3), 90);
  expectLibraryError(codec, {});
  expectLibraryError(codec, testing::randomBytes(5000, 7));
  for (std::size_t length : {std::size_t{2}, std::size_t{100}, good.size() / 2, good.size() - 2}) {
    SCOPED_TRACE(length);
    expectLibraryError(codec, std::vector<unsigned char>(good.begin(), good.begin() + static_cast<long>(length)));
  }
  EXPECT_EQ(codec.decode(good).width(), 64);
}

// Real photographs, whole, cut short and with bytes overwritten (run under AddressSanitizer too).
TEST(JpegCodec, RealFilesWholeAndDamaged) {
  const auto corpus = testing::corpusFolder();
  if (!corpus) {
    GTEST_SKIP() << "set VELMORA_IMAGE_CORPUS to a folder with a jpeg/ folder of real files";
  }
  jpeg::Codec codec;
  for (const auto& entry : std::filesystem::directory_iterator(*corpus / "jpeg")) {
    SCOPED_TRACE(entry.path().string());
    const auto bytes = testing::readFile(entry.path());
    const Image header = codec.decodeHeader(bytes);
    const Image whole = codec.decode(bytes);
    EXPECT_EQ(whole.width(), header.width());
    EXPECT_EQ(whole.height(), header.height());

    expectLibraryError(codec, std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 3)));
    auto corrupted = bytes;
    const auto noise = testing::randomBytes(corrupted.size() / 50, 3);
    for (std::size_t i = 0; i < noise.size(); ++i) corrupted[(i * 48271) % corrupted.size()] = noise[i];
    try {
      // Damage inside the entropy-coded data is only a warning to the decoder; a picture of the
      // file's size is a right answer then.
      const Image image = codec.decode(corrupted);
      EXPECT_EQ(image.stride(), image.width() * image.channelsNumber());
    } catch (const errors::error&) {
    }
  }
}

}  // namespace
}  // namespace velmora::image
