// Lossless PNG codec: exact round trips, the decoder's expansions of every PNG layout to 8-bit
// samples, what an independent checker says of our files, and damaged input.
#include "velmora/image/PngCodec.h"

#include "test_images.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <stdexcept>
#include <string>

namespace velmora::image {
namespace {

using testing::Pattern;

// A PNG file written by hand (stored deflate blocks), so that the decoder meets layouts our encoder
// never writes: palettes, transparency chunks, 1 and 16 bits, interlacing.
class HandMadePng {
 public:
  // Writes the signature and IHDR; the two zeros are the compression and filter methods, and the
  // last byte selects Adam7. Later chunks land in the order chunk() is called, so PLTE has to be
  // added before tRNS, and finish() comes last because it writes IEND.
  HandMadePng(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType, bool interlaced = false) {
    bytes_ = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(), {static_cast<unsigned char>(bitDepth), static_cast<unsigned char>(colourType), 0, 0,
                                 static_cast<unsigned char>(interlaced ? 1 : 0)});
    chunk("IHDR", header);
  }
  // The length counts the data alone, while the checksum covers type and data, which is why body
  // joins the two. The type must have at least four characters.
  HandMadePng& chunk(const char* type, const std::vector<unsigned char>& data) {
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    put32(bytes_, static_cast<std::uint32_t>(data.size()));
    bytes_.insert(bytes_.end(), body.begin(), body.end());
    put32(bytes_, crc(body));
    return *this;
  }
  // Filtered scanlines (each starting with its filter byte) in one zlib stream of stored blocks.
  std::vector<unsigned char> finish(const std::vector<unsigned char>& scanlines) {
    // The zlib header has to be a multiple of 31 when read as one big-endian number: 0x7801 is
    // 30721, or 31 x 991.
    std::vector<unsigned char> zlib{0x78, 0x01};
    std::size_t offset = 0;
    // A stored block has a 16-bit length, so 70000 bytes go out as blocks of 65535 and 4465, and
    // only the second is marked final. Testing at the end of the loop gives empty scanlines one
    // final block too; without it the deflate stream would have no end.
    do {
      const std::size_t length = std::min<std::size_t>(65535, scanlines.size() - offset);
      const bool last = offset + length == scanlines.size();
      // Final bit with block type 0, then the length and its complement, low byte first: a last
      // block of 6 bytes starts 01 06 00 F9 FF.
      zlib.insert(zlib.end(), {static_cast<unsigned char>(last ? 1 : 0), static_cast<unsigned char>(length & 0xFF),
                               static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(~length & 0xFF),
                               static_cast<unsigned char>((~length >> 8) & 0xFF)});
      zlib.insert(zlib.end(), scanlines.begin() + static_cast<long>(offset),
                  scanlines.begin() + static_cast<long>(offset + length));
      offset += length;
    } while (offset < scanlines.size());
    // Adler-32 of the uncompressed scanlines, stored high byte first, unlike the block lengths.
    // Scanlines {0, 1} end with a = 2 and b = 3, written as 00 03 00 02.
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : scanlines) {
      a = (a + byte) % 65521;
      b = (b + a) % 65521;
    }
    put32(zlib, (b << 16) | a);
    chunk("IDAT", zlib);
    chunk("IEND", {});
    return bytes_;
  }

 private:
  static void put32(std::vector<unsigned char>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
  }
  // CRC-32 computed bit by bit with the reflected polynomial, inverted at the start and at the end
  // as PNG requires.
  static std::uint32_t crc(const std::vector<unsigned char>& data) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char byte : data) {
      c ^= byte;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
  }
  std::vector<unsigned char> bytes_;
};

// Drops row padding, so pictures with different strides compare by their pixels alone.
std::vector<unsigned char> samples(const Image& image) { return testing::packedSamples(image); }

TEST(PngCodec, RoundTripsExactly) {
  png::Codec codec;
  for (auto pattern : {Pattern::Gradient, Pattern::Noise, Pattern::Flat, Pattern::AlphaRamp}) {
    for (int channels = 1; channels <= 4; ++channels) {
      for (int padding : {0, 5}) {
        SCOPED_TRACE(testing::patternName(pattern) + std::string(" channels ") + std::to_string(channels) +
                     " padding " + std::to_string(padding));
        const Image original = testing::makeImage(pattern, 37, 23, channels, padding);
        const Image decoded = codec.decode(codec.encode(original, boost::none));
        ASSERT_EQ(decoded.width(), 37);
        ASSERT_EQ(decoded.height(), 23);
        ASSERT_EQ(decoded.channelsNumber(), channels);
        // Padding must not survive the trip: with 3 channels and padding 5 the original's stride
        // is 116 and the decoded one 111.
        ASSERT_EQ(decoded.stride(), 37 * channels);
        EXPECT_EQ(samples(decoded), samples(original));
      }
    }
  }
}

