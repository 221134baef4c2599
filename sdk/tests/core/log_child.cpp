// Child process for the process-log test: sets up the log in the folder given as argv[1], writes
// through every kind of writer at every level, shuts the log down and writes again; with the
// second argument "exit-without-shutdown", writes from several threads and returns without
// shutting the log down; with "shared-streams", the log and plain whole-line writes of the program
// share standard output and standard error at once.
#include "velmora/core/Log2.h"
#include "velmora/core/logger.h"

#include <boost/format.hpp>

#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

using namespace velmora;

namespace {

// Sets up the log and leaves without shutting it down, with records still on their way and a
// channel filter in use.
int exitWithoutShutdown(const char* directory) {
  Log2::setChannelFilterLevel("verbose", log::debug);
  Log2::init(directory, "app", log::info);
  // Printed before any record, which the log's own writer thread then prints to the same stream.
  std::cout << "LOGFILE=" + Log2::logFile("app").string() + "\n" << std::flush;
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([t] {
      logger_t<false> channel("verbose");
      for (int i = 0; i < 250; ++i) {
        channel.write(log::debug, "line-", t, "-", i);
        Log2::write_impl(log::info, "plain-" + std::to_string(t) + "-" + std::to_string(i));
      }
    });
  }
  for (auto& writer : writers) writer.join();
  return 0;
}

// Records go out on the log's writer thread while this thread prints whole lines of its own with
// C stdio ("probe-<n>") to both streams, as a program's own diagnostics do.
int sharedStreams(const char* directory) {
  Log2::init(directory, "app", log::info);
  constexpr int count = 20000;
  std::thread writer([] {
    for (int i = 0; i < count; ++i) {
      Log2::write_impl(log::info, "record-" + std::to_string(i));
      Log2::write_impl(log::warning, "record-" + std::to_string(i));
    }
  });
  for (int i = 0; i < count; ++i) {
    std::fprintf(stdout, "probe-%d\n", i);
    std::fflush(stdout);
    std::fprintf(stderr, "probe-%d\n", i);
  }
  writer.join();
  Log2::shutdown();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (argc > 2 && std::string(argv[2]) == "exit-without-shutdown") return exitWithoutShutdown(argv[1]);
  if (argc > 2 && std::string(argv[2]) == "shared-streams") return sharedStreams(argv[1]);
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
