/*
 * Runs compressed bodies through HttpDecompressor into outputs in memory and checks the decoded
 * bytes, the refused encodings, the errors for damaged data, and the behaviour on flush and on a
 * full output. A stream is created from an encoding list and an output, takes the body through
 * write in pieces of any size, and is then flushed and closed. Test data comes from the gzip
 * command and from zlib directly, so the tests need that command and a writable /tmp. The same
 * bodies are written in different piece sizes, because results must not depend on where the input
 * is split.
 */
#include "velmora/http/HttpDecompressor.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <zlib.h>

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

// Collects the decoded text and can play a full output: once room is used up, write returns a
// short count. With room 3, a write of "hello" stores "hel" and returns 3, and the next write
// returns 0. Calls to close are counted so that decode can check that the output is left open.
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
  // The conversion of -1 gives the largest size_t, in practice no limit.
  std::size_t room = static_cast<std::size_t>(-1);
  int closes = 0;
};

// Text that compresses well but not to nothing, larger than the decoders' 4 KiB buffers.
std::string plainText() {
  std::string text;
  unsigned state = 12345;
  for (int line = 0; line < 3000; ++line) {
    // Unsigned arithmetic wraps, so the sequence is well defined and the same on each run. The
    // tests that damage or cut the data at fixed offsets rely on this repeatable text.
    state = state * 1103515245u + 12345u;
    text += "line " + std::to_string(line) + " value " + std::to_string(state % 100000) + "\n";
  }
  return text;
}

// `data` compressed by the gzip tool (no name, no time stamp in the header).
std::string gzipTool(const std::string& data) {
  // Must be a writable array, since mkstemp replaces the X characters in place.
  char path[] = "/tmp/velmora-gzip-XXXXXX";
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(::write(fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
  ::close(fd);
  // A popen pipe goes one way only, so the input is passed through the temporary file and the pipe
  // carries the compressed result.
  std::FILE* pipe = popen(("gzip -c -n < " + std::string(path)).c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  // popen succeeds as soon as the shell starts; a missing gzip command shows only in this exit
  // status.
  EXPECT_EQ(pclose(pipe), 0) << "the gzip tool is required";
  std::remove(path);
  return out;
}

// The zlib form (RFC 1950) of the gzip tool's deflate data: a zlib header, the same deflate
// blocks, and the Adler-32 of the plain data.
std::string zlibFromGzip(const std::string& gzip, const std::string& plain) {
  // Without optional fields the gzip header is exactly 10 bytes long, which the cut below relies
  // on.
  EXPECT_EQ(static_cast<unsigned char>(gzip[3]), 0u);  // no optional header fields
  std::string out = "\x78\x9C";
  // Drops the 10-byte header and the 8-byte trailer (CRC-32 and length), 18 bytes in all, and
  // keeps the bare deflate blocks.
  out += gzip.substr(10, gzip.size() - 18);
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : plain) {
    // Adler-32: a is 1 plus the sum of the bytes, b the sum of all values of a, both modulo 65521.
    // For the single byte "a" (97) both are 98, giving 0x00620062.
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  const std::uint32_t adler = (b << 16) | a;
  // The zlib checksum is stored with its highest byte first.
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((adler >> shift) & 0xFF);
  return out;
}

// `first` then `second` compressed as one stream (gzip wrapper with windowBits 31, zlib with 15),
// with a sync flush after `first`: the first part of the result decodes to all of `first` without
// the rest.
std::pair<std::string, std::string> compressInTwo(const std::string& first, const std::string& second, int windowBits) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // Both calls share the one z_stream, so the second part continues the first and cannot be
  // decoded alone.
  auto run = [&z](const std::string& in, int flush) {
    std::string out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    char buffer[16384];
    // A completely filled buffer may mean that more output is pending, so deflate is called again
    // until it leaves space.
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer);
      z.avail_out = sizeof buffer;
      deflate(&z, flush);
      out.append(buffer, sizeof buffer - z.avail_out);
    } while (z.avail_out == 0);
    return out;
  };
  // The braces matter: they guarantee evaluation from left to right, so first is compressed before
  // second.
  std::pair<std::string, std::string> parts{run(first, Z_SYNC_FLUSH), run(second, Z_FINISH)};
  deflateEnd(&z);
  return parts;
}

