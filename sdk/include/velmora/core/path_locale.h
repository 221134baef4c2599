// How boost::filesystem::path converts between wide and narrow names: as UTF-8, the form in which
// the program names files everywhere else, whatever the locale variables (LC_ALL, LC_CTYPE, LANG)
// name. Boost's own default builds the environment's locale on the first conversion, which throws
// when the variables name a locale the system has not generated.
#pragma once

namespace velmora {

// Installs the UTF-8 conversion for boost::filesystem::path (the classic locale with a UTF-8
// codecvt facet). The SDK does so once per process before main runs; later calls do nothing, so a
// program that imbues a locale of its own keeps it. Never throws.
void use_utf8_path_conversion() noexcept;

}  // namespace velmora
