// The process log: one file per start, standard output (below warning) and standard error
// (warning and above), a process-wide filter by severity and channel, and writers for code that
// has no per-object logger. Records of every logger of the process pass through it.
//
// Line format:
//   2026-03-01 14:05:09.123456 +0100 (0x00007f3a1c2d4740) [info] [channel] [Class_0x5581aa10] message
#pragma once

#include <boost/filesystem/path.hpp>
#include <boost/format/format_fwd.hpp>

#include <memory>
#include <ostream>
#include <string>
#include <utility>

namespace velmora {
namespace log {

// Severity levels of every logger (the same values as the logging library's trivial levels).
enum severity_level { trace = 0, debug = 1, info = 2, warning = 3, error = 4, fatal = 5 };

namespace names {
inline constexpr const char* channel = "Channel";
inline constexpr const char* class_ = "Class";
inline constexpr const char* tag = "Tag";
}  // namespace names

// One open log record. Empty when no sink accepts the record: then nothing must be streamed.
// The record reaches the sinks only through push(); a record dropped without push() is discarded.
class Record {
 public:
  struct Impl;
  Record() noexcept;
  explicit Record(std::unique_ptr<Impl> impl) noexcept;
  Record(Record&&) noexcept;
  Record& operator=(Record&&) noexcept;
  ~Record();

  explicit operator bool() const noexcept { return impl_ != nullptr; }
  std::ostream& stream();
  void push();

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace log

using log::severity_level;

class Log2 {
 public:
  // Installs the file, stdout and stderr sinks and the filter. Call once per start. The directory
  // must exist. A file that already exists is never truncated: the name then gets "_1", "_2", ...
  // before ".log".
  static void init(const std::string& directory, const std::string& name, severity_level defaultLevel);
  // Minimum severity of one channel; overrides the default level in both directions.
  static void setChannelFilterLevel(const std::string& channel, severity_level level);
  // Switches logging off for good, writes out what is queued and removes the sinks. Idempotent.
  static void shutdown();

  // Path of the file init() opened for `name`; empty when init() never ran for it.
  static boost::filesystem::path logFile(const std::string& name);

  // The UTC offset of the start, "+0100", "-0530", "+0000".
  static const std::string& utcOffsetStr();

  static void write(const boost::format& message);
  static void write(severity_level level, const boost::format& message);
  static void write(severity_level level, const std::string& channel, const boost::format& message);

  template <typename Message>
  static void write_impl(severity_level level, Message&& message) {
    if (auto record = openRecord(level, nullptr)) {
      record.stream() << message;
      record.push();
    }
  }

  template <typename Channel, typename Message>
  static void write_impl(severity_level level, Channel&& channel, Message&& message) {
    const std::string name(std::forward<Channel>(channel));
    if (auto record = openRecord(level, &name)) {
      record.stream() << message;
      record.push();
    }
  }

  // Opens a record at `level`, with the channel when one is given.
  static log::Record openRecord(severity_level level, const std::string* channel);
};

}  // namespace velmora
