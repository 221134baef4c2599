/*
 * Provides the error category for file write errors, and turns a source path into a short throw
 * site name that stays valid after the call.
 */
#include "velmora/core/errors.h"

#include <mutex>
#include <set>

namespace velmora::errors {

const char* zv_category_::name() const noexcept { return "velmora.zv"; }

std::string zv_category_::message(int value) const {
  switch (value) {
    case errorFileWrite: return "file write failed";
    case errorNotEnoughSpace: return "not enough space";
    default: return "unknown zv error";
  }
}

namespace {
constinit const zv_category_ category_instance;
}

const boost::system::error_category& zv_category() noexcept { return category_instance; }

const char* throw_site(const char* file) {
  // For example, "/home/sdk/src/a.cpp" becomes "sdk/src/a". The path must not be null.
  std::string path(file);
  // Keep the part from the last "sdk/" folder on, so the text is the same on every machine.
  for (auto pos = path.rfind("sdk/"); pos != std::string::npos; pos = pos ? path.rfind("sdk/", pos - 1) : std::string::npos) {
    // Accepts only a whole folder name: in "mysdk/" the match is preceded by 'y', so the search
    // goes on to the left.
    if (pos == 0 || path[pos - 1] == '/') {
      path.erase(0, pos);
      break;
    }
    if (pos == 0) break;
  }
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);

  static std::mutex mutex;
  static std::set<std::string> interned;
  std::lock_guard lock(mutex);
  // Set nodes never move and nothing is erased, so the pointer stays valid as names are added, and
  // equal paths share one.
  return interned.insert(std::move(path)).first->c_str();
}

}  // namespace velmora::errors
