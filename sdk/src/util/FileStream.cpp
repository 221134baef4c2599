// File output streams: eager and lazily opened, with a start offset for resumed downloads.
#include "velmora/util/FileStream.h"

#include "velmora/core/errors.h"
#include "velmora/util/Filesystem.h"

#include <boost/exception/errinfo_api_function.hpp>
#include <boost/exception/errinfo_errno.hpp>
#include <boost/exception/errinfo_file_name.hpp>
#include <boost/exception/errinfo_type_info_name.hpp>
#include <boost/filesystem/operations.hpp>
#include <boost/make_shared.hpp>

#include <cstring>

namespace velmora {

FileStream::FileStream(const std::string& path, unsigned long long startOffset) {
  const char* mode = "wb";
  // Resuming cuts the file to startOffset and appends from there: with offset 1000, a file of 1500
  // bytes loses its last 500 and the next write lands at 1000. resize_file does not create a file,
  // so a missing one throws. Offset 0 starts over with "wb", which empties an existing file.
  if (startOffset > 0) {
    // The UTF-8 text is the path itself on Linux; no locale-dependent wide conversion.
    boost::system::error_code error;
    boost::filesystem::resize_file(boost::filesystem::path(path), startOffset, error);
    if (error) {
      VELMORA_THROW(errors::invalid_operation() << boost::errinfo_file_name(path)
                                                << boost::errinfo_api_function("boost::filesystem::resize_file"));
    }
    mode = "ab";
  }
  int number = 0;
  file_ = zv_fopen(path, mode, &number);
  if (!file_) {
    VELMORA_THROW(errors::invalid_operation() << boost::errinfo_file_name(path) << boost::errinfo_api_function("zv_fopen")
                                              << boost::errinfo_errno(number)
                                              << boost::errinfo_type_info_name(std::strerror(number)));
  }
}

FileStream::~FileStream() = default;

// With an item size of 1, fwrite returns the number of bytes accepted. After close the result is
// 0.
std::size_t FileStream::write(std::size_t n, char* data) { return file_ ? std::fwrite(data, 1, n, file_.get()) : 0; }

void FileStream::close() { file_.reset(); }

void FileStream::flush() {
  if (file_) std::fflush(file_.get());
}

FileStreamLazy::FileStreamLazy(const std::string& path, unsigned long long startOffset)
    : path_(path), startOffset_(startOffset) {}

FileStreamLazy::~FileStreamLazy() {
  if (stream_) stream_->close();
}

// The file is opened by the first write, so errors in opening it are thrown from here. close
// leaves stream_ set, so a later write returns 0 instead of reopening, and perhaps truncating, the
// file.
std::size_t FileStreamLazy::write(std::size_t n, char* data) {
  if (!stream_) stream_ = boost::make_shared<FileStream>(path_, startOffset_);
  return stream_->write(n, data);
}

void FileStreamLazy::close() {
  if (stream_) stream_->close();
}

// Before the first write there is nothing to flush, and no file is created.
void FileStreamLazy::flush() {
  if (stream_) stream_->flush();
}

}  // namespace velmora
