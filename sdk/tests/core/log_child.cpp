// Child process for the process-log test: sets up the log in the folder given as argv[1], writes
// through every kind of writer at every level, shuts the log down and writes again.
#include "velmora/core/Log2.h"
#include "velmora/core/logger.h"

#include <boost/format.hpp>

#include <iostream>
#include <thread>

using namespace velmora;

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  Log2::setChannelFilterLevel("verbose", log::debug);
  Log2::setChannelFilterLevel("quiet", log::error);
  Log2::init(argv[1], "app", log::info);

  const severity_level levels[] = {log::trace, log::debug, log::info, log::warning, log::error, log::fatal};
  const char* names[] = {"trace", "debug", "info", "warning", "error", "fatal"};

  int owner = 0;
  logger_t<true> shared("async", "AsyncContext", &owner);
  logger_t<false> channelOnly("net");
  logger_t<false> noTag("db", "Connection");
  noTag.addAttribute<std::string>(log::names::class_, "Ignored");
  for (int i = 0; i < 6; ++i) {
    shared.write(levels[i], "object-", names[i], "-", i);
    Log2::write_impl(levels[i], "verbose", std::string("verbose-") + names[i]);
    Log2::write_impl(levels[i], std::string("quiet"), std::string("quiet-") + names[i]);
    Log2::write(levels[i], boost::format("plain-%1%") % names[i]);
  }
  std::thread other([&] { shared.write(log::info, "from another thread"); });
  other.join();
  channelOnly.write(log::info, "channel-only");
  noTag.write(log::info, "class-without-tag");
  Log2::write(boost::format("default-%1%") % "info");
  Log2::write_impl(log::info, "async", "crlf-first\r\ncrlf-second");
  Log2::write_impl(log::info, "async", "ends-with-newline\n");
  shared.warning_f("bad %1% %2%", 1);

  Log2::shutdown();
  Log2::shutdown();
  shared.write(log::fatal, "after-shutdown");
  Log2::write_impl(log::fatal, "after-shutdown");
  std::cout << "LOGFILE=" << Log2::logFile("app").string() << "\n"
            << "UNKNOWN=" << Log2::logFile("never").string() << "\n";
  return 0;
}
