#include "OutputFile.h"

#include "velmora/util/Filesystem.h"

#include <boost/filesystem/operations.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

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

// Moves `from` to `to` unless something (a dangling link included) is at `to`: false with errno
// EEXIST then, without touching either.
bool moveWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
  // A file system without the flag: a hard link is refused on an existing name as well.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS && errno != EMLINK) return false;
  // Nor links: the name is claimed by an exclusive create, then the result replaces that claim.
  const int claim = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (claim < 0) return false;
  ::close(claim);
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  const int error = errno;
  ::unlink(to.c_str());
  errno = error;
  return false;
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
  // Names taken instead stay reserved until the end, so that none is offered twice.
  std::vector<boost::filesystem::path> reserved;
  const auto releaseAll = [&reserved] {
    for (const auto& path : reserved) utils::Filesystem::releaseUniqueFilePath(path);
  };
  static constexpr int kAttempts = 100;
  for (int attempt = 0;; ++attempt) {
    if (moveWithoutReplacing(temporaryPath_, finalPath_)) {
      committed_ = true;
      releaseAll();
      return true;
    }
    error = errno;
    if (error != EEXIST || attempt == kAttempts) break;
    // "name (2).ext" follows "name (1).ext", not "name (1) (1).ext".
    const boost::filesystem::path taken(finalPath_);
    const auto next = utils::Filesystem::findUniqueFileName(
        taken.parent_path(), utils::Filesystem::trimFileNameIndex(taken.stem().string()), taken.extension(), 1);
    if (next.empty()) break;
    reserved.push_back(next);
    finalPath_ = next.string();
  }
  releaseAll();
  errno = error;
  return false;
}

}  // namespace velmora::compressor::detail
