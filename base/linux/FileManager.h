// Revealing a file in the desktop's file manager: the freedesktop.org FileManager1 interface on
// the session bus, asked without blocking; when there is no file manager, the containing folder is
// opened with the desktop instead (a file manager that answers late still shows the file, so no
// second window is opened then). No shell is involved.
#pragma once

#include <QString>

namespace Base::Linux::FileManager {

inline constexpr const char* service = "org.freedesktop.FileManager1";
inline constexpr const char* objectPath = "/org/freedesktop/FileManager1";

void showItem(const QString& path);

}  // namespace Base::Linux::FileManager
