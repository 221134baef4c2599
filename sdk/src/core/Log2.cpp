// The process log over the Boost.Log core: three asynchronous sinks, the channel filter and the
// line formatter.
#include "velmora/core/Log2.h"

#include "log_record.h"
#include "velmora/core/path_locale.h"
#include "velmora/core/utf.h"

#include <boost/core/null_deleter.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/format.hpp>
#include <boost/log/attributes/current_thread_id.hpp>
#include <boost/log/attributes/value_extraction.hpp>
#include <boost/log/core.hpp>
#include <boost/log/expressions/keyword.hpp>
#include <boost/log/sinks/async_frontend.hpp>
#include <boost/log/sinks/text_ostream_backend.hpp>
#include <boost/log/sources/severity_channel_logger.hpp>
#include <boost/log/utility/setup/common_attributes.hpp>
#include <boost/thread/locks.hpp>
#include <boost/thread/shared_mutex.hpp>
#include <boost/unordered_map.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <mutex>
#include <vector>

namespace velmora {

namespace logging = boost::log;
namespace sinks = boost::log::sinks;
using boost_level = boost::log::trivial::severity_level;

namespace {

using channel_logger = logging::sources::severity_channel_logger_mt<boost_level, std::string>;
using text_sink = sinks::asynchronous_sink<sinks::text_ostream_backend>;

// Touch the contents only with channelMapMutex held: sinkFilter reads them under a shared lock,
// setChannelFilterLevel writes them under a unique one.
boost::unordered_map<std::string, severity_level>& channelRegistrationMap() {
  static boost::unordered_map<std::string, severity_level> channelRegistrationMap_;
  return channelRegistrationMap_;
}

boost::shared_mutex& channelMapMutex() {
  static boost::shared_mutex channelMapMutex_;
  return channelMapMutex_;
}

boost::unordered_map<std::string, boost::filesystem::path>& logFileMap() {
  static boost::unordered_map<std::string, boost::filesystem::path> logFileMap_;
  return logFileMap_;
}

channel_logger& channelLogger() {
  static channel_logger obj;
  return obj;
}

// Keeps the sinks that init added, because shutdown has to stop the thread of each one itself.
std::vector<boost::shared_ptr<text_sink>>& installedSinks() {
  static std::vector<boost::shared_ptr<text_sink>> sinks_;
  return sinks_;
}

// The cast to unsigned turns a negative value into a large one, so a single comparison catches
// both ends of the range.
const char* levelName(boost_level level) {
  static const char* const names[] = {"trace", "debug", "info", "warning", "error", "fatal"};
  const auto index = static_cast<unsigned>(level);
  return index < 6 ? names[index] : "unknown";
}

// Decides for the core, in the thread that logs, whether a record is made at all. A channel's own
// level replaces the default in both directions: with a default of info, a channel set to debug
// passes debug records, and one set to error refuses warnings. A record without a severity is
// refused.
bool sinkFilter(const logging::attribute_value_set& attributes, severity_level defaultLevel) {
  const auto severity = logging::extract<boost_level>("Severity", attributes);
  if (!severity) return false;
  const auto channel = logging::extract<std::string>("Channel", attributes);
  const auto level = static_cast<severity_level>(severity.get());
  boost::shared_lock<boost::shared_mutex> lock(channelMapMutex());
  if (channel) {
    const auto& map = channelRegistrationMap();
    // Uses find because operator[] would insert a missing channel while only a shared lock is
    // held.
    if (auto found = map.find(channel.get()); found != map.end()) return level >= found->second;
  }
  return level >= defaultLevel;
}

void writeTimeStamp(logging::formatting_ostream& stream, const boost::posix_time::ptime& time) {
  const auto date = time.date();
  const auto day = time.time_of_day();
  // Clock ticks can be finer than microseconds: at 1000000000 per second this is 1000, and
  // 123456789 ticks print as 123456. Below one million per second the quotient is 0, and the 1
  // used in its place avoids a division by zero.
  const auto ticksPerMicro = boost::posix_time::time_duration::ticks_per_second() / 1000000;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%06ld ", static_cast<int>(date.year()),
                static_cast<int>(date.month()), static_cast<int>(date.day()), static_cast<int>(day.hours()),
                static_cast<int>(day.minutes()), static_cast<int>(day.seconds()),
                static_cast<long>(day.fractional_seconds() / (ticksPerMicro ? ticksPerMicro : 1)));
  stream << text;
}

// Formatter of all three sinks. A full line holds the time, the UTC offset, the thread in
// parentheses, then level, channel and class in brackets, then the message. Parts whose attribute
// is missing are left out, and a tag is printed only after a class name.
void formatLine(const logging::record_view& record, logging::formatting_ostream& stream) {
  if (auto time = logging::extract<boost::posix_time::ptime>("TimeStamp", record)) writeTimeStamp(stream, time.get());
  stream << Log2::utcOffsetStr();
  stream << " (";
  if (auto thread = logging::extract<logging::attributes::current_thread_id::value_type>("ThreadID", record))
    stream << thread.get();
  stream << ")";
  if (auto severity = logging::extract<boost_level>("Severity", record))
    stream << " [" << levelName(severity.get()) << "] ";
  if (auto channel = logging::extract<std::string>("Channel", record)) stream << "[" << channel.get() << "] ";
  if (auto cls = logging::extract<std::string>("Class", record)) {
    stream << "[" << cls.get();
    if (auto tag = logging::extract<const void*>("Tag", record)) {
      std::ostream& raw = stream.stream();
      // Hex output and the fill character stay set on a stream, so both are saved here and put
      // back below. The width needs no such care, as it applies to one output only.
      const auto flags = raw.flags();
      const auto fill = raw.fill();
      raw << "_" << std::hex << std::setw(8) << std::setfill('0') << tag.get();
      raw.flags(flags);
      raw.fill(fill);
    }
    stream << "] ";
  }
  // The line ends here, with its newline, so that the stream takes the record in one write: a line
  // the program prints itself on the same stream at the same time then lands before or after it.
  bool endsWithNewline = false;
  if (auto message = logging::extract<std::string>("Message", record)) {
    const std::string& text = message.get();
    // A message that ends in "\r\n" also ends in '\n', so it gets no second newline. An empty or
    // absent message still gets one.
    endsWithNewline = !text.empty() && text.back() == '\n';
    std::string::size_type from = 0;
    // Turns "\r\n" into '\n'. For "a\r\nb", pos is 1: "a" and a newline go out, from becomes 3,
    // and the write after the loop sends "b". A lone '\r' is kept.
    for (auto pos = text.find("\r\n"); pos != std::string::npos; pos = text.find("\r\n", from)) {
      stream.write(text.data() + from, static_cast<std::streamsize>(pos - from));
      stream << '\n';
      from = pos + 2;
    }
    stream.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
  }
  if (!endsWithNewline) stream << '\n';
}

// The text resolves to one second, so two starts within the same second get the same one; the
// counter in claimLogFile then tells them apart.
std::string startTimeText(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, "_%Y_%m_%d__%H_%M_%S", &local);
  return text;
}

