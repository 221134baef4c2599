// The marker segments of a JPEG stream, followed as the decoder reads them: real files of the
// library and of cjpeg, and hand-made streams whose bytes a walk that does not follow the decoder
// would misread (marker-like bytes inside segments, restart markers and stuffed bytes in
// entropy-coded data, odd lengths, cut and foreign data), each read whole and in small pieces; the
// scan headers reported show where the walk went.
#include "velmora/image/JpegMarkers.h"

#include "jpeg_files.h"
#include "test_images.h"
#include "velmora/image/JpegCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace velmora::image {
namespace {

const std::string kStart("\xFF\xD8", 2);
const std::string kEnd("\xFF\xD9", 2);

std::string segment(unsigned char marker, const std::string& payload) {
  const std::size_t length = payload.size() + 2;
  return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)} +
         payload;
}

// The header of a scan of one component (10 bytes).
std::string scanHeader() { return segment(0xDA, std::string("\x01\x01\x00\x01\x05\x00", 6)); }

std::string repeated(const std::string& part, unsigned times) {
  std::string out;
  for (unsigned i = 0; i < times; ++i) out += part;
  return out;
}

std::string asString(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Rows with texture in every sample, so the entropy-coded data holds every byte value.
void noiseRows(int line, std::string& samples) {
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<char>((i * 7 + static_cast<std::size_t>(line) * 3 + (i * static_cast<std::size_t>(line)) % 13) & 0xFF);
}

struct Reading {
  unsigned scans = 0;
  bool ended = false;
  bool notJpeg = false;
  std::size_t read = 0;  // bytes taken
};

// Hands `data` to one reader in pieces of `piece` bytes (0: whole), as a stream arrives, and counts
// the scan headers it reports.
Reading readInPieces(const std::string& data, std::size_t piece) {
  jpeg::MarkerReader reader;
  Reading result;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  for (std::size_t at = 0; at < data.size() && !reader.finished();) {
    const std::size_t end = piece == 0 ? data.size() : std::min(at + piece, data.size());
    while (at < end && !reader.finished()) {
      const std::size_t taken = reader.readSegment(bytes + at, end - at);
      if (taken == 0) break;
      at += taken;
      result.read += taken;
      if (reader.segmentEnded() && reader.marker() == 0xDA) ++result.scans;
    }
    if (at < end) break;
  }
  result.ended = reader.ended();
  result.notJpeg = reader.notJpeg();
  return result;
}

TEST(JpegMarkers, ScanHeadersAreMetAsTheDecoderMeetsThem) {
  const auto grey = [](int, std::string& samples) { samples.assign(samples.size(), '\x70'); };
  const std::string progressiveGrey = test::cjpeg("-progressive -grayscale", 48, 40, 1, grey);
  const std::string progressiveColour = test::cjpeg("-progressive", 48, 40, 3, noiseRows);
  // Noise gives 0xFF bytes in the entropy-coded data (stuffed), and a restart marker every row.
  const std::string restarts = test::cjpeg("-progressive -restart 1", 64, 64, 3, noiseRows);
  ASSERT_FALSE(progressiveGrey.empty() || progressiveColour.empty() || restarts.empty())
      << "cjpeg (libjpeg-turbo-progs) is needed";
  ASSERT_NE(restarts.find("\xFF\x00", 0, 2), std::string::npos);
  ASSERT_NE(restarts.find("\xFF\xD0", 0, 2), std::string::npos);

  const std::string header = scanHeader();
  struct Case {
    const char* name;
    std::string data;
    unsigned scans;
    bool ended;
    bool notJpeg = false;
  } cases[] = {
      {"a sequential file of the engine's encoder",
       asString(jpeg::Codec().encode(testing::makeImage(testing::Pattern::Noise, 40, 30, 3), 90)), 1, true},
      {"a progressive grey file of cjpeg", progressiveGrey, 6, true},
      {"a progressive colour file of cjpeg", progressiveColour, 10, true},
      {"stuffed bytes and restart markers in every scan", restarts, 10, true},
      {"marker-like bytes inside a segment's payload",
       kStart + segment(0xE1, std::string("\xFF\xDA\x00\x08\xFF\xD9\xFF\xDA", 8)) + header + "\x12" + kEnd, 1, true},
      // A walk that took the restart marker for a segment would take the next marker for its length.
      {"a restart marker right before a scan header", kStart + header + "\x12\xFF\xD3" + header + "\x34" + kEnd, 2,
       true},
      {"a stuffed 0xFF right before a scan header", kStart + header + std::string("\xFF\x00", 2) + header + kEnd, 2,
       true},
      {"fill bytes before a scan header", kStart + "\xFF\xFF\xFF" + header + kEnd, 1, true},
      {"garbage between segments", kStart + "\x01\x02" + segment(0xFE, "note") + "\x7F" + header + kEnd, 1, true},
      // The decoder reads no payload for a length below 2: the next marker follows at once.
      {"a segment length below 2", kStart + std::string("\xFF\xFE\x00\x01", 4) + header + kEnd, 1, true},
      {"scans after the end marker", kStart + header + "\x12" + kEnd + header + header, 1, true},
      {"cut inside a scan header", kStart + header.substr(0, 3), 0, false},
      {"cut inside a segment", kStart + segment(0xE0, std::string(200, 'j')).substr(0, 90) + header, 0, false},
      {"5000 scans", kStart + repeated(header, 5000) + kEnd, 5000, true},
      {"a PNG", std::string("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16), 0, false, true},
      {"a start marker late", std::string(1, '\0') + kStart + header + kEnd, 0, false, true},
      {"nothing", "", 0, false},
  };
  for (const auto& c : cases) {
    for (std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
      const Reading reading = readInPieces(c.data, piece);
      EXPECT_EQ(reading.scans, c.scans);
      EXPECT_EQ(reading.ended, c.ended);
      EXPECT_EQ(reading.notJpeg, c.notJpeg);
    }
  }
  // Reading ends at the end marker: the bytes after it are left alone.
  const std::string trailing = kStart + header + kEnd + "after";
  EXPECT_EQ(readInPieces(trailing, 0).read, trailing.size() - 5);
  EXPECT_EQ(readInPieces(trailing, 3).read, trailing.size() - 5);
}

// Each segment is reported when its payload has been read, with the first bytes of the payload:
// what the PDF compressor reads the frame size and a scan's components from.
TEST(JpegMarkers, SegmentsAreReportedWithTheirFirstBytes) {
  const std::string frame = segment(0xC2, std::string("\x08\x00\x30\x00\x40\x01\x01\x11\x00\x99", 10));
  const std::string data = kStart + segment(0xE0, "JFIF") + frame + "\xFF\xFF" + scanHeader() + "\x55" + kEnd;
  for (std::size_t piece : {data.size(), std::size_t{1}, std::size_t{3}}) {
    SCOPED_TRACE("pieces of " + std::to_string(piece));
    jpeg::MarkerReader reader;
    std::vector<std::pair<int, std::string>> segments;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    for (std::size_t at = 0; at < data.size() && !reader.finished();) {
      const std::size_t end = std::min(at + piece, data.size());
      while (at < end && !reader.finished()) {
        at += reader.readSegment(bytes + at, end - at);
        if (reader.segmentEnded())
          segments.emplace_back(reader.marker(),
                                std::string(reinterpret_cast<const char*>(reader.fields()), reader.fieldCount()));
      }
    }
    const std::vector<std::pair<int, std::string>> expected = {
        {0xE0, "JFIF"},
        {0xC2, std::string("\x08\x00\x30\x00\x40\x01\x01\x11", jpeg::MarkerReader::kFields)},
        {0xDA, std::string("\x01\x01\x00\x01\x05\x00", 6)}};
    EXPECT_EQ(segments, expected);
    EXPECT_TRUE(reader.ended());
  }
}

}  // namespace
}  // namespace velmora::image