TEST(PngCodec, RowsAreReadAtTheStride) {
  png::Codec codec;
  const Image padded = testing::makeImage(Pattern::Noise, 30, 12, 4, 11);
  // The strides are 131 and 120 but the pixels are equal. Padding holds random bytes, so taking
  // any of it for samples would make the files differ.
  EXPECT_EQ(codec.encode(padded, boost::none), codec.encode(testing::packed(padded), boost::none));
}

TEST(PngCodec, RefusesMisuseWithExactTexts) {
  png::Codec codec;
  EXPECT_EQ(testing::runtimeError([&] { codec.encode(testing::makeImage(Pattern::Flat, 4, 4, 3), 50); }),
            "png::Codec::encode: quality must not be initialized");
  for (int channels : {0, 5}) {
    // Built directly, with a stride of 16 for both counts. Five channels would need 20 bytes a
    // row, more than the stride and, in the last row, more than the buffer holds, so the refusal
    // has to come before any row is read.
    const Image image(std::vector<unsigned char>(64), 4, 4, 16, channels);
    EXPECT_EQ(testing::runtimeError([&] { codec.encode(image, boost::none); }), "png::Codec::encodeImpl: unsupported color type");
  }
}

TEST(PngCodec, IndependentCheckerAcceptsOurFiles) {
  png::Codec codec;
  for (int channels = 1; channels <= 4; ++channels) {
    const testing::TempFile file(codec.encode(testing::makeImage(Pattern::Gradient, 40, 30, channels, 2), boost::none),
                                 "png");
    // runTool waits for the checker to exit, so the file outlives its use and is deleted at the
    // end of each iteration.
    const auto status = testing::runTool({"pngcheck", "-q", file.path().string()});
    if (!status) {
      GTEST_SKIP() << "pngcheck is not installed";
    }
    EXPECT_EQ(*status, 0) << "channels " << channels;
  }
}

struct Expansion {
  const char* name;
  std::vector<unsigned char> file;
  int channels;
  std::vector<unsigned char> samples;
};

// Every layout comes out as 8-bit grey, grey-alpha, RGB or RGBA, stride width x channels.
TEST(PngCodec, DecodesEveryLayoutToEightBitSamples) {
  // Entries 0, 1 and 2 are pure red, green and blue, so each index is recognisable in the expected
  // samples.
  const std::vector<unsigned char> palette{255, 0, 0, 0, 255, 0, 0, 0, 255};
  // Every scanline starts with filter byte 0. Palette transparency lists one alpha per entry:
  // index 0 gets 0, index 1 gets 128. For grey it is a single 16-bit value, {0, 7}, so sample 7
  // gets alpha 0 and 9 gets 255. In the 1-bit row only the top three bits are pixels. 16-bit
  // samples keep their high byte: 0xFF00 must give 255, where rounding 65280 / 257 would give 254.
  const std::vector<Expansion> cases{
      {"palette", HandMadePng(2, 2, 8, 3).chunk("PLTE", palette).finish({0, 0, 1, 0, 2, 1}), 3,
       {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 255, 0}},
      {"palette with transparency", HandMadePng(2, 1, 8, 3).chunk("PLTE", palette).chunk("tRNS", {0, 128}).finish({0, 0, 1}), 4,
       {255, 0, 0, 0, 0, 255, 0, 128}},
      {"1-bit grey", HandMadePng(3, 1, 1, 0).finish({0, 0b10100000}), 1, {255, 0, 255}},
      {"grey with transparent value", HandMadePng(2, 1, 8, 0).chunk("tRNS", {0, 7}).finish({0, 7, 9}), 2, {7, 0, 9, 255}},
      {"16-bit RGB", HandMadePng(1, 1, 16, 2).finish({0, 0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00}), 3, {0x12, 0xAB, 0xFF}},
      {"16-bit grey-alpha", HandMadePng(1, 1, 16, 4).finish({0, 0x80, 0x01, 0x40, 0x02}), 2, {0x80, 0x40}},
      // libpng only warns about (and drops) a transparency chunk in a picture with alpha.
      {"RGBA with a stray transparency chunk", HandMadePng(1, 1, 8, 6).chunk("tRNS", {0, 0}).finish({0, 1, 2, 3, 4}), 4,
       {1, 2, 3, 4}},
  };
  png::Codec codec;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Image image = codec.decode(c.file);
    ASSERT_EQ(image.channelsNumber(), c.channels);
    EXPECT_EQ(image.stride(), image.width() * c.channels);
    EXPECT_EQ(samples(image), c.samples);
  }
}