// Claims a file name that no other start uses: the name of the start time, or with a counter.
boost::filesystem::path claimLogFile(const std::string& directory, const std::string& base) {
  const boost::filesystem::path folder(utf8_to_wstring(directory));
  for (unsigned counter = 0;; ++counter) {
    const std::string fileName = counter == 0 ? base + ".log" : base + "_" + std::to_string(counter) + ".log";
    const auto path = folder / boost::filesystem::path(utf8_to_wstring(fileName));
    // O_CREAT with O_EXCL checks and creates in one step, so two processes cannot both claim a
    // name. The descriptor is closed at once, and init opens the file again by its path.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST || counter > 10000) return path;  // the file sink then stays in a failed state
  }
}

// Each sink has its own queue and thread: the logging thread only hands the record over, and
// formatLine runs later in the sink's thread.
boost::shared_ptr<text_sink> makeSink(boost::shared_ptr<std::ostream> stream) {
  auto backend = boost::make_shared<sinks::text_ostream_backend>();
  backend->add_stream(std::move(stream));
  // Flushing after each record means that lines already written do not wait in the stream's
  // buffer.
  backend->auto_flush(true);
  backend->set_auto_newline_mode(sinks::auto_newline_mode::disabled_auto_newline);
  auto sink = boost::make_shared<text_sink>(backend);
  sink->set_formatter(&formatLine);
  return sink;
}

// Shuts the log down before the objects it uses are destroyed, for a program that never calls
// shutdown: registered after all of them exist, it runs before any of them is destroyed.
void shutdownAtExit() { Log2::shutdown(); }

// Exit handlers and destructors of function statics run in reverse order of their registration, so
// a new static that logging uses belongs in this list, before the atexit call. The flag keeps a
// second init from registering the handler again.
void registerShutdownAtExit() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Everything the sinks, the filters and the writers touch, made now so that it outlives the
    // handler; the core and the loggers are Boost.Log's own statics.
    logging::core::get();
    logging::trivial::logger::get();
    channelLogger();
    channelRegistrationMap();
    channelMapMutex();
    logFileMap();
    installedSinks();
    Log2::utcOffsetStr();
    std::atexit(shutdownAtExit);
  });
}

}  // namespace

// Worked out once, on first use, and then fixed for the process. The sign is split off first so
// that the divisions work on a positive number: -12600 seconds gives '-', 3 hours and 1800 / 60 =
// 30 minutes, so "-0330".
const std::string& Log2::utcOffsetStr() {
  static const std::string text = [] {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    long offset = local.tm_gmtoff;  // seconds east of UTC
    const char sign = offset < 0 ? '-' : '+';
    if (offset < 0) offset = -offset;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%c%02ld%02ld", sign, offset / 3600, (offset % 3600) / 60);
    return std::string(buffer);
  }();
  return text;
}

