// JPEG codec: round trips of generated pictures, what an independent decoder says of our files,
// damaged input, and files whose scans would hold the decoder.
#include "velmora/image/JpegCodec.h"

#include "resource_limits.h"
#include "jpeg_files.h"
#include "test_images.h"
#include "velmora/core/errors.h"
#include "velmora/image/JpegDecoder.h"

#include <boost/exception/errinfo_api_function.hpp>
#include <boost/exception/get_error_info.hpp>
#include <gtest/gtest.h>

#include "velmora/image/HeifCodec.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>
#include <webp/decode.h>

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

// Scan data that stops before the picture is complete while the file still ends with its end
// marker: the decoder would fill the rest with grey.
TEST(JpegCodec, ScanDataEndingAtTheEndMarkerIsAnError) {
  jpeg::Codec codec;
  const auto good = codec.encode(testing::makeImage(Pattern::Noise, 64, 64, 3), 90);
  std::size_t scan = 0;
  for (std::size_t i = 0; i + 1 < good.size(); ++i) {
    if (good[i] == 0xFF && good[i + 1] == 0xDA) scan = i;
  }
  ASSERT_GT(scan, 0u);
  const std::size_t scanData = scan + 2 + (good[scan + 2] << 8 | good[scan + 3]);
  for (double kept : {0.0, 0.1, 0.5, 0.9}) {
    SCOPED_TRACE(kept);
    std::vector<unsigned char> damaged(good.begin(), good.begin() + static_cast<long>(scanData + (good.size() - 2 - scanData) * kept));
    damaged.insert(damaged.end(), {0xFF, 0xD9});
    expectLibraryError(codec, damaged);
  }
  EXPECT_EQ(codec.decode(good).width(), 64);
}

// What the codec makes of the bytes: the decoded size ("W x H x channels"), the text of the refusal
// of the scans' work, "library error" for a failure inside libjpeg, or another exception's text.
std::string decodeOutcome(const std::string& bytes) {
  try {
    const Image image = jpeg::Codec().decode(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    return std::to_string(image.width()) + " x " + std::to_string(image.height()) + " x " +
           std::to_string(image.channelsNumber());
  } catch (const jpeg::ScanWorkExceeded& e) {
    return e.what();
  } catch (const errors::error&) {
    return "library error";
  } catch (const std::exception& e) {
    return e.what();
  }
}

// In the child: the CPU time is bounded (beyond it the child is killed), the bytes are decoded, and
// the child exits 0 when the outcome is `expected`. The outcome is printed either way.
[[noreturn]] void decodeWithinCpuBound(const std::string& bytes, const std::string& expected) {
  const test::ChildCpuTimeBound cpu(5);
  const std::string outcome = decodeOutcome(bytes);
  std::fprintf(stderr, "outcome: %s\n", outcome.c_str());
  std::_Exit(outcome == expected ? 0 : 1);
}

// The decoder bounds the work of the scans as libjpeg reads them, wherever they stand. For every
// layout of added scans (hidden behind a marker in entropy-coded data, which a walk of the markers
// takes for a segment, or in plain sight; Huffman and arithmetic coded; grey and colour; with and
// without a restart interval), libjpeg's own reading of the file tells what to expect: the file
// whose scans it reads up to kMaxFramePasses times the frame's blocks is decoded, the one with a
// scan more is refused; a file the library finds damaged is refused as such. A large frame behind
// thousands of such scans (minutes of an unbounded decoder) is refused within a CPU bound of a few
// seconds. Ordinary progressive files of the command-line tools are decoded.
TEST(JpegCodec, ScanWorkIsBoundedAsTheLibraryReadsTheScans) {
  const auto& layouts = test::scanLayouts();
  ASSERT_EQ(layouts.size(), 9u) << "cjpeg (libjpeg-turbo-progs) is needed";
  const std::string refused = "jpeg::Codec::decode: scans read more than " + std::to_string(jpeg::kMaxFramePasses) +
                              " times the blocks of the frame";
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.name);
    const test::LayoutAtBound bound = test::atBound(layout, jpeg::kMaxFramePasses);
    // Every added scan is read by the library.
    ASSERT_TRUE(bound.past.decoded);
    EXPECT_GE(bound.past.scans, bound.copies + 2);
    EXPECT_EQ(bound.within.damaged, bound.past.damaged);
    const std::string size = std::string("64 x 64 x ") + (layout.colour ? "3" : "1");
    {
      const test::CpuTimeBound cpu(5);
      EXPECT_EQ(decodeOutcome(layout.small(bound.copies)), bound.within.damaged ? "library error" : size)
          << bound.copies << " scans added, " << bound.within.framePasses << " frame passes";
      EXPECT_EQ(decodeOutcome(layout.small(bound.copies + 1)), bound.past.damaged ? "library error" : refused)
          << bound.past.framePasses << " frame passes";
    }
    EXPECT_EXIT(decodeWithinCpuBound(layout.large, bound.past.damaged ? "library error" : refused),
                ::testing::ExitedWithCode(0), "");
  }
  for (const auto& file : test::ordinaryProgressiveJpegs()) {
    SCOPED_TRACE(file.name);
    ASSERT_FALSE(file.bytes.empty()) << "cjpeg and jpegtran (libjpeg-turbo-progs) are needed";
    EXPECT_EQ(decodeOutcome(file.bytes), std::to_string(file.width) + " x " + std::to_string(file.height) + " x " +
                                             (file.grey ? "1" : "3"));
  }
}

