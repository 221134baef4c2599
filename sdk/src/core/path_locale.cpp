// The UTF-8 conversion of boost::filesystem::path, installed before main.
#include "velmora/core/path_locale.h"

#include <boost/filesystem/path.hpp>
#include <boost/locale/util.hpp>

#include <locale>
#include <mutex>
#include <stdexcept>

namespace velmora {

void use_utf8_path_conversion() noexcept {
  static std::once_flag once;
  try {
    std::call_once(once, [] {
      const std::locale utf8 =
          boost::locale::util::create_utf8_codecvt(std::locale::classic(), boost::locale::char_facet_t::wchar_f);
      try {
        boost::filesystem::path::imbue(utf8);
      } catch (const std::runtime_error&) {
        // The new locale is in place; Boost failed only to build its default (the environment's
        // locale) to hand back as the previous one.
      }
    });
  } catch (...) {
    // Without the facet, conversions keep Boost's default.
  }
}

namespace {
// Before main, so that every conversion of the process, in the SDK or in Boost, uses it.
const bool installedBeforeMain = (use_utf8_path_conversion(), true);
}  // namespace

}  // namespace velmora
