// The stream of a "file" URL: synchronous reads, completions posted to the executor.
#include "transport/HttpStream.h"

#include <boost/asio/error.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/http/error.hpp>

#include <filesystem>
#include <system_error>

namespace velmora::http::detail {

namespace asio = boost::asio;
using boost::system::error_code;

FileStream::FileStream(asio::any_io_executor executor) : executor_(std::move(executor)) {}

void FileStream::asyncOpen(std::string path, OpenHandler handler) {
  file_.clear();
  // A folder opens for reading on Linux, but has no bytes to give: it is no file to download.
  std::error_code kind;
  if (!std::filesystem::is_directory(path, kind)) file_.open(path, std::ios::in | std::ios::binary);
  error_code ec;
  if (!file_.is_open() || file_.fail() || file_.bad()) {
    file_.setstate(std::ios::failbit);
    ec = make_error_code(boost::system::errc::no_such_file_or_directory);
  }
  asio::post(executor_, [h = std::move(handler), ec]() { h(ec); });
}

std::size_t FileStream::readSome(asio::mutable_buffer buffer, error_code& ec) {
  ec = {};
  if (file_.fail() || file_.bad() || !file_.is_open()) {
    ec = asio::error::not_connected;
    return 0;
  }
  file_.read(static_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
  const auto n = static_cast<std::size_t>(file_.gcount());
  // The file buffer turns a failed read into the bad bit: a cut file, not its end.
  if (file_.bad()) ec = make_error_code(boost::system::errc::io_error);
  else ec = n < buffer.size() ? error_code(asio::error::eof) : error_code(boost::beast::http::error::need_buffer);
  return n;
}

void FileStream::asyncReadSome(asio::mutable_buffer buffer, ReadHandler handler) {
  error_code ec;
  const std::size_t n = readSome(buffer, ec);
  asio::post(executor_, [h = std::move(handler), ec, n]() { h(ec, n); });
}

void FileStream::close() {
  file_.close();
  file_.clear();
}

void FileStream::asyncClose(OpenHandler handler) {
  close();
  asio::post(executor_, [h = std::move(handler)]() { h(error_code()); });
}

}  // namespace velmora::http::detail