// CMYK files as they occur: plain inks without an Adobe marker, inverted inks with one (how
// Adobe's applications write them), and YCCK (always with the marker, inverted).
enum class CmykForm { Plain, AdobeInverted, Ycck };

using Ink = std::array<int, 4>;  // C, M, Y, K; 255 is full ink
// Blocks of 16 x 16 pixels, one per ink, side by side.
const Ink kInks[] = {{0, 0, 0, 0}, {0, 255, 255, 0}, {255, 0, 255, 100}, {40, 80, 120, 30}, {0, 0, 0, 255}};
constexpr int kBlock = 16;

std::array<int, 3> referenceRgb(const Ink& ink) {
  std::array<int, 3> rgb{};
  for (int c = 0; c < 3; ++c) rgb[c] = (255 - ink[c]) * (255 - ink[3]) / 255;
  return rgb;
}

std::vector<unsigned char> cmykJpeg(CmykForm form) {
  const std::string bytes = test::libraryJpeg(
      kBlock * static_cast<int>(std::size(kInks)), kBlock, 4, JCS_CMYK, 100,
      [form](jpeg_compress_struct& info) {
        jpeg_set_colorspace(&info, form == CmykForm::Ycck ? JCS_YCCK : JCS_CMYK);
        info.write_Adobe_marker = form != CmykForm::Plain;
      },
      [form](unsigned, std::vector<unsigned char>& row) {
        for (std::size_t i = 0; i < row.size(); ++i) {
          const int ink = kInks[i / 4 / kBlock][i % 4];
          row[i] = static_cast<unsigned char>(form == CmykForm::Plain ? ink : 255 - ink);
        }
      });
  return {bytes.begin(), bytes.end()};
}

// Every block's centre against the reference conversion; a picture with alpha must be opaque.
void expectInks(const Image& image, int tolerance) {
  ASSERT_TRUE(image.channelsNumber() == 3 || image.channelsNumber() == 4) << image.channelsNumber();
  ASSERT_EQ(image.width(), kBlock * static_cast<int>(std::size(kInks)));
  for (std::size_t block = 0; block < std::size(kInks); ++block) {
    SCOPED_TRACE("ink block " + std::to_string(block));
    const unsigned char* pixel = image.dataPtr() + static_cast<std::size_t>(image.stride()) * (kBlock / 2) +
                                 (block * kBlock + kBlock / 2) * static_cast<std::size_t>(image.channelsNumber());
    const auto rgb = referenceRgb(kInks[block]);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixel[c], rgb[c], tolerance) << "channel " << c;
  }
  if (image.channelsNumber() == 4) {
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        ASSERT_EQ(image.dataPtr()[static_cast<std::size_t>(y) * image.stride() + x * 4 + 3], 255) << "alpha at " << x << "," << y;
  }
}

TEST(JpegCodec, CmykFilesDecodeToRgb) {
  jpeg::Codec codec;
  for (auto form : {CmykForm::Plain, CmykForm::AdobeInverted, CmykForm::Ycck}) {
    SCOPED_TRACE(static_cast<int>(form));
    const Image decoded = codec.decode(cmykJpeg(form));
    EXPECT_EQ(decoded.channelsNumber(), 3);
    EXPECT_EQ(decoded.stride(), decoded.width() * 3);
    expectInks(decoded, 4);
  }
}

Image decodeWebp(const std::vector<unsigned char>& bytes) {
  int width = 0, height = 0;
  uint8_t* rgba = WebPDecodeRGBA(bytes.data(), bytes.size(), &width, &height);
  if (rgba == nullptr) throw std::runtime_error("not a WebP file");
  Image image(rgba, width, height, width * 4, 4);
  WebPFree(rgba);
  return image;
}

// A CMYK input sent to every output: the colours survive and no output carries K as alpha.
TEST(JpegCodec, CmykInputToEveryOutputFormat) {
  jpeg::Codec jpegCodec;
  const Image picture = jpegCodec.decode(cmykJpeg(CmykForm::AdobeInverted));
  struct Case {
    const char* name;
    SupportedCodecs codec;
    boost::optional<int> quality;
    int tolerance;
  } cases[] = {
      {"jpeg", SupportedCodecs::Jpeg, 95, 12},
      {"png", SupportedCodecs::Png, boost::none, 4},
      {"lossy png", SupportedCodecs::PngLossy, 90, 8},
      {"webp", SupportedCodecs::Webp, 95, 12},
      {"lossless webp", SupportedCodecs::Webp, boost::none, 4},
      {"heic", SupportedCodecs::Heif, 90, 12},
      {"lossless heic", SupportedCodecs::Heif, boost::none, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto codec = CodecFactory::create(c.codec);
    const auto bytes = codec->encode(picture, c.quality);
    const Image back = c.codec == SupportedCodecs::Webp ? decodeWebp(bytes) : codec->decode(bytes);
    expectInks(back, c.tolerance);
  }
}

}  // namespace
}  // namespace velmora::image
