// File-name rules, unique and partial-download paths, folder and file creation, whole-file helpers.
// Paths are built from UTF-8 text directly: on Linux a path is bytes, and the wide path
// constructor would depend on the process locale.
#include "velmora/util/Filesystem.h"

#include "velmora/core/Log2.h"
#include "velmora/core/errors.h"
#include "velmora/core/utf.h"
#include "velmora/util/regex.h"

#include <boost/algorithm/string/trim.hpp>
#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/errinfo_api_function.hpp>
#include <boost/exception/errinfo_errno.hpp>
#include <boost/filesystem/operations.hpp>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

namespace velmora {
namespace utils {

namespace fs = boost::filesystem;

namespace {

fs::path toPath(const std::wstring& text) { return fs::path(wstring_to_utf8(text)); }

// Nothing is there when the status cannot be read or says so; links are followed.
bool nothingThere(const fs::path& p) {
  boost::system::error_code error;
  const auto status = fs::status(p, error);
  return error || status.type() == fs::file_not_found;
}

// A name is free when no directory entry has it: the entry itself is looked at, not what it
// points to, so a dangling link takes its name as any file does. A status that cannot be read
// counts as free; the later write reports the failure.
bool isFree(const fs::path& candidate) {
  boost::system::error_code error;
  const auto status = fs::symlink_status(candidate, error);
  return error || status.type() == fs::file_not_found;
}

// Names handed out by this process that may not be on disk yet. Without it, two threads could both
// find the same name free before either had created its file.
class Reservations {
 public:
  // True when the path was not reserved yet and is now.
  bool reserve(const fs::path& p) {
    std::lock_guard lock(mutex_);
    return paths_.insert(key(p)).second;
  }
  void release(const fs::path& p) {
    std::lock_guard lock(mutex_);
    paths_.erase(key(p));
  }

 private:
  // Normalising makes "a/./b" and "a/b" one entry. It works on the text alone, so two routes to
  // one file through a symbolic link remain different keys.
  static std::string key(const fs::path& p) { return p.lexically_normal().string(); }