// Claims the log file, adds the file, stdout and stderr sinks, and sets the core filter. A further
// call adds three more sinks and replaces the filter, so the latest defaultLevel applies.
void Log2::init(const std::string& directory, const std::string& name, severity_level defaultLevel) {
  // The path is converted from wide text below; done before main already, this also links it in.
  use_utf8_path_conversion();
  registerShutdownAtExit();
  auto core = logging::core::get();
  // Supplies the TimeStamp and ThreadID attributes that formatLine reads.
  logging::add_common_attributes();

  const std::string base = name + startTimeText(std::time(nullptr)) + utcOffsetStr();
  const auto path = claimLogFile(directory, base);
  logFileMap()[name] = path;

  // The file already exists, created empty by claimLogFile. This sink has no filter of its own, so
  // it takes whatever the core filter lets through.
  auto file = boost::make_shared<std::ofstream>(path.native(), std::ios::out | std::ios::app);
  auto fileSink = makeSink(file);
  core->add_sink(fileSink);

  // The null deleter keeps the sink from deleting std::cout, which it does not own; std::cerr is
  // treated the same way below.
  auto out = makeSink(boost::shared_ptr<std::ostream>(&std::cout, boost::null_deleter()));
  // This filter and the one for stderr split at warning, so a record reaches exactly one of the
  // two console streams.
  out->set_filter([](const logging::attribute_value_set& attributes) {
    auto severity = logging::extract<boost_level>("Severity", attributes);
    return severity && severity.get() < boost_level::warning;
  });
  core->add_sink(out);

  auto err = makeSink(boost::shared_ptr<std::ostream>(&std::cerr, boost::null_deleter()));
  err->set_filter([](const logging::attribute_value_set& attributes) {
    auto severity = logging::extract<boost_level>("Severity", attributes);
    return severity && severity.get() >= boost_level::warning;
  });
  core->add_sink(err);

  installedSinks().insert(installedSinks().end(), {fileSink, out, err});
  core->set_filter([defaultLevel](const logging::attribute_value_set& attributes) {
    return sinkFilter(attributes, defaultLevel);
  });
}

// Takes effect for records opened from now on; a second call for the same channel replaces its
// level.
void Log2::setChannelFilterLevel(const std::string& channel, severity_level level) {
  boost::unique_lock<boost::shared_mutex> lock(channelMapMutex());
  channelRegistrationMap()[channel] = level;
}

// The order matters: logging is turned off so that no new records start, each sink leaves the core
// before its thread is stopped, and the last flush writes what is still queued. A second call
// finds no sinks, so an explicit shutdown and the exit handler can both run.
void Log2::shutdown() {
  auto core = logging::core::get();
  core->set_logging_enabled(false);
  core->flush();
  for (auto& sink : installedSinks()) {
    core->remove_sink(sink);
    sink->stop();
    sink->flush();
  }
  installedSinks().clear();
}

// An unknown name gives an empty path, and operator[] leaves an entry for it in the map.
boost::filesystem::path Log2::logFile(const std::string& name) { return logFileMap()[name]; }

void Log2::write(const boost::format& message) { write(log::info, message); }

// The format is rendered before the level is looked at, so its cost is paid for a refused record
// too.
void Log2::write(severity_level level, const boost::format& message) { write_impl(level, message.str()); }

void Log2::write(severity_level level, const std::string& channel, const boost::format& message) {
  write_impl(level, channel, message.str());
}

// Without a channel the record goes through Boost's trivial logger and carries no channel
// attribute, so sinkFilter applies the default level. A refused record comes back as an empty
// Record, whose push does nothing.
log::Record Log2::openRecord(severity_level level, const std::string* channel) {
  if (channel) {
    auto& logger = channelLogger();
    auto record = logger.open_record((logging::keywords::severity = log::toBoost(level), logging::keywords::channel = *channel));
    if (!record) return {};
    return log::Record(std::make_unique<log::Record::Impl>(
        std::move(record), [](logging::record&& r) { channelLogger().push_record(std::move(r)); }));
  }
  auto& logger = logging::trivial::logger::get();
  auto record = logger.open_record(logging::keywords::severity = log::toBoost(level));
  if (!record) return {};
  return log::Record(std::make_unique<log::Record::Impl>(
      std::move(record), [](logging::record&& r) { logging::trivial::logger::get().push_record(std::move(r)); }));
}

namespace log {

Record::Record() noexcept = default;
Record::Record(std::unique_ptr<Impl> impl) noexcept : impl_(std::move(impl)) {}
Record::Record(Record&&) noexcept = default;
Record& Record::operator=(Record&&) noexcept = default;
// Defaulted here, where Impl is complete, because unique_ptr needs that to delete it. A record
// that was never pushed is dropped.
Record::~Record() = default;

// Needs an open record: an empty or already pushed one has no stream.
std::ostream& Record::stream() { return impl_->stream.stream(); }

// The flush moves buffered text into the record's message, and the stream is detached before the
// record is moved away from under it.
void Record::push() {
  if (!impl_) return;
  impl_->stream.flush();
  impl_->stream.detach_from_record();
  // Taking impl_ first leaves this Record empty, so a second push returns early, while the local
  // keeps the pusher alive during its own call.
  auto impl = std::move(impl_);
  impl->push(std::move(impl->record));
}

}  // namespace log
}  // namespace velmora
