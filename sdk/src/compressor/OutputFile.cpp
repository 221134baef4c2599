#include "OutputFile.h"

#include <boost/filesystem/operations.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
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

std::string OutputFile::temporaryName(const std::string& finalName) {
  // ".<name>.XXXXXX" adds 8 bytes: a name near the limit keeps only its beginning, cut where a
  // UTF-8 character begins, so the temporary file can always be made where the result can.
  static constexpr std::size_t kAdded = 8;
  std::string kept = finalName;
  if (kept.size() + kAdded > NAME_MAX) {
    std::size_t cut = NAME_MAX - kAdded;
    while (cut > 0 && (static_cast<unsigned char>(kept[cut]) & 0xC0) == 0x80) --cut;
    kept.resize(cut);
  }
  return "." + kept + ".XXXXXX";
}

OutputFile::OutputFile(std::string finalPath) : finalPath_(std::move(finalPath)) {
  const boost::filesystem::path target(finalPath_);
  boost::system::error_code ec;
  if (target.has_parent_path()) boost::filesystem::create_directories(target.parent_path(), ec);
  // The dot keeps the half-written file out of folder listings; mkstemp fills in the X's.
  std::string pattern = (target.parent_path() / temporaryName(target.filename().string())).string();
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

bool OutputFile::write(const std::vector<unsigned char>& bytes) { return write(bytes.data(), bytes.size()); }

bool OutputFile::write(const unsigned char* data, std::size_t size) {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd_, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool OutputFile::commit() {
  if (fd_ < 0) return false;
  // Delayed write errors (a full disk among them) surface here; errno keeps the first of them.
  int error = ::fsync(fd_) == 0 ? 0 : errno;
  if (::close(fd_) != 0 && error == 0) error = errno;
  fd_ = -1;
  if (error != 0) {
    errno = error;
    return false;
  }
  if (::rename(temporaryPath_.c_str(), finalPath_.c_str()) != 0) return false;
  committed_ = true;
  return true;
}

}  // namespace velmora::compressor::detail
