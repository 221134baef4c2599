// The image buffer and the codec factory: what every codec and caller relies on.
#include "velmora/image/CodecBase.h"
#include "velmora/image/HeifCodec.h"
#include "velmora/image/JpegCodec.h"
#include "velmora/image/PngCodec.h"
#include "velmora/image/PngLossyCodec.h"
#include "velmora/image/WebpCodec.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>

namespace velmora::image {
namespace {

TEST(Image, DefaultHasNothingSet) {
  const Image image;
  EXPECT_EQ(image.width(), -1);
  EXPECT_EQ(image.height(), -1);
  EXPECT_EQ(image.stride(), -1);
  EXPECT_EQ(image.channelsNumber(), -1);
  EXPECT_EQ(image.dataPtr(), nullptr);
}

TEST(Image, PointerConstructorCopiesWholeStrideRows) {
  std::vector<unsigned char> source(30);
  std::iota(source.begin(), source.end(), 0);
  const Image image(source.data(), 3, 2, 12, 3);
  // 2 rows of 12 bytes: the 3 padding bytes of each row come along, the bytes after them do not.
  source.assign(source.size(), 0xFF);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(image.dataPtr()[i], i) << i;
  EXPECT_EQ(image.width(), 3);
  EXPECT_EQ(image.height(), 2);
  EXPECT_EQ(image.stride(), 12);
  EXPECT_EQ(image.channelsNumber(), 3);
}

TEST(Image, VectorConstructorsCopyOrTakeOver) {
  std::vector<unsigned char> source{1, 2, 3, 4};
  const Image copied(source, 2, 2, 2, 1);
  EXPECT_EQ(source.size(), 4u);
  EXPECT_NE(copied.dataPtr(), source.data());

  const unsigned char* storage = source.data();
  const Image moved(std::move(source), 2, 2, 2, 1);
  EXPECT_TRUE(source.empty());
  EXPECT_EQ(moved.dataPtr(), storage);
  EXPECT_EQ(moved.dataPtr()[3], 4);
}

TEST(CodecFactory, MakesTheCodecOfEachSelector) {
  EXPECT_NE(dynamic_cast<jpeg::Codec*>(CodecFactory::create(SupportedCodecs::Jpeg).get()), nullptr);
  EXPECT_NE(dynamic_cast<png::Codec*>(CodecFactory::create(SupportedCodecs::Png).get()), nullptr);
  EXPECT_NE(dynamic_cast<pnglossy::Codec*>(CodecFactory::create(SupportedCodecs::PngLossy).get()), nullptr);
  EXPECT_NE(dynamic_cast<webp::Codec*>(CodecFactory::create(SupportedCodecs::Webp).get()), nullptr);
  EXPECT_NE(dynamic_cast<velheif::Codec*>(CodecFactory::create(SupportedCodecs::Heif).get()), nullptr);
  EXPECT_NE(CodecFactory::create(SupportedCodecs::Jpeg), CodecFactory::create(SupportedCodecs::Jpeg));
}

TEST(CodecFactory, RefusesUnknownSelector) {
  try {
    CodecFactory::create(static_cast<SupportedCodecs>(5));
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "CodecFactory::create: unexpected default case");
  }
}

// Whether each codec requires, refuses or optionally takes a quality, on a picture every codec takes.
TEST(CodecFactory, QualityRulesOfEachCodec) {
  struct Case {
    SupportedCodecs codec;
    bool withQuality;
    const char* error;  // nullptr: encodes
  };
  const Case cases[] = {
      {SupportedCodecs::Jpeg, true, nullptr},
      {SupportedCodecs::Jpeg, false, "jpeg::Codec::encode: quality must be initialized"},
      {SupportedCodecs::Png, false, nullptr},
      {SupportedCodecs::Png, true, "png::Codec::encode: quality must not be initialized"},
      {SupportedCodecs::PngLossy, true, nullptr},
      {SupportedCodecs::PngLossy, false, "pnglossy::Codec::encode: quality must be initialized"},
      {SupportedCodecs::Webp, true, nullptr},
      {SupportedCodecs::Webp, false, nullptr},
      {SupportedCodecs::Heif, true, nullptr},
      {SupportedCodecs::Heif, false, nullptr},
  };
  std::vector<unsigned char> pixels(16 * 16 * 3, 128);
  const Image image(std::move(pixels), 16, 16, 48, 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.codec));
    SCOPED_TRACE(c.withQuality);
    auto codec = CodecFactory::create(c.codec);
    const boost::optional<int> quality = c.withQuality ? boost::optional<int>(50) : boost::none;
    if (c.error == nullptr) {
      EXPECT_FALSE(codec->encode(image, quality).empty());
    } else {
      try {
        codec->encode(image, quality);
        ADD_FAILURE() << "no exception";
      } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), c.error);
      }
    }
  }
}

}  // namespace
}  // namespace velmora::image
