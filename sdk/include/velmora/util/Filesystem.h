// File names and paths made safe for the file system, and whole-file helpers by UTF-8 path.
//
// Limits count bytes of UTF-8: 255 for one name with its extension, 1024 for a whole path. Names are
// cut with a "~" mark and never inside a character; free names are found by appending " (N)".
//
// generateUniqueFilePath (and findUniqueFileName) reserve the path they return in a process-wide
// set and skip reserved paths as they skip existing ones: callers fix output paths long before they
// write, and two inputs named alike must not get the same output. The holder gives the path back
// with releaseUniqueFilePath once it no longer needs it (after writing, or when it gives up).
//
// Choices where callers needed one:
// - cropFileNameToOsLimits returns the empty path when the name cannot absorb the excess and still
//   keep one byte before the "~" (the result is then always within both limits, or empty).
// - readWholeFile throws velmora::errors::error (api "fread", errno) on a read error instead of
//   passing a partial file off as whole.
#pragma once

#include "velmora/core/utf.h"

#include <boost/filesystem/path.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/system/error_code.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace velmora {
namespace utils {

class Filesystem {
 public:
  using path = boost::filesystem::path;

  static constexpr int maxNameLength() { return 255; }
  static constexpr int maxPathLength() { return 1024; }
  static constexpr int maxSelectablePathLength() { return 1024; }
  static constexpr int recommendedMaxPathLength() { return 2147483647; }

  // A leading "." added to a non-empty extension that lacks one.
  template <typename Char>
  static std::basic_string<Char> fixExt(std::basic_string<Char> ext) {
    if (!ext.empty() && ext.front() != Char('.')) ext.insert(ext.begin(), Char('.'));
    return ext;
  }

  // "xxxx-xxxx-xxxx-xxxx" of random lower-case hexadecimal digits, with `ext` as extension.
  static std::string generateFilename(std::string ext);

  // Removes ":" and "?", turns runs of * / | " < > newline tab CR backslash into one blank, trims.
  // The flag has no effect.
  static std::wstring filterInvalidSymbols(std::wstring name, bool isDirectory = false);
  static std::string filterInvalidSymbols(const std::string& name, bool isDirectory = false);

  // Removes trailing " (N)" groups, then trims.
  static std::wstring trimFileNameIndex(std::wstring name);
  static std::string trimFileNameIndex(const std::string& name);

  static std::wstring cropBaseName(std::wstring name, int count);
  static std::string cropBaseName(std::string name, int count);
  // Shorter by `count` UTF-16 units and ended by "~"; never leaves half a surrogate pair; unchanged
  // when nothing of the first character would stay.
  static std::wstring cropBaseNameUtf16(std::wstring name, int count);
  // Shorter by `count` bytes (a little more so that no character is split) and ended by "~".
  static std::string cropBaseNameUtf8(std::string name, int count);

  // `pathWithoutExt` followed by `ext`, the file name cut to fit both limits; empty when it cannot.
  static path cropFileNameToOsLimits(const path& pathWithoutExt, const path& ext);

  // The filtered name in `dir` with the extension, cut to the limits; no check that it is free.
  static path generateFilePath(const path& dir, const std::wstring& name, const std::wstring& ext);

  // A path in `dir` that neither exists nor is reserved, now reserved; empty when none is possible.
  // An empty name (or one that filtering empties) is replaced by a random one.
  static path generateUniqueFilePath(const path& dir, const std::wstring& baseName, const std::wstring& ext);
  static path generateUniqueFilePath(const path& dir, const std::string& baseName, const std::string& ext);
  // The first free "name (i)ext" for i in [start, start + 10000), now reserved; empty when all are taken.
  static path findUniqueFileName(const path& dir, const path& name, const path& ext, unsigned int start);
  // Gives back a path reserved by the two functions above; unknown paths are ignored.
  static void releaseUniqueFilePath(const path& reserved);

  // Bytes by which the absolute path of the greatest name in `dir` exceeds maxPathLength(); 0 when
  // it fits or the list is empty.
  template <typename Names>
  static int countExtraSymbols(const path& dir, const Names& names) {
    if (names.empty()) return 0;
    const auto greatest = std::max_element(names.begin(), names.end());
    const int excess = absoluteLength(dir, wstring_to_utf8(*greatest)) - maxPathLength();
    return excess > 0 ? excess : 0;
  }

  // A random "<name>.part" beside `target`, else in the temporary folder; empty (with a warning)
  // when even that is too long.
  static path generatePartFilePath(const path& target);

  static bool exists(const path& p) noexcept;
  static bool isDir(const path& p) noexcept;
  // The folder exists afterwards (created with its ancestors); false with a warning otherwise.
  static bool createDir(const path& p) noexcept;
  // An empty file now exists at the path (created or emptied); false with a warning otherwise.
  static bool createFile(const path& p, boost::system::error_code& error) noexcept;
  static bool createFile(const path& p) noexcept;

 private:
  static int absoluteLength(const path& dir, const std::string& name);
};

}  // namespace utils

// fopen by UTF-8 path that first creates the missing folders. Null on failure, with errno through
// `error` when it is given.
boost::shared_ptr<FILE> zv_fopen(const std::string& path, const std::string& mode, int* error = nullptr);
boost::shared_ptr<FILE> zv_fopen(const std::wstring& path, const std::wstring& mode, int* error = nullptr);
boost::shared_ptr<FILE> zv_fopen(const std::wstring& path, const std::string& mode, int* error = nullptr);

// The rest of the file from its current position; empty for a null file. A read error throws.
std::vector<unsigned char> readWholeFile(FILE* file);
// One fwrite of the whole vector; false for a null file or a short write. An empty vector throws
// std::out_of_range.
bool writeFile(const std::vector<unsigned char>& bytes, FILE* file);

}  // namespace velmora
