// The decoders' memory limit: files of a few hundred bytes whose headers claim huge pictures are
// refused from the header, in a child process whose address space is too small for the claimed
// picture (so a decoder that allocated first would die or fail differently there), and the
// factory's limit setting holds for every decoder.
#include "velmora/image/CodecBase.h"
#include "velmora/image/HeifCodec.h"
#include "velmora/image/JpegCodec.h"
#include "velmora/image/PngCodec.h"

#include "log_capture.h"
#include "test_images.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace velmora::image {
namespace {

using testing::Pattern;

std::uint32_t crc32(const unsigned char* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void putBigEndian(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * (size - 1 - i)));
}

// A small JPEG whose frame header claims width x height.
std::vector<unsigned char> jpegClaiming(std::uint16_t width, std::uint16_t height) {
  jpeg::Codec codec;
  auto bytes = codec.encode(testing::makeImage(Pattern::Noise, 8, 8, 3), 50);
  for (std::size_t i = 2; i + 9 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
      putBigEndian(bytes, i + 5, height, 2);
      putBigEndian(bytes, i + 7, width, 2);
      return bytes;
    }
  }
  throw std::logic_error("no frame header");
}

// A small RGB PNG whose header claims width x height (with a valid checksum).
std::vector<unsigned char> pngClaiming(std::uint32_t width, std::uint32_t height) {
  png::Codec codec;
  auto bytes = codec.encode(testing::makeImage(Pattern::Noise, 1, 1, 3), boost::none);
  putBigEndian(bytes, 16, width, 4);
  putBigEndian(bytes, 20, height, 4);
  putBigEndian(bytes, 29, crc32(bytes.data() + 12, 17), 4);
  return bytes;
}

// In the child: the address space is cut to `megabytes`, the decoder runs, and the child exits 0
// when the decoder threw a std::runtime_error whose text starts with `expected` (printed either
// way, for the parent's message).
[[noreturn]] void decodeWithLittleMemory(std::size_t megabytes, const std::function<void()>& decode,
                                         const std::string& expected) {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  // The sanitizers reserve terabytes of address space for themselves; their runs check the
  // refusal without the limit.
  const rlimit limit{megabytes << 20, megabytes << 20};
  if (::setrlimit(RLIMIT_AS, &limit) != 0) {
    std::fprintf(stderr, "setrlimit failed\n");
    std::_Exit(2);
  }
#else
  (void)megabytes;
#endif
  std::string text = "no exception";
  try {
    decode();
  } catch (const std::runtime_error& e) {
    text = e.what();
  } catch (const std::bad_alloc&) {
    text = "out of memory";
  } catch (...) {
    text = "another exception";
  }
  std::fprintf(stderr, "%s\n", text.c_str());
  std::_Exit(text.rfind(expected, 0) == 0 ? 0 : 1);
}

class DecoderLimit : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  void TearDown() override { CodecFactory::setDecoderMemoryLimit(CodecFactory::kDefaultDecoderMemoryLimit); }
};

TEST_F(DecoderLimit, SmallFilesClaimingHugePicturesAreRefusedFromTheHeader) {
  EXPECT_EQ(CodecFactory::decoderMemoryLimit(), std::uint64_t{2} << 30);
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    SupportedCodecs codec;
    std::string expected;
  } cases[] = {
      {"jpeg 40000 x 40000", jpegClaiming(40000, 40000), SupportedCodecs::Jpeg,
       "jpeg::Codec::decode: picture too large: 40000 x 40000 pixels need 4800000000 bytes, more than the limit of 2147483648"},
      {"png 50000 x 50000", pngClaiming(50000, 50000), SupportedCodecs::Png,
       "png::Codec::decode: picture too large: 50000 x 50000 pixels need 7500000000 bytes, more than the limit of 2147483648"},
      // Within the limit, but the file holds no rows: the decoder fails on the missing data
      // without first taking the 1.2 GB of the whole picture.
      {"png 20000 x 20000 without its rows", pngClaiming(20000, 20000), SupportedCodecs::Png, "png::Codec::errorFunction: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_LT(c.bytes.size(), 1000u);
    EXPECT_EXIT(decodeWithLittleMemory(
                    512, [&] { CodecFactory::create(c.codec)->decode(c.bytes); }, c.expected),
                ::testing::ExitedWithCode(0), "");
  }
}

// The setting holds for every decoder: a picture one byte over the limit is refused, one that
// fits decodes.
TEST_F(DecoderLimit, FactorySettingHoldsForEveryDecoder) {
  const Image picture = testing::makeImage(Pattern::Gradient, 64, 32, 3);
  const std::uint64_t size = 64 * 32 * 3;
  velheif::Codec heif;
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    std::function<Image(const std::vector<unsigned char>&)> decode;
  } cases[] = {
      {"jpeg", jpeg::Codec().encode(picture, 90), [](const auto& bytes) { return jpeg::Codec().decode(bytes); }},
      {"png", png::Codec().encode(picture, boost::none), [](const auto& bytes) { return png::Codec().decode(bytes); }},
      {"heif", heif.encode(picture, 90), [](const auto& bytes) { return velheif::Codec().decode(bytes); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::LogCapture log;
    CodecFactory::setDecoderMemoryLimit(size - 1);
    const std::string refused = testing::runtimeError([&] { c.decode(c.bytes); });
    if (std::string(c.name) == "heif") {
      // The HEIF decoder reports through its log and its own failure text.
      EXPECT_EQ(refused, "velheif::Codec::decode: failed to decode image");
      const auto lines = log.withPrefix("decode: unexpceted exception: ");
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].message.find("velheif::Codec::decode: picture too large: 64 x 32 pixels need 6144 bytes"),
                std::string::npos) << lines[0].message;
    } else {
      EXPECT_EQ(refused, std::string(c.name) + "::Codec::decode: picture too large: 64 x 32 pixels need 6144 bytes, more "
                                                "than the limit of 6143");
    }
    CodecFactory::setDecoderMemoryLimit(size);
    EXPECT_EQ(c.decode(c.bytes).width(), 64);
  }
}

}  // namespace
}  // namespace velmora::image
