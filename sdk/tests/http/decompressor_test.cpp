#include "velmora/http/HttpDecompressor.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ios>
#include <iterator>
#include <unistd.h>
#include <vector>

using namespace velmora;
using namespace velmora::http;

namespace {

class StringOutput : public OutputStream {
 public:
  std::size_t write(std::size_t n, char* data) override {
    const std::size_t taken = std::min(n, room);
    text.append(data, taken);
    room -= taken;
    return taken;
  }
  void close() override { ++closes; }
  void flush() override {}

  std::string text;
  std::size_t room = static_cast<std::size_t>(-1);
  int closes = 0;
};

// Text that compresses well but not to nothing, larger than the decoders' 4 KiB buffers.
std::string plainText() {
  std::string text;
  unsigned state = 12345;
  for (int line = 0; line < 3000; ++line) {
    state = state * 1103515245u + 12345u;
    text += "line " + std::to_string(line) + " value " + std::to_string(state % 100000) + "\n";
  }
  return text;
}

// `data` compressed by the gzip tool (no name, no time stamp in the header).
std::string gzipTool(const std::string& data) {
  char path[] = "/tmp/velmora-gzip-XXXXXX";
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(::write(fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
  ::close(fd);
  std::FILE* pipe = popen(("gzip -c -n < " + std::string(path)).c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0) << "the gzip tool is required";
  std::remove(path);
  return out;
}

// The zlib form (RFC 1950) of the gzip tool's deflate data: a zlib header, the same deflate
// blocks, and the Adler-32 of the plain data.
std::string zlibFromGzip(const std::string& gzip, const std::string& plain) {
  EXPECT_EQ(static_cast<unsigned char>(gzip[3]), 0u);  // no optional header fields
  std::string out = "\x78\x9C";
  out += gzip.substr(10, gzip.size() - 18);
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : plain) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  const std::uint32_t adler = (b << 16) | a;
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((adler >> shift) & 0xFF);
  return out;
}

std::string decode(const std::string& encoding, std::string data, std::size_t piece) {
  const auto output = boost::make_shared<StringOutput>();
  const auto stream = HttpDecompressor::create(encoding, output);
  if (!stream) return "<no stream>";
  for (std::size_t at = 0; at < data.size(); at += piece) {
    const std::size_t n = std::min(piece, data.size() - at);
    EXPECT_EQ(stream->write(n, data.data() + at), n);
  }
  stream->flush();
  stream->close();
  EXPECT_EQ(output->closes, 0);
  return output->text;
}

}  // namespace

TEST(HttpDecompressor, DecodesEveryAcceptedEncodingWholeAndByteByByte) {
  const std::string plain = plainText();
  const std::string gzip = gzipTool(plain);
  const std::string zlib = zlibFromGzip(gzip, plain);
  ASSERT_LT(gzip.size(), plain.size() / 2);
  const std::string twice = gzipTool(zlib);  // deflate applied first, then gzip
  struct Case {
    std::string encoding;
    std::string data;
  };
  const std::vector<Case> cases = {
      {"gzip", gzip},
      {"GZip", gzip},
      {"x-gzip", gzip},
      {"X-GZIP", gzip},
      {"deflate", zlib},
      {"Deflate", zlib},
      {"identity", plain},
      {"", plain},
      {" ,\t, ", plain},
      {"gzip, identity", gzip},
      {"identity,gzip", gzip},
      {"deflate, gzip", twice},
      {"gzip, gzip", gzipTool(gzip)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decode(c.encoding, c.data, c.data.size() + 1), plain) << c.encoding << " at once";
    EXPECT_EQ(decode(c.encoding, c.data, 1), plain) << c.encoding << " byte by byte";
    EXPECT_EQ(decode(c.encoding, c.data, 1000), plain) << c.encoding << " in pieces";
  }
  EXPECT_EQ(decode("gzip", gzip + gzipTool("tail"), 7), plain + "tail");  // two members
}

TEST(HttpDecompressor, RefusesEncodingsItDoesNotKnow) {
  const auto output = boost::make_shared<StringOutput>();
  for (const char* encoding : {"br", "gzip, br", "compress", "x-compress", "gzip;q=1", "gzip br", "zstd", "\"gzip\""}) {
    EXPECT_FALSE(HttpDecompressor::create(encoding, output)) << encoding;
  }
}

TEST(HttpDecompressor, CorruptDataIsAClearError) {
  const std::string plain = plainText();
  const std::string gzip = gzipTool(plain);
  const std::string zlib = zlibFromGzip(gzip, plain);
  auto flipped = [](std::string data, std::size_t at) {
    data[at] = static_cast<char>(data[at] ^ 0x55);
    return data;
  };
  struct Case {
    const char* what;
    std::string encoding;
    std::string data;
  };
  const std::vector<Case> cases = {
      {"not gzip at all", "gzip", "plain text, not compressed"},
      {"not zlib at all", "deflate", "plain text, not compressed"},
      {"bad deflate blocks", "gzip", flipped(gzip, 40)},
      {"bad zlib blocks", "deflate", flipped(zlib, 30)},
      {"bad checksum", "gzip", flipped(gzip, gzip.size() - 6)},
      {"bad adler", "deflate", flipped(zlib, zlib.size() - 1)},
      {"cut gzip", "gzip", gzip.substr(0, gzip.size() / 2)},
      {"cut gzip footer", "gzip", gzip.substr(0, gzip.size() - 3)},
      {"cut zlib", "deflate", zlib.substr(0, zlib.size() / 2)},
  };
  for (const auto& c : cases) {
    for (const std::size_t piece : {c.data.size(), std::size_t{1}}) {
      const auto output = boost::make_shared<StringOutput>();
      const auto stream = HttpDecompressor::create(c.encoding, output);
      ASSERT_TRUE(stream);
      std::string data = c.data;
      bool failed = false;
      try {
        for (std::size_t at = 0; at < data.size(); at += piece) {
          stream->write(std::min(piece, data.size() - at), data.data() + at);
        }
        stream->flush();
        stream->close();
      } catch (const std::ios_base::failure&) {
        failed = true;
      }
      EXPECT_TRUE(failed) << c.what << " in pieces of " << piece;
      if (failed) {  // the stream stays failed
        char byte = 0;
        EXPECT_THROW(stream->write(1, &byte), std::ios_base::failure) << c.what;
      }
    }
  }
}

TEST(HttpDecompressor, EmptyBodyFlushAndAFullOutput) {
  const auto output = boost::make_shared<StringOutput>();
  auto stream = HttpDecompressor::create("gzip", output);
  ASSERT_TRUE(stream);
  EXPECT_NO_THROW(stream->close());  // a HEAD or 204 response has no body to decode
  EXPECT_EQ(output->text, "");

  std::string gzip = gzipTool("hello");
  stream = HttpDecompressor::create("gzip", output);
  EXPECT_EQ(stream->write(gzip.size(), gzip.data()), gzip.size());
  stream->flush();
  EXPECT_EQ(output->text, "hello");

  const auto full = boost::make_shared<StringOutput>();
  full->room = 3;
  stream = HttpDecompressor::create("gzip", full);
  EXPECT_EQ(stream->write(gzip.size(), gzip.data()), 0u);  // the short count of the output shows
  EXPECT_EQ(full->text, "hel");
}
