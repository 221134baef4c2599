// Internal: how the engine puts a result in place. The bytes go to a temporary file beside the
// final path and are moved to it only when everything was written, so a failed or short write
// never leaves a broken file where the user expects a result. The move never replaces anything:
// a file that another program put at the path after the name was chosen is kept, and the result
// takes the next free name instead.
#pragma once

#include <cstddef>
#include <string>
#include <system_error>
#include <vector>

namespace velmora::compressor::detail {

// Writing the result failed for a reason the system gave (a full disk, a quota, an I/O error):
// the code is the errno of the failed call, in the generic category. The compressors answer with
// that code, not one of their own, so that a caller tells a disk's fault from the job's.
class OutputWriteError : public std::system_error {
 public:
  OutputWriteError(int error, const std::string& what) : std::system_error(error, std::generic_category(), what) {}
};

class OutputFile {
 public:
  // Creates the missing folders of `finalPath` and claims a temporary name beside it.
  // Throws std::runtime_error when the folder cannot be made or the temporary file not created.
  explicit OutputFile(std::string finalPath);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // Removes the temporary file unless commit() succeeded.
  ~OutputFile();

  const std::string& temporaryPath() const { return temporaryPath_; }
  // The mkstemp pattern of the temporary file beside a result named `finalName`; never longer
  // than NAME_MAX.
  static std::string temporaryName(const std::string& finalName);
  // Writes all bytes to the temporary file; false on a short write (errno tells why).
  bool write(const std::vector<unsigned char>& bytes);
  bool write(const unsigned char* data, std::size_t size);
  // Flushes the temporary file to disk and moves it to the final path, or to the next free name
  // when something is there by then; false on failure.
  bool commit();
  // Where the result is: the path given, or the name it took instead.
  const std::string& finalPath() const { return finalPath_; }

 private:
  std::string finalPath_;
  std::string temporaryPath_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace velmora::compressor::detail
