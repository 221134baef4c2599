// MD5 against RFC 1321 and md5sum, for every chunking of the writes; the checking stream; the
// file streams with start offsets and lazy opening.
#include "velmora/util/FileStream.h"
#include "velmora/util/OutputStream.h"
#include "velmora/util/StringOutputStream.h"

#include "velmora/core/errors.h"

#include <boost/exception/errinfo_api_function.hpp>
#include <boost/exception/errinfo_errno.hpp>
#include <boost/exception/get_error_info.hpp>
#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>

namespace fs = boost::filesystem;
using namespace velmora;

namespace {

// Exercises the output streams by writing known bytes and comparing digests, file contents and
// returned counts. toHex and md5Of turn a stream's digest into text that can be set against
// published values and md5sum; readFile fetches what reached the disk. Tests that need files use
// TempDir, which gives each a folder of its own and is aliased so that the suites have separate
// names. A file is read back after its stream was closed or destroyed.
std::string toHex(const std::vector<unsigned char>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (auto b : bytes) {
    // High half first, so the byte 0xd4 becomes "d4", the order in which digests are usually
    // printed.
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

// Writes `data` in chunks of `chunk` bytes (the whole at once for 0) and returns the digest.
std::string md5Of(const std::string& data, std::size_t chunk) {
  // Without a sink the stream just hashes, yet write still has to report the full count.
  auto stream = HashOutputStream::createMd5HashStream(nullptr);
  // write takes a non-const char*, so the caller's const data is copied first.
  std::string copy = data;
  // The lower bound of 1 keeps the step of the loop from being zero. For empty data the loop does
  // not run and the digest is that of no input.
  if (chunk == 0) chunk = std::max<std::size_t>(copy.size(), 1);
  for (std::size_t at = 0; at < copy.size(); at += chunk) {
    // The last chunk may be shorter: 100000 bytes in chunks of 65 end with one of 30.
    const std::size_t n = std::min(chunk, copy.size() - at);
    EXPECT_EQ(stream->write(n, copy.data() + at), n);
  }
  return toHex(stream->hash());
}

std::string readFile(const fs::path& p) {
  // Binary mode keeps the bytes as they are; a file that cannot be opened reads as an empty
  // string.
  std::ifstream in(p.string(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // unique_path replaces each % with a random hex digit, so runs at the same time do not share a
    // folder.
    dir_ = fs::temp_directory_path() / fs::unique_path("velmora-stream-%%%%-%%%%");
    fs::create_directories(dir_);
  }
  // TearDown also runs after a failed assertion, so the folder goes away in that case too.
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST(Md5, Rfc1321SuiteInEveryChunking) {
  const std::pair<std::string, std::string> suite[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [text, digest] : suite) {
    // MD5 works on blocks of 64 bytes, so chunks up to 65 let the writes of the 80-byte text end
    // before, on and just after a block boundary.
    for (std::size_t chunk = 0; chunk <= 65; ++chunk) ASSERT_EQ(md5Of(text, chunk), digest) << text << " / " << chunk;
  }
}

using Md5File = TempDir;

TEST_F(Md5File, RandomDataMatchesMd5sum) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(12345);
  std::string data(100000, '\0');
  for (auto& c : data) c = static_cast<char>(random());
  const auto file = dir_ / "random.bin";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // md5sum opens it.
  std::ofstream(file.string(), std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));

  // pclose as the deleter closes the pipe and waits for the child even when an assertion below
  // returns early.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("md5sum '" + file.string() + "'").c_str(), "r"), &pclose);
  ASSERT_TRUE(pipe);
  char line[128] = {};
  ASSERT_TRUE(std::fgets(line, sizeof line, pipe.get()));
  // md5sum prints the 32 hex digits first and the file name after them, so a long path cut off by
  // the buffer does no harm.
  const std::string expected(line, 32);

  for (std::size_t chunk = 1; chunk <= 65; ++chunk) ASSERT_EQ(md5Of(data, chunk), expected) << chunk;
}

TEST_F(Md5File, HashAndCheckStreamsInAChain) {
  // The folder "sub" does not exist yet; opening the file stream has to create it.
  const auto file = dir_ / "sub" / "out.bin";
  auto hashing = HashOutputStream::createMd5HashStream(boost::make_shared<FileStream>(file.string(), 0));
  std::string text = "message ";
  EXPECT_EQ(hashing->write(text.size(), text.data()), text.size());
  EXPECT_EQ(toHex(hashing->hash()), toHex(hashing->hash()));  // asking does not disturb the digest
  text = "digest";
  hashing->write(text.size(), text.data());
  EXPECT_EQ(toHex(hashing->hash()), "f96b697d7cb7938d525a2f31aaf161d0");
  // Only the outer stream is closed, and the file is read while the chain still exists, so the
  // bytes must be on disk by then.
  hashing->close();
  EXPECT_EQ(readFile(file), "message digest");

  struct Case {
    std::string hex, content;
    bool accepted;
  };
  // The case of the hex digits does not matter, but one changed letter of the content or one
  // changed digit of the digest is enough to be turned down.
  const Case cases[] = {
      {"f96b697d7cb7938d525a2f31aaf161d0", "message digest", true},
      {"F96B697D7CB7938D525A2F31AAF161D0", "message digest", true},
      {"f96b697d7cb7938d525a2f31aaf161d0", "message digesT", false},
      {"f96b697d7cb7938d525a2f31aaf161d1", "message digest", false},
  };
  // Taken by value because write needs a mutable pointer into the content.
  for (auto c : cases) {
    auto checking = CheckedOutputStream::createMd5CheckStream(nullptr, c.hex);
    EXPECT_EQ(checking->write(c.content.size(), c.content.data()), c.content.size());
    EXPECT_EQ(checking->check(), c.accepted) << c.hex << " " << c.content;
  }

  // An odd number of digits already fails in the hex conversion. 30 and 34 digits convert, but to
  // 15 and 17 bytes instead of the 16 of an MD5 digest.
  const std::pair<std::string, std::string> refused[] = {
      {std::string(31, 'a'), "HexToBytes: invalid hex string"},
      {std::string(30, 'a'), "CheckedOutputStream::createMd5CheckStream: invalid hex string"},
      {std::string(34, 'a'), "CheckedOutputStream::createMd5CheckStream: invalid hex string"},
  };
  for (const auto& [hex, message] : refused) {
    try {
      CheckedOutputStream::createMd5CheckStream(nullptr, hex);
      ADD_FAILURE() << hex.size();
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), message.c_str());
    }
  }

  // A short count from the sink reaches the caller, yet every byte is hashed.
  struct HalfSink : OutputStream {
    // Accepts half of each write, rounded down: 3 bytes give 1.
    std::size_t write(std::size_t n, char*) override { return n / 2; }
    void close() override {}
    void flush() override {}
  };
  auto partial = HashOutputStream::createMd5HashStream(boost::make_shared<HalfSink>());
  text = "abc";
  EXPECT_EQ(partial->write(3, text.data()), 1u);
  EXPECT_EQ(toHex(partial->hash()), "900150983cd24fb0d6963f7d28e17f72");
}

using FileStreams = TempDir;

TEST_F(FileStreams, OffsetsLazinessAndFailures) {
  const auto file = dir_ / "f.bin";
  std::ofstream(file.string()) << std::string(40, 'x');
  std::string text = "new";
  {
    FileStream stream(file.string(), 0);
    // Opening at offset 0 empties the file at once, before anything is written.
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_EQ(stream.write(3, text.data()), 3u);
    stream.close();
    // Writing to a closed stream is answered with a count of 0 instead of an exception.
    EXPECT_EQ(stream.write(3, text.data()), 0u);
  }
  EXPECT_EQ(readFile(file), "new");

  std::ofstream(file.string()) << std::string(40, 'x');
  {
    // An offset beyond the end extends the file: 40 bytes of x, 60 zero bytes up to offset 100,
    // then the new text.
    FileStream stream(file.string(), 100);
    stream.write(3, text.data());
  }
  EXPECT_EQ(readFile(file), std::string(40, 'x') + std::string(60, '\0') + "new");
  {
    // The file now has 103 bytes. Offset 10 cuts it there first, so nothing of the old tail
    // follows the new text.
    FileStream stream(file.string(), 10);
    stream.write(3, text.data());
  }
  EXPECT_EQ(readFile(file), std::string(10, 'x') + "new");

  try {
    // A start offset above 0 needs an existing file to resize, so the failure carries the name of
    // that step.
    FileStream stream((dir_ / "missing").string(), 5);
    ADD_FAILURE() << "no exception";
  } catch (const errors::invalid_operation& e) {
    EXPECT_STREQ(*boost::get_error_info<boost::errinfo_api_function>(e), "boost::filesystem::resize_file");
  }
  try {
    // Offset 0 skips the resizing, so a folder fails at the open itself, with the errno kept in
    // the exception.
    FileStream stream(dir_.string(), 0);
    ADD_FAILURE() << "no exception";
  } catch (const errors::invalid_operation& e) {
    EXPECT_STREQ(*boost::get_error_info<boost::errinfo_api_function>(e), "zv_fopen");
    EXPECT_EQ(*boost::get_error_info<boost::errinfo_errno>(e), EISDIR);
  }

  const auto lazyFile = dir_ / "a" / "b" / "lazy.bin";
  { FileStreamLazy unused(lazyFile.string(), 0); }
  // Constructing and destroying the lazy stream must not leave even the parent folders behind.
  EXPECT_FALSE(fs::exists(dir_ / "a"));
  {
    FileStreamLazy lazy(lazyFile.string(), 0);
    EXPECT_EQ(lazy.write(3, text.data()), 3u);
  }
  EXPECT_EQ(readFile(lazyFile), "new");

  // A failed open leaves the lazy stream without a file; a later write tries again.
  const auto later = dir_ / "later.bin";
  // Offset 2 fails while the file is missing. Once "ab" is there, the same object opens it and
  // writes after those two bytes.
  FileStreamLazy resumed(later.string(), 2);
  EXPECT_THROW(resumed.write(3, text.data()), errors::invalid_operation);
  std::ofstream(later.string()) << "ab";
  EXPECT_EQ(resumed.write(3, text.data()), 3u);
  resumed.close();
  EXPECT_EQ(readFile(later), "abnew");
}

}  // namespace

