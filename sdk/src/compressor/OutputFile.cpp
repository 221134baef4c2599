#include "OutputFile.h"

#include <boost/filesystem/operations.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace velmora::compressor::detail {
namespace {

// The process's file-creation mask, read without changing it: umask() can only be read by setting
// it, which would race with other threads creating files.
mode_t currentUmask() {
  static const mode_t mask = [] {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    return static_cast<mode_t>(022);
  }();
  return mask;
}

}  // namespace

OutputFile::OutputFile(std::string finalPath) : finalPath_(std::move(finalPath)) {
  const boost::filesystem::path target(finalPath_);
  boost::system::error_code ec;
  if (target.has_parent_path()) boost::filesystem::create_directories(target.parent_path(), ec);
  // The dot keeps the half-written file out of folder listings; mkstemp fills in the X's.
  std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) throw std::runtime_error("OutputFile: cannot create a temporary file beside " + finalPath_);
  temporaryPath_ = pattern;
  // mkstemp makes the file private; a result gets the usual permissions of a new file.
  ::fchmod(fd_, 0666 & ~currentUmask());
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
}

bool OutputFile::write(const std::vector<unsigned char>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool OutputFile::commit() {
  if (fd_ < 0) return false;
  const bool synced = ::fsync(fd_) == 0;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!synced || !closed) return false;
  if (::rename(temporaryPath_.c_str(), finalPath_.c_str()) != 0) return false;
  committed_ = true;
  return true;
}

}  // namespace velmora::compressor::detail
