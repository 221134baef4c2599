// The plain log file: append, else create.
#include "velmora/util/Log.h"

#include "velmora/util/Filesystem.h"

namespace velmora {

Log::Log(const std::wstring& path) {
  if (!path.empty()) setLogPath(path);
}

void Log::setLogPath(const std::wstring& path) {
  auto file = zv_fopen(path, "a");
  if (!file) file = zv_fopen(path, "w");
  file_ = std::move(file);
}

}  // namespace velmora