// A ceiling passes bytes up to its limit, however the writes fall on it, then answers short and says so.
TEST(BoundedStream, StopsAtItsCeilingWhateverTheChunking) {
  struct Case {
    std::size_t limit;
    std::vector<std::size_t> writes;
    std::string kept;
    bool exceeded;
  };
  const std::string text = "0123456789abcdef";
  const Case cases[] = {
      {16, {16}, text, false},                   // exactly the limit
      {10, {4, 4, 4, 4}, text.substr(0, 10), true},  // cut inside the third write, later ones refused
      {4, {4, 1}, text.substr(0, 4), true},      // full, then one byte more
      {0, {3}, "", true},                        // nothing allowed
      {100, {5, 11}, text, false},               // far below
  };
  for (const auto& c : cases) {
    // The test keeps its own reference to the buffer so that it can look at what passed the
    // ceiling.
    auto buffer = boost::make_shared<std::stringstream>();
    auto bounded = BoundedOutputStream::create(boost::make_shared<StringOutputStream>(buffer), c.limit);
    std::string copy = text;
    std::size_t at = 0, accepted = 0;
    for (auto n : c.writes) {
      accepted += bounded->write(n, copy.data() + at);
      // Moves on by the requested size, not the accepted one. With limit 10 and four writes of 4
      // the counts are 4, 4, 2 and 0, which add up to the 10 bytes kept.
      at += n;
    }
    SCOPED_TRACE(c.limit);
    EXPECT_EQ(buffer->str(), c.kept);
    EXPECT_EQ(accepted, c.kept.size());
    EXPECT_EQ(bounded->written(), c.kept.size());
    EXPECT_EQ(bounded->exceeded(), c.exceeded);
  }
}