// Counts what reaches it and passes it on.
class Tally : public OutputStream {
 public:
  explicit Tally(boost::shared_ptr<OutputStream> next) : next_(std::move(next)) {}
  std::size_t write(std::size_t n, char* data) override {
    // Counted before passing on, so bytes that the next output refuses are included; the total
    // shows how much was decoded, not how much was kept.
    offered += n;
    return next_->write(n, data);
  }
  void close() override { next_->close(); }
  void flush() override { next_->flush(); }
  std::uint64_t offered = 0;

 private:
  boost::shared_ptr<OutputStream> next_;
};

// Decodes a whole body in writes of at most piece bytes, each of which must be taken in full. The
// data is passed by value because write wants a pointer to non-const characters. A refused
// encoding returns a marker text, which makes the caller's comparison fail readably.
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
  // Closing the decoder must not close the output underneath it.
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
  // Encodings are listed in the order they were applied, so decoding undoes them from the last to
  // the first. Names ignore case, and empty entries and "identity" add no layer: the last row has
  // five names but only four layers.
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
      {"deflate, gzip, identity, x-gzip, GZIP", gzipTool(gzipTool(twice))},  // four layers at most
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decode(c.encoding, c.data, c.data.size() + 1), plain) << c.encoding << " at once";
    // Single bytes split the header, the blocks and the trailer at each possible point, so the
    // decoder has to keep its state between writes.
    EXPECT_EQ(decode(c.encoding, c.data, 1), plain) << c.encoding << " byte by byte";
    EXPECT_EQ(decode(c.encoding, c.data, 1000), plain) << c.encoding << " in pieces";
  }
  EXPECT_EQ(decode("gzip", gzip + gzipTool("tail"), 7), plain + "tail");  // two members
}

TEST(HttpDecompressor, RefusesEncodingsItDoesNotKnow) {
  const auto output = boost::make_shared<StringOutput>();
  // One unknown name refuses the whole list, as in "gzip, br". The last two entries hold only
  // known names but need five layers, one above the maximum.
  for (const char* encoding : {"br", "gzip, br", "compress", "x-compress", "gzip;q=1", "gzip br", "zstd", "\"gzip\"",
                               "gzip, gzip, gzip, gzip, gzip", "deflate,gzip,identity,x-gzip,deflate,gzip"}) {
    EXPECT_FALSE(HttpDecompressor::create(encoding, output)) << encoding;
  }
  // A long header of decoders is refused, not built into thousands of layers.
  std::string many;
  for (int i = 0; i < 6000; ++i) many += i ? ", gzip" : "gzip";
  EXPECT_FALSE(HttpDecompressor::create(many, output));
}

TEST(HttpDecompressor, CorruptDataIsAClearError) {
  const std::string plain = plainText();
  const std::string gzip = gzipTool(plain);
  const std::string zlib = zlibFromGzip(gzip, plain);
  // Returns a copy with one damaged byte; XOR with a nonzero value guarantees that the byte really
  // changes.
  auto flipped = [](std::string data, std::size_t at) {
    data[at] = static_cast<char>(data[at] ^ 0x55);
    return data;
  };
  struct Case {
    const char* what;
    std::string encoding;
    std::string data;
  };
  // Offsets 40 and 30 lie behind the 10-byte gzip and 2-byte zlib headers, inside the compressed
  // blocks. The gzip trailer is 4 bytes of CRC-32 and 4 of length, so size - 6 hits the CRC, and
  // cutting 3 bytes leaves the length incomplete.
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
      // Flush and close belong inside the try: a body that is merely cut contains no wrong byte,
      // so its error can come only once the input has ended.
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
  // A stream that never got a byte closes without error, unlike one whose data stopped half-way.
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
  // The result is 0 although three decoded bytes reached the output, so a short count means that
  // the output is full, not that nothing was delivered.
  EXPECT_EQ(stream->write(gzip.size(), gzip.data()), 0u);  // the short count of the output shows
  EXPECT_EQ(full->text, "hel");
}

