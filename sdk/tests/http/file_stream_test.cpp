// The stream of "file" URLs: read results at the edges of the buffer, and file URLs through the
// downloader (percent escapes decoded, query dropped).
#include "download_support.h"

#include "transport/HttpStream.h"

#include <boost/asio/error.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/beast/http/error.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using boost::system::error_code;
using velmora::http::detail::FileStream;

// Gives each test a directory of its own and removes it with its contents at the end of the scope,
// also when an ASSERT returns early.
struct TempDir {
  TempDir() {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string
    // and not a literal.
    std::string pattern = (fs::temp_directory_path() / "velmora-file-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path); }
  fs::path write(const std::string& name, const std::string& bytes) const {
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before its path is returned.
    std::ofstream(path / name, std::ios::binary) << bytes;
    return path / name;
  }
  fs::path path;
};

TEST(FileStream, ReadsReportFullBuffersEndAndExhaustion) {
  struct Case {
    const char* name;
    std::string content;
    std::size_t bufferSize;
    std::vector<std::pair<error_code, std::size_t>> reads;
  };
  const error_code full = boost::beast::http::error::need_buffer;
  const error_code eof = boost::asio::error::eof;
  const error_code notConnected = boost::asio::error::not_connected;
  // With a buffer of 4, "abcdefghij" comes as 4 and 4 bytes with need_buffer, then 2 bytes
  // together with eof. When the length is a multiple of 4, the last full read still says
  // need_buffer and eof follows with 0 bytes. After eof the stream acts as if it weren't open.
  const Case cases[] = {
      {"multiple of the buffer", "abcdefgh", 4, {{full, 4}, {full, 4}, {eof, 0}, {notConnected, 0}}},
      {"short last piece", "abcdefghij", 4, {{full, 4}, {full, 4}, {eof, 2}, {notConnected, 0}}},
      {"empty file", "", 4, {{eof, 0}, {notConnected, 0}}},
      {"buffer of size 0", "abc", 0, {{full, 0}, {full, 0}}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boost::asio::io_context io;
    FileStream stream(io.get_executor());
    // Starts as an error the open isn't expected to give, so "handler not called yet" can't be
    // mistaken for success.
    error_code opened = make_error_code(boost::system::errc::state_not_recoverable);
    stream.asyncOpen(dir.write("f", c.content).string(), [&](error_code ec) { opened = ec; });
    EXPECT_EQ(opened, make_error_code(boost::system::errc::state_not_recoverable)) << "ran inside asyncOpen";
    io.run();
    ASSERT_FALSE(opened);
    std::string collected;
    for (const auto& [code, size] : c.reads) {
      std::string buffer(c.bufferSize, '\0');
      std::optional<std::pair<error_code, std::size_t>> got;
      stream.asyncReadSome(boost::asio::buffer(buffer), [&](error_code ec, std::size_t n) { got.emplace(ec, n); });
      EXPECT_FALSE(got) << "ran inside asyncReadSome";
      // run() leaves the context stopped once it is out of work; without restart() the next run()
      // would return at once and the read handler would never be called.
      io.restart();
      io.run();
      ASSERT_TRUE(got);
      EXPECT_EQ(got->first, code);
      EXPECT_EQ(got->second, size);
      collected += buffer.substr(0, got->second);
    }
    // Compared as a prefix because the row with a buffer of size 0 collects nothing from "abc".
    EXPECT_EQ(collected, c.content.substr(0, collected.size()));
  }
}

TEST(FileStream, MissingFileAndNeverOpened) {
  boost::asio::io_context io;
  FileStream stream(io.get_executor());
  error_code closed = make_error_code(boost::system::errc::state_not_recoverable);
  // Closing a stream that was never opened counts as success.
  stream.asyncClose([&](error_code ec) { closed = ec; });
  io.run();
  EXPECT_FALSE(closed);
  error_code opened;
  stream.asyncOpen("/nonexistent/velmora/file", [&](error_code ec) { opened = ec; });
  io.restart();
  io.run();
  EXPECT_EQ(opened, make_error_code(boost::system::errc::no_such_file_or_directory));
  char byte;
  error_code ec;
  // After the failed open, the synchronous read reports the same not_connected as a stream that
  // has been read to its end.
  EXPECT_EQ(stream.readSome(boost::asio::buffer(&byte, 1), ec), 0u);
  EXPECT_EQ(ec, boost::asio::error::not_connected);
}

TEST(FileUrl, PathIsDecodedAndQueryDropped) {
  TempDir dir;
  std::string content(100000, '\0');
  // The cast keeps the low 8 bits. As 7 is odd, each run of 256 bytes holds every byte value once,
  // zeros and line ends included, so text handling on the way would show up.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
  const auto file = dir.write("a b%.bin", content);
  // "%20" stands for the space and "%25" for the percent sign, giving the name "a b%.bin" written
  // above.
  const std::string url = "file://" + (dir.path / "a%20b%25.bin").string() + "?x=1&y=2";
  const auto run = velmora::test::download(url);
  using E = velmora::http::HttpDownloaderEvent;
  EXPECT_EQ(run.names(), (std::vector<E::Event>{E::Open, E::Finish}));
  EXPECT_EQ(run.finish(), boost::asio::error::eof);
  EXPECT_EQ(run.output->text, content);

  const auto missing = velmora::test::download("file://" + (dir.path / "a%20c.bin").string());
  // A failed open still ends in one Finish, so a caller can rely on that event for its cleanup.
  EXPECT_EQ(missing.events.front().second, make_error_code(boost::system::errc::no_such_file_or_directory));
  EXPECT_EQ(missing.count(E::Finish), 1);
}

TEST(FileUrl, NotAUriAndUnsupportedScheme) {
  using E = velmora::http::HttpDownloaderEvent;
  // The space in the host keeps this from parsing as a URI, so no Open is reported. The ftp URL
  // below does parse and fails at its Open instead.
  const auto notUri = velmora::test::download("http://exa mple/ x");
  EXPECT_EQ(notUri.names(), (std::vector<E::Event>{E::Finish}));
  EXPECT_EQ(notUri.finish(), make_error_code(boost::system::errc::invalid_argument));
  const auto ftp = velmora::test::download("ftp://127.0.0.1/x");
  EXPECT_EQ(ftp.events.front(), std::make_pair(E::Open, error_code(boost::asio::error::operation_not_supported)));
  EXPECT_EQ(ftp.count(E::Finish), 1);
}

}  // namespace