  std::mutex mutex_;
  std::set<std::string> paths_;
};

Reservations& reservations() {
  static Reservations instance;
  return instance;
}

// Free on disk and not handed out to someone else; reserved when it is.
bool claim(const fs::path& candidate) { return isFree(candidate) && reservations().reserve(candidate); }

}  // namespace

// Each % becomes a random hex digit, giving names like "1a2b-3c4d-5e6f-7a8b". An empty ext adds
// nothing.
std::string Filesystem::generateFilename(std::string ext) {
  return fs::unique_path("%%%%-%%%%-%%%%-%%%%").replace_extension(ext).string();
}

std::wstring Filesystem::filterInvalidSymbols(std::wstring name, bool) {
  name = ReplaceRegex(name, L"[:?]", L"");
  name = ReplaceRegex(name, L"[*/|\"<>\\n\\t\\r\\\\]+", L" ");
  boost::algorithm::trim(name);
  return name;
}

std::string Filesystem::filterInvalidSymbols(const std::string& name, bool isDirectory) {
  return wstring_to_utf8(filterInvalidSymbols(utf8_to_wstring(name), isDirectory));
}

// Strips numbering at the end only, repeated or not: "movie (1) (2)" becomes "movie", while "movie
// (1) x" is kept.
std::wstring Filesystem::trimFileNameIndex(std::wstring name) {
  name = ReplaceRegex(name, L"(\\s*\\(\\d+\\))+$", L"");
  boost::algorithm::trim(name);
  return name;
}

std::string Filesystem::trimFileNameIndex(const std::string& name) {
  return wstring_to_utf8(trimFileNameIndex(utf8_to_wstring(name)));
}

std::wstring Filesystem::cropBaseName(std::wstring name, int count) { return cropBaseNameUtf16(std::move(name), count); }

std::string Filesystem::cropBaseName(std::string name, int count) { return cropBaseNameUtf8(std::move(name), count); }

// Shortens the name by count units, mark included: length 10 and count 3 keep 6 units and add "~",
// giving 7. If the first character could not be kept whole beside the mark, the name comes back
// unchanged, so callers cannot assume it got shorter.
std::wstring Filesystem::cropBaseNameUtf16(std::wstring name, int count) {
  if (count <= 0 || name.empty()) return name;
  const auto isHigh = [](wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
  const long long length = static_cast<long long>(name.size());
  const long long keepable = length - (isHigh(name.front()) ? 2 : 1);
  if (static_cast<long long>(count) + 1 > keepable) return name;
  name.resize(static_cast<std::size_t>(length - count - 1));
  // The cut may have split a surrogate pair; the orphaned first half goes too, making the result
  // one unit shorter still.
  if (!name.empty() && isHigh(name.back())) name.pop_back();
  return name + L"~";
}

// Counts bytes and, unlike the wide version, shrinks to a bare "~" when count is too large. The
// cut moves back past continuation bytes so no character is split: for the 4 bytes of "añb" and
// count 1, the cut moves from 2 to 1 and the result is "a~".
std::string Filesystem::cropBaseNameUtf8(std::string name, int count) {
  if (count <= 0) return name;
  long long kept = static_cast<long long>(name.size()) - count - 1;
  if (kept > 0) {
    while (kept > 0 && (static_cast<unsigned char>(name[static_cast<std::size_t>(kept)]) & 0xC0) == 0x80) --kept;
  } else {
    kept = 0;
  }
  name.resize(static_cast<std::size_t>(kept));
  return name + "~";
}

// Lengths are in bytes, and the limit exceeded by more decides. With a name limit of 255, a
// 254-byte name and a 5-byte extension exceed it by 4; the name is cropped to 250 and the total is
// 255. The extension is never cropped. An empty path means that it cannot fit, and callers must
// test for it.
fs::path Filesystem::cropFileNameToOsLimits(const fs::path& pathWithoutExt, const fs::path& ext) {
  const std::string fileName = pathWithoutExt.filename().string();
  const long long n = static_cast<long long>(fileName.size());
  const long long e = static_cast<long long>(ext.string().size());
  const long long p = static_cast<long long>(pathWithoutExt.string().size());
  const long long excess = std::max(n + e - maxNameLength(), p + e - maxPathLength());
  if (excess <= 0) return fs::path(pathWithoutExt.string() + ext.string());
  // At least one byte of the name must stay before the mark, or the result would still be too long.
  if (excess >= n) return {};
  return pathWithoutExt.parent_path() / (cropBaseNameUtf8(fileName, static_cast<int>(excess)) + ext.string());
}

// Only builds the path. Unlike generateUniqueFilePath it neither looks at the disk nor reserves
// anything, so equal arguments give equal paths, even for a file that exists.
fs::path Filesystem::generateFilePath(const fs::path& dir, const std::wstring& name, const std::wstring& ext) {
  return cropFileNameToOsLimits(fs::absolute(toPath(filterInvalidSymbols(name)), dir), toPath(fixExt(ext)));
}

// The returned path is reserved until releaseUniqueFilePath is called with it; nothing is created
// on disk. An empty result means no name could be found and leaves no reservation.
fs::path Filesystem::generateUniqueFilePath(const fs::path& dir, const std::wstring& baseName, const std::wstring& ext) {
  const std::string fixedExt = wstring_to_utf8(fixExt(ext));
  std::string name = baseName.empty() ? std::string() : wstring_to_utf8(filterInvalidSymbols(baseName));
  // Reached for an empty base name and also for one that filtering emptied.
  if (name.empty()) name = generateFilename("");
  const auto candidate = cropFileNameToOsLimits(fs::absolute(fs::path(name), dir), fs::path(fixedExt));
  if (candidate.empty()) return candidate;
  if (claim(candidate)) return candidate;
  return findUniqueFileName(dir, fs::path(name), fs::path(fixedExt), 1);
}

fs::path Filesystem::generateUniqueFilePath(const fs::path& dir, const std::string& baseName, const std::string& ext) {
  return generateUniqueFilePath(dir, utf8_to_wstring(baseName), utf8_to_wstring(ext));
}

fs::path Filesystem::findUniqueFileName(const fs::path& dir, const fs::path& name, const fs::path& ext,
                                        unsigned int start) {
  const auto base = fs::absolute(name, dir);
  // The unsigned difference stays right even if i wraps around, so the loop makes at most 10000
  // tries.
  for (unsigned int i = start; i - start < 10000u; ++i) {
    // The number travels with the extension, so cropping shortens the name and leaves an ending
    // such as " (12).txt" whole. Cropped into the name, the number could be lost and every try
    // would look the same.
    const auto candidate = cropFileNameToOsLimits(base, fs::path(" (" + std::to_string(i) + ")" + ext.string()));
    if (candidate.empty()) return candidate;
    if (claim(candidate)) return candidate;
  }
  return {};
}

// Forgets the reservation and leaves the disk alone. A file created meanwhile still keeps its name
// taken, because claim checks the disk first. Releasing an unknown path has no effect.
void Filesystem::releaseUniqueFilePath(const fs::path& reserved) { reservations().release(reserved); }

int Filesystem::absoluteLength(const fs::path& dir, const std::string& name) {
  return static_cast<int>(fs::absolute(fs::path(name), dir).string().size());
}

// Uses a random name, not the target's, so a long target name does not matter but a long folder
// path can; then the temp folder is tried. The result is neither reserved nor checked against
// existing files. temp_directory_path throws if there is no usable temp folder.
fs::path Filesystem::generatePartFilePath(const fs::path& target) {
  const auto stem = fs::path(generateFilename(".part")).stem();
  auto candidate = cropFileNameToOsLimits(target.parent_path() / stem, ".part");
  if (!candidate.empty()) return candidate;
  candidate = cropFileNameToOsLimits(fs::temp_directory_path() / stem, ".part");
  if (!candidate.empty()) return candidate;
  Log2::write_impl(log::warning, "Cannot generate part file path for: " + target.string() +
                                     ". Path too long even for temp directory.");
  return {};
}

// Follows links, so a dangling link does not exist here although isFree treats its name as taken.
// A status that cannot be read also gives false.
bool Filesystem::exists(const fs::path& p) noexcept {
  boost::system::error_code error;
  const auto status = fs::status(p, error);
  return !error && status.type() != fs::file_not_found && status.type() != fs::status_error;
}

bool Filesystem::isDir(const fs::path& p) noexcept {
  try {
    boost::system::error_code error;
    return fs::is_directory(p, error) && !error;
  } catch (...) {
    return false;
  }
}

// True means that a folder is there on return, whether this call made it or not. Missing parents
// are created as well.
bool Filesystem::createDir(const fs::path& p) noexcept {
  try {
    if (nothingThere(p)) {
      boost::system::error_code error;
      if (fs::create_directories(p, error)) return true;
      boost::system::error_code again;
      // create_directories also returns false when it made nothing, for example because another
      // thread was faster. What is there now decides: a folder is success, a file of that name is
      // not.
      const auto status = fs::status(p, again);
      if (again || status.type() == fs::file_not_found) {
        Log2::write_impl(log::warning, "Cannot create directories: " + p.string() + ". Error: " + error.message());
        return false;
      }
      return status.type() == fs::directory_file;
    }
    return isDir(p);
  } catch (...) {
    // Building the message may throw again, and an exception leaving a noexcept function would end
    // the program.
    try {
      Log2::write_impl(log::warning, "Cannot create directories: " + p.string() +
                                         ". Error: " + boost::current_exception_diagnostic_information());
    } catch (...) {
    }
    return false;
  }
}

bool Filesystem::createFile(const fs::path& p, boost::system::error_code& error) noexcept {
  try {
    const std::wstring wide = utf8_to_wstring(p.string());
    if (wide.size() > static_cast<std::size_t>(maxPathLength())) {
      error = boost::system::error_code(ENAMETOOLONG, boost::system::generic_category());
      Log2::write_impl(log::warning, "Cannot create file: " + p.string() + ". Path too long (" +
                                         std::to_string(wide.size()) + " > " + std::to_string(maxPathLength()) + ")");
      return false;
    }
    int number = 0;
    // "w+" empties a file that already exists. The handle is a temporary, so the file is closed
    // again at the end of this statement.
    const bool opened = static_cast<bool>(zv_fopen(wide, "w+", &number));
    error = boost::system::error_code(opened ? 0 : number, boost::system::generic_category());
    if (!opened) {
      Log2::write_impl(log::warning, "Cannot create file: " + p.string() + ". Error " + std::to_string(number) + ": " +
                                         std::strerror(number));
    }
    return opened;
  } catch (...) {
    error = boost::system::error_code(EIO, boost::system::generic_category());
    return false;
  }
}

bool Filesystem::createFile(const fs::path& p) noexcept {
  boost::system::error_code ignored;
  return createFile(p, ignored);
}

}  // namespace utils

// Creates missing parent folders whatever the mode, even for reading. On failure it returns null
// and, if error is given, stores errno there; on success *error is left untouched.
boost::shared_ptr<FILE> zv_fopen(const std::string& path, const std::string& mode, int* error) {
  // A bare name such as "a.txt" has an empty parent, so the path is made absolute first to give
  // createDir a real folder.
  const auto parent = boost::filesystem::absolute(boost::filesystem::path(path), boost::filesystem::current_path())
                          .parent_path();
  FILE* file = nullptr;
  // Cleared so that a zero after a failed createDir can be told from a value left by some earlier
  // call.
  errno = 0;
  if (utils::Filesystem::createDir(parent)) {
    file = std::fopen(path.c_str(), mode.c_str());
  } else if (errno == 0) {
    // createDir refuses a parent that exists but is no folder without a failing call behind it.
    errno = ENOTDIR;
  }
  if (!file) {
    if (error) *error = errno;
    return {};
  }
  // Should the shared pointer fail to allocate, it closes the file itself before throwing.
  return boost::shared_ptr<FILE>(file, [](FILE* f) {
    if (f) std::fclose(f);
  });
}

boost::shared_ptr<FILE> zv_fopen(const std::wstring& path, const std::wstring& mode, int* error) {
  return zv_fopen(wstring_to_utf8(path), wstring_to_utf8(mode), error);
}

boost::shared_ptr<FILE> zv_fopen(const std::wstring& path, const std::string& mode, int* error) {
  return zv_fopen(wstring_to_utf8(path), mode, error);
}

// Reads from the current position, not from the start, and leaves the file open. A null file gives
// the same empty result as an empty one.
std::vector<unsigned char> readWholeFile(FILE* file) {
  std::vector<unsigned char> bytes;
  if (!file) return bytes;
  unsigned char buffer[16384];
  for (;;) {
    const std::size_t count = std::fread(buffer, 1, sizeof buffer, file);
    bytes.insert(bytes.end(), buffer, buffer + count);
    // A full buffer means there may be more. A file of 20000 bytes takes two rounds, 16384 and
    // then 3616, and the short one leads to the error and end checks.
    if (count == sizeof buffer) continue;
    if (std::ferror(file)) {
      // Saved at once, before building the exception can change errno.
      const int number = errno;
      VELMORA_THROW(errors::error() << boost::errinfo_api_function("fread") << boost::errinfo_errno(number));
    }
    if (std::feof(file)) return bytes;
  }
}

// The whole vector is written as one item, so a partial write returns false. Nothing is flushed
// here: true means stdio took the bytes, not that they are on disk.
bool writeFile(const std::vector<unsigned char>& bytes, FILE* file) {
  if (!file) return false;
  return std::fwrite(&bytes.at(0), bytes.size(), 1, file) == 1;
}

}  // namespace velmora
