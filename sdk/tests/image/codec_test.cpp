// The image buffer and the codec factory: what every codec and caller relies on.
#include "velmora/image/CodecBase.h"
#include "velmora/image/HeifCodec.h"
#include "velmora/image/JpegCodec.h"
#include "velmora/image/PngCodec.h"
#include "velmora/image/PngLossyCodec.h"
#include "velmora/image/WebpCodec.h"

#include <gtest/gtest.h>

#include <latch>
#include <numeric>
#include <stdexcept>
#include <thread>

namespace velmora::image {
namespace {

TEST(Image, DefaultHasNothingSet) {
  const Image image;
  // Unset numbers are -1 and not 0, so an image that was never filled can be told from one given a
  // size of zero.
  EXPECT_EQ(image.width(), -1);
  EXPECT_EQ(image.height(), -1);
  EXPECT_EQ(image.stride(), -1);
  EXPECT_EQ(image.channelsNumber(), -1);
  EXPECT_EQ(image.dataPtr(), nullptr);
}

TEST(Image, PointerConstructorCopiesWholeStrideRows) {
  // 30 bytes are more than the 2 * 12 = 24 the image needs, and each byte holds its own index, so
  // a wrong offset would show in the comparison.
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

  // The address is noted before the move. Finding the same address in the image shows that the
  // buffer was taken over without copying a byte.
  const unsigned char* storage = source.data();
  const Image moved(std::move(source), 2, 2, 2, 1);
  EXPECT_TRUE(source.empty());
  EXPECT_EQ(moved.dataPtr(), storage);
  EXPECT_EQ(moved.dataPtr()[3], 4);
}

TEST(CodecFactory, MakesTheCodecOfEachSelector) {
  // dynamic_cast on a pointer gives null for any other codec type, so a mixed-up selector fails
  // here.
  EXPECT_NE(dynamic_cast<jpeg::Codec*>(CodecFactory::create(SupportedCodecs::Jpeg).get()), nullptr);
  EXPECT_NE(dynamic_cast<png::Codec*>(CodecFactory::create(SupportedCodecs::Png).get()), nullptr);
  EXPECT_NE(dynamic_cast<pnglossy::Codec*>(CodecFactory::create(SupportedCodecs::PngLossy).get()), nullptr);
  EXPECT_NE(dynamic_cast<webp::Codec*>(CodecFactory::create(SupportedCodecs::Webp).get()), nullptr);
  EXPECT_NE(dynamic_cast<velheif::Codec*>(CodecFactory::create(SupportedCodecs::Heif).get()), nullptr);
  // Both objects are alive during the comparison, so different addresses really mean two codecs
  // and not a shared one.
  EXPECT_NE(CodecFactory::create(SupportedCodecs::Jpeg), CodecFactory::create(SupportedCodecs::Jpeg));
}

TEST(CodecFactory, RefusesUnknownSelector) {
  try {
    // 5 stands for no codec. The cast gets it past the type system and into the default branch,
    // which must throw and not return a null pointer.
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
  // 16 * 16 pixels of 3 bytes, all the same grey. The rows are packed, so the stride is 16 * 3 =
  // 48.
  std::vector<unsigned char> pixels(16 * 16 * 3, 128);
  const Image image(std::move(pixels), 16, 16, 48, 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.codec));
    SCOPED_TRACE(c.withQuality);
    auto codec = CodecFactory::create(c.codec);
    // One branch spells out the optional type because a bare int and boost::none have no common
    // type for the conditional operator.
    const boost::optional<int> quality = c.withQuality ? boost::optional<int>(50) : boost::none;
    if (c.error == nullptr) {
      EXPECT_FALSE(codec->encode(image, quality).empty());
    } else {
      try {
        codec->encode(image, quality);
        ADD_FAILURE() << "no exception";
      } catch (const std::runtime_error& error) {
        // Comparing the whole message makes sure that the quality rule refused the call, not some
        // other runtime_error raised while encoding.
        EXPECT_STREQ(error.what(), c.error);
      }
    }
  }
}

// The engine runs two workers, each with its own codec objects: a failure on one (the library
// jumping out of a damaged file) must stay on that thread while the other codes good pictures.
TEST(CodecFactory, SeparateCodecObjectsRunSideBySide) {
  std::vector<unsigned char> pixels(32 * 24 * 3);
  // The counter wraps after 255, so the 2304 bytes repeat a ramp and the picture has some detail
  // in it.
  std::iota(pixels.begin(), pixels.end(), 0);
  const Image image(std::move(pixels), 32, 24, 96, 3);
  for (auto kind : {SupportedCodecs::Jpeg, SupportedCodecs::Png, SupportedCodecs::PngLossy, SupportedCodecs::Heif}) {
    SCOPED_TRACE(static_cast<int>(kind));
    // Png refuses a quality, as the rules above show; the other kinds in this list are given 80.
    const boost::optional<int> quality = kind == SupportedCodecs::Png ? boost::none : boost::optional<int>(80);
    const auto good = CodecFactory::create(kind)->encode(image, quality);
    // The first half of a valid file: the header is that of a real picture, but the data breaks
    // off, so decoding has to fail.
    const std::vector<unsigned char> damaged(good.begin(), good.begin() + static_cast<long>(good.size() / 2));

    constexpr int rounds = 30;
    // Both threads wait here until the other has made its codec, so that their loops overlap. A
    // latch can't be reused, hence a new one for each kind.
    std::latch start(2);
    // Plain ints are enough: each counter is written by one thread only and read after both joins.
    int failures = 0;
    int decoded = 0;
    std::thread failing([&] {
      // The same codec object goes through all the rounds, so it also has to stay usable after
      // each failed decode.
      auto codec = CodecFactory::create(kind);
      start.arrive_and_wait();
      for (int i = 0; i < rounds; ++i) {
        try {
          codec->decode(damaged);
        } catch (const std::exception&) {
          ++failures;
        }
      }
    });
    std::thread working([&] {
      auto codec = CodecFactory::create(kind);
      start.arrive_and_wait();
      for (int i = 0; i < rounds; ++i) {
        // Encoding and decoding share one codec object, so neither may leave behind state that
        // disturbs the other.
        if (codec->decode(codec->encode(image, quality)).width() == 32) ++decoded;
      }
    });
    failing.join();
    working.join();
    // A damaged file that decoded without an exception even once would leave this count short.
    EXPECT_EQ(failures, rounds);
    EXPECT_EQ(decoded, rounds);
  }
}

}  // namespace
}  // namespace velmora::image