TEST(HttpDecompressor, FlushHandsOnEveryByteDecodedSoFar) {
  const std::string plain = plainText();
  const std::string first = plain.substr(0, 20000), second = plain.substr(20000);
  const auto gzip = compressInTwo(first, second, 31);
  const auto zlib = compressInTwo(first, second, 15);
  // Nested: the outer layer's first part carries exactly the inner layer's first part.
  const auto outer = compressInTwo(gzip.first, gzip.second, 31);
  struct Case {
    const char* encoding;
    std::pair<std::string, std::string> data;
  };
  // With two layers, the flush has to push the data out of the outer decoder and then through the
  // inner one.
  const std::vector<Case> cases = {{"gzip", gzip}, {"deflate", zlib}, {"gzip, gzip", outer}};
  for (const auto& c : cases) {
    for (const std::size_t piece : {c.data.first.size(), std::size_t{1000}}) {
      const auto output = boost::make_shared<StringOutput>();
      const auto stream = HttpDecompressor::create(c.encoding, output);
      ASSERT_TRUE(stream);
      std::string data = c.data.first + c.data.second;
      for (std::size_t at = 0; at < c.data.first.size(); at += piece) {
        const std::size_t n = std::min(piece, c.data.first.size() - at);
        ASSERT_EQ(stream->write(n, data.data() + at), n);
      }
      // The compressed stream has not ended here, so flush must hand on what is decoded without
      // treating the missing rest as an error.
      stream->flush();
      EXPECT_EQ(output->text.size(), first.size()) << c.encoding << " in pieces of " << piece;
      // Compared inside EXPECT_TRUE so that a failure does not print 20,000 characters; the size
      // check above gives the useful numbers.
      EXPECT_TRUE(output->text == first) << c.encoding;
      const std::size_t rest = data.size() - c.data.first.size();
      // The stream must stay usable after a flush and continue exactly where the first part ended.
      EXPECT_EQ(stream->write(rest, data.data() + c.data.first.size()), rest);
      stream->close();
      EXPECT_TRUE(output->text == plain) << c.encoding;
    }
  }
}

TEST(HttpDecompressor, AFullOutputStopsTheDecodingAtOnce) {
  // Nested gzip of 16 MiB of zeros: a few hundred bytes on the wire.
  const std::string zeros(16u << 20, '\0');
  const std::string bomb = gzipTool(gzipTool(zeros));
  ASSERT_LT(bomb.size(), 100000u);
  struct Case {
    const char* encoding;
    std::string data;
  };
  const std::vector<Case> cases = {{"gzip, gzip", bomb}, {"gzip", gzipTool(zeros)}};
  // 1 MiB, a sixteenth of the 16 MiB that the body would decode to.
  constexpr std::uint64_t limit = 1u << 20;
  for (const auto& c : cases) {
    for (const std::size_t piece : {c.data.size(), std::size_t{4096}}) {
      const auto sink = boost::make_shared<StringOutput>();
      const auto bounded = BoundedOutputStream::create(sink, limit);
      // Decoded data passes from the decompressor through the tally to the bounded output and then
      // to the sink, so the tally sees what is offered before the limit cuts it.
      const auto tally = boost::make_shared<Tally>(bounded);
      const auto stream = HttpDecompressor::create(c.encoding, tally);
      ASSERT_TRUE(stream);
      std::string data = c.data;
      std::size_t at = 0;
      bool cut = false;
      while (at < data.size()) {
        const std::size_t n = std::min(piece, data.size() - at);
        const std::size_t taken = stream->write(n, data.data() + at);
        EXPECT_LE(taken, n);
        // A short count is the only sign of the full output; no exception is thrown, and the
        // caller has to stop by itself.
        if (taken < n) {
          cut = true;
          break;
        }
        at += n;
      }
      EXPECT_TRUE(cut) << c.encoding << " in pieces of " << piece;
      EXPECT_TRUE(bounded->exceeded());
      EXPECT_EQ(sink->text.size(), limit);
      // Decoding stopped with the first refused piece: at most one buffer beyond the ceiling.
      EXPECT_LE(tally->offered, limit + 4096) << c.encoding << " in pieces of " << piece;
      char byte = 0;
      // A full output leads to a count of 0 here, whereas a stream that failed on corrupt data
      // throws on later writes.
      EXPECT_EQ(stream->write(1, &byte), 0u);  // later writes take nothing
      EXPECT_NO_THROW(stream->close());         // the output cut the data, not the sender
    }
  }
}