TEST(PngCodec, DecodesInterlacedFilesInFull) {
  const int width = 11, height = 9;
  // The largest value is 10 * 20 + 8 = 208, so nothing wraps, and y stays below 20, so every pixel
  // is unique and a misplaced one shows.
  auto value = [](int x, int y) { return static_cast<unsigned char>(x * 20 + y); };
  // Adam7: each pass is a sub-picture of its own rows, every row starting with filter byte 0.
  const std::array<std::array<int, 4>, 7> passes{{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                   {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
  std::vector<unsigned char> scanlines;
  for (const auto& [x0, y0, dx, dy] : passes) {
    // A pass without columns contributes no bytes, not even filter bytes; a pass without rows
    // falls out of the loop below by itself. At width 11 nothing is skipped, since the largest x0
    // is 4.
    if (x0 >= width) continue;
    for (int y = y0; y < height; y += dy) {
      scanlines.push_back(0);
      for (int x = x0; x < width; x += dx) scanlines.push_back(value(x, y));
    }
  }
  const Image image = png::Codec().decode(HandMadePng(width, height, 8, 0, true).finish(scanlines));
  std::vector<unsigned char> expected;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) expected.push_back(value(x, y));
  EXPECT_EQ(samples(image), expected);
}

// Compares only the start of the text, as the decoder's detail after it may vary. If decoding
// succeeds, runtimeError returns "no exception", which fails the comparison as well.
void expectDecodeError(png::Codec& codec, const std::vector<unsigned char>& bytes, const std::string& prefix) {
  const std::string text = testing::runtimeError([&] { codec.decode(bytes); });
  EXPECT_EQ(text.substr(0, prefix.size()), prefix) << text;
}

TEST(PngCodec, DamagedInputEndsInCodecError) {
  png::Codec codec;
  // Noise hardly compresses, so the file is mostly image data and the cut at half its size falls
  // inside the pixels.
  const auto good = codec.encode(testing::makeImage(Pattern::Noise, 64, 64, 3), boost::none);
  const std::vector<unsigned char> signature(good.begin(), good.begin() + 8);

  expectDecodeError(codec, {}, "png::Codec::decode: RawData must be PNG");
  expectDecodeError(codec, std::vector<unsigned char>(signature.begin(), signature.begin() + 7),
                    "png::Codec::decode: RawData must be PNG");
  expectDecodeError(codec, testing::randomBytes(3000, 9), "png::Codec::decode: RawData must be PNG");
  // Eight bytes are just enough to pass the signature check, so the error now comes from reading
  // on, not from the check that refused 0 and 7 bytes.
  expectDecodeError(codec, signature, "png::Codec::errorFunction: Unexpected end of data");
  // 20 ends within the IHDR data, which occupies bytes 16 to 28. IEND takes 12 bytes, so cutting
  // 13 also removes the last checksum byte of the chunk before it.
  for (std::size_t length : {std::size_t{20}, good.size() / 2, good.size() - 13}) {
    SCOPED_TRACE(length);
    expectDecodeError(codec, std::vector<unsigned char>(good.begin(), good.begin() + static_cast<long>(length)),
                      "png::Codec::errorFunction: ");
  }
  auto noise = testing::randomBytes(3000, 11);
  // With a real signature in front, the noise gets past the first check and has to fail as chunks.
  std::copy(signature.begin(), signature.end(), noise.begin());
  expectDecodeError(codec, noise, "png::Codec::errorFunction: ");
  auto badCrc = good;
  // Byte 20 is the top byte of the height, after 8 bytes of signature, 4 of length, 4 of type and
  // 4 of width; the stored checksum no longer matches.
  badCrc[20] ^= 0xFF;  // inside the IHDR chunk
  expectDecodeError(codec, badCrc, "png::Codec::errorFunction: ");

  // The same codec object went through all the failures above, so none of them may leave state
  // behind that spoils a later decode.
  EXPECT_EQ(codec.decode(good).width(), 64);
}

// Real files, whole, cut short and with bytes overwritten (run under AddressSanitizer too).
TEST(PngCodec, RealFilesWholeAndDamaged) {
  const auto corpus = testing::corpusFolder();
  if (!corpus) {
    GTEST_SKIP() << "set VELMORA_IMAGE_CORPUS to a folder with a png/ folder of real files";
  }
  png::Codec codec;
  // Every entry of the folder is decoded, so one that is not a readable PNG makes the test fail.
  for (const auto& entry : std::filesystem::directory_iterator(*corpus / "png")) {
    SCOPED_TRACE(entry.path().string());
    const auto bytes = testing::readFile(entry.path());
    const Image whole = codec.decode(bytes);
    EXPECT_EQ(samples(codec.decode(codec.encode(whole, boost::none))), samples(whole));

    expectDecodeError(codec, std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 3)),
                      "png::Codec::errorFunction: ");
    auto corrupted = bytes;
    const auto noise = testing::randomBytes(corrupted.size() / 50, 3);
    // Overwrites about 2% of the bytes at scattered, repeatable places. Starting at 8 spares the
    // signature, otherwise the error would be the signature check's. For 5000 bytes, i = 1 hits 8
    // + 48271 % 4992 = 3351.
    for (std::size_t i = 0; i < noise.size(); ++i) corrupted[8 + (i * 48271) % (corrupted.size() - 8)] = noise[i];
    // Chunk checksums catch the damage.
    expectDecodeError(codec, corrupted, "png::Codec::errorFunction: ");
  }
}

}  // namespace
}  // namespace velmora::image
