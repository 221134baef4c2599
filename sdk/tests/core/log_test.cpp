// Runs the log in a child process and checks the file name, the format of every line, and which
// lines reached the file, standard output and standard error.
#include "velmora/core/Log2.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <locale>
#include <stdexcept>
#include <regex>
#include <sstream>
#include <vector>

namespace fs = boost::filesystem;

namespace {

std::vector<std::string> readLines(const fs::path& path) {
  std::ifstream in(path.string());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string nameFor(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[64];
  std::strftime(text, sizeof text, "app_%Y_%m_%d__%H_%M_%S", &local);
  return text + velmora::Log2::utcOffsetStr();
}

struct Line {
  std::string level, channel, cls, message;
};

// Parses the lines of one output; continuation lines of a message are kept as messages of their own.
std::vector<Line> parse(const std::vector<std::string>& lines) {
  static const std::regex format(
      R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{6} [+-]\d{4} \(0x[0-9a-f]{16}\) \[(trace|debug|info|warning|error|fatal)\] (\[([^\]_]+)\] )?(\[([A-Za-z]+(_0x[0-9a-f]{8,16})?)\] )?(.*)$)");
  std::vector<Line> parsed;
  for (const auto& text : lines) {
    std::smatch m;
    if (std::regex_match(text, m, format)) {
      parsed.push_back({m[1], m[3], m[5], m[7]});
    } else {
      parsed.push_back({"", "", "", text});
    }
  }
  return parsed;
}

std::vector<std::string> messages(const std::vector<Line>& lines) {
  std::vector<std::string> out;
  for (const auto& line : lines) out.push_back(line.message);
  return out;
}

class ProcessLog : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / fs::unique_path("velmora-log-%%%%-%%%%");
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the child; returns its exit status as std::system gives it (0 for a clean exit).
  int runChild(const std::string& tag, const std::string& mode = {}) {
    return runChildIn(dir_, "", tag, mode);
  }

  // The same with the log in the given folder and the locale variables given ("NAME=value ...");
  // the other locale variables are unset.
  int runChildIn(const fs::path& folder, const std::string& variables, const std::string& tag,
                 const std::string& mode = {}) {
    const std::string environment =
        variables.empty() ? "" : "env -u LC_ALL -u LC_CTYPE -u LC_MESSAGES -u LANG -u LANGUAGE " + variables + " ";
    const std::string command = environment + "\"" + LOG_CHILD + "\" \"" + folder.string() + "\" " + mode + " > \"" +
                                (dir_ / ("out" + tag)).string() + "\" 2> \"" + (dir_ / ("err" + tag)).string() + "\"";
    return std::system(command.c_str());
  }

  fs::path dir_;
};

TEST_F(ProcessLog, FileStdoutAndStderrGetTheRightLines) {
  // Files for this second and the next ones already exist: they must be kept, not truncated.
  const std::time_t now = std::time(nullptr);
  for (int i = 0; i < 3; ++i) std::ofstream(((dir_ / nameFor(now + i)).string() + ".log")) << "KEEP\n";

  ASSERT_EQ(runChild("1"), 0);
  const auto out = readLines(dir_ / "out1");
  ASSERT_GE(out.size(), 2u);
  const std::string fileLine = out[out.size() - 2], unknownLine = out.back();
  ASSERT_EQ(fileLine.rfind("LOGFILE=", 0), 0u);
  EXPECT_EQ(unknownLine, "UNKNOWN=");
  const fs::path file = fileLine.substr(8);
  EXPECT_EQ(file.parent_path(), dir_);
  EXPECT_TRUE(std::regex_match(file.filename().string(),
                               std::regex(R"(app_\d{4}_\d{2}_\d{2}__\d{2}_\d{2}_\d{2}[+-]\d{4}_1\.log)")))
      << file;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(readLines((dir_ / nameFor(now + i)).string() + ".log"), std::vector<std::string>{"KEEP"});

  const auto fileLines = parse(readLines(file));
  const std::vector<std::string> expectedFile = {
      "verbose-debug", "object-info-2", "verbose-info", "plain-info",
      "object-warning-3", "verbose-warning", "plain-warning",
      "object-error-4", "verbose-error", "quiet-error", "plain-error",
      "object-fatal-5", "verbose-fatal", "quiet-fatal", "plain-fatal",
      "from another thread", "channel-only", "class-without-tag", "default-info",
      "crlf-first", "crlf-second", "ends-with-newline"};
  auto fileMessages = messages(fileLines);
  // The last record is the fallback text of a bad pattern: a diagnostic of three lines.
  ASSERT_EQ(fileMessages.size(), expectedFile.size() + 3) << ::testing::PrintToString(fileMessages);
  const std::string fallback = fileMessages[expectedFile.size()];
  EXPECT_EQ(fileMessages.back().rfind("std::exception::what: ", 0), 0u);
  fileMessages.resize(expectedFile.size());
  EXPECT_EQ(fileMessages, expectedFile);
  EXPECT_EQ(fallback.rfind("Can't apply format: pattern: 'bad %1% %2%', error: ", 0), 0u) << fallback;

  for (const auto& line : fileLines) {
    const auto& m = line.message;
    if (m == "crlf-second") {
      EXPECT_EQ(line.level, "") << "continuation lines carry no prefix";
      continue;
    }
    if (line.level.empty()) continue;  // the tail of the fallback's diagnostic text
    if (m.rfind("object-", 0) == 0 || m == "from another thread") {
      EXPECT_EQ(line.channel, "async") << m;
      EXPECT_TRUE(std::regex_match(line.cls, std::regex("AsyncContext_0x[0-9a-f]{8,}"))) << line.cls;
    } else if (m == "channel-only") {
      EXPECT_EQ(line.channel, "net");
      EXPECT_EQ(line.cls, "");
    } else if (m == "class-without-tag") {
      EXPECT_EQ(line.channel, "db");
      EXPECT_EQ(line.cls, "Connection");
    } else if (m.rfind("plain-", 0) == 0 || m == "default-info") {
      EXPECT_EQ(line.channel, "") << m;
      EXPECT_EQ(line.cls, "") << m;
    }
    if (m.rfind("object-", 0) == 0) {
      EXPECT_EQ(line.level, m.substr(7, m.rfind('-') - 7));
    }
  }

  // Standard output: everything below warning; standard error: warning and above.
  auto stdoutMessages = messages(parse(out));
  stdoutMessages.resize(stdoutMessages.size() - 2);
  EXPECT_EQ(stdoutMessages,
            (std::vector<std::string>{"verbose-debug", "object-info-2", "verbose-info", "plain-info",
                                      "from another thread", "channel-only", "class-without-tag", "default-info",
                                      "crlf-first", "crlf-second", "ends-with-newline"}));
  auto stderrMessages = messages(parse(readLines(dir_ / "err1")));
  ASSERT_GE(stderrMessages.size(), 12u);
  stderrMessages.resize(11);
  EXPECT_EQ(stderrMessages,
            (std::vector<std::string>{"object-warning-3", "verbose-warning", "plain-warning", "object-error-4",
                                      "verbose-error", "quiet-error", "plain-error", "object-fatal-5",
                                      "verbose-fatal", "quiet-fatal", "plain-fatal"}));
  for (const auto& text : {readLines(file), out, readLines(dir_ / "err1")})
    for (const auto& line : text) EXPECT_EQ(line.find("after-shutdown"), std::string::npos);
}

TEST_F(ProcessLog, EveryStartWritesItsOwnFile) {
  ASSERT_EQ(runChild("a"), 0);
  ASSERT_EQ(runChild("b"), 0);
  const auto a = readLines(dir_ / "outa"), b = readLines(dir_ / "outb");
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  const auto fileA = a[a.size() - 2], fileB = b[b.size() - 2];
  EXPECT_NE(fileA, fileB);
  EXPECT_EQ(readLines(fileA.substr(8)).size(), readLines(fileB.substr(8)).size());
}

// A program that sets the log up and never shuts it down exits cleanly, with every record written.
TEST_F(ProcessLog, ExitWithoutShutdownIsClean) {
  for (int run = 0; run < 5; ++run) {
    const std::string tag = "exit" + std::to_string(run);
    ASSERT_EQ(runChild(tag, "exit-without-shutdown"), 0) << "run " << run << ": "
                                                        << ::testing::PrintToString(readLines(dir_ / ("err" + tag)));
    std::string file;
    for (const auto& line : readLines(dir_ / ("out" + tag)))
      if (line.rfind("LOGFILE=", 0) == 0) file = line.substr(8);
    ASSERT_FALSE(file.empty());
    const auto fileMessages = messages(parse(readLines(file)));
    std::size_t lines = 0, plain = 0;
    for (const auto& m : fileMessages) {
      lines += m.rfind("line-", 0) == 0;
      plain += m.rfind("plain-", 0) == 0;
    }
    EXPECT_EQ(lines, 1000u) << "run " << run;
    EXPECT_EQ(plain, 1000u) << "run " << run;
  }
}

// A record reaches a stream as one whole line: a line the program prints itself at the same time
// lands before or after it, never inside it.
TEST_F(ProcessLog, RecordsAndTheProgramsOwnLinesShareAStreamLineByLine) {
  ASSERT_EQ(runChild("shared", "shared-streams"), 0);
  for (const char* stream : {"outshared", "errshared"}) {
    SCOPED_TRACE(stream);
    std::size_t records = 0, probes = 0;
    std::vector<std::string> torn;
    for (const auto& line : parse(readLines(dir_ / stream))) {
      if (line.level.empty() && line.message.rfind("probe-", 0) == 0 &&
          line.message.find_first_not_of("0123456789", 6) == std::string::npos)
        ++probes;
      else if (!line.level.empty() && line.message.rfind("record-", 0) == 0 &&
               line.message.find_first_not_of("0123456789", 7) == std::string::npos)
        ++records;
      else if (torn.size() < 5)
        torn.push_back(line.message);
    }
    EXPECT_EQ(probes, 20000u);
    EXPECT_EQ(records, 20000u);
    EXPECT_TRUE(torn.empty()) << ::testing::PrintToString(torn);
  }
}

bool localeExists(const char* name) {
  try {
    std::locale{name};
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

// The log starts whatever the locale variables name, also a locale the system has not generated,
// and its file lands in a folder whose name is not ASCII: the folder's UTF-8 name is converted as
// UTF-8 under every locale.
TEST_F(ProcessLog, StartsUnderAnyLocaleInAFolderWithANonAsciiName) {
  ASSERT_FALSE(localeExists("xx_YY.UTF-8"));
  ASSERT_FALSE(localeExists("de_DE.UTF-8")) << "the rows need a locale the system has not generated";
  const fs::path folder = dir_ / "Protokolle \xC3\xA4\xC3\xB6\xC3\xBC \xE2\x9C\x93 \xF0\x9F\x93\x81";  // "äöü ✓ 📁"
  fs::create_directories(folder);

  struct Row {
    const char* name;
    const char* variables;
  };
  const Row rows[] = {
      {"LANG names a locale that does not exist", "LANG=xx_YY.UTF-8"},
      {"LANG names a real locale that is not generated", "LANG=de_DE.UTF-8"},
      {"LC_ALL names one", "LANG=C.UTF-8 LC_ALL=xx_YY.UTF-8"},
      {"LC_CTYPE names one", "LANG=C.UTF-8 LC_CTYPE=de_DE.UTF-8"},
      {"LC_MESSAGES names one", "LANG=C.UTF-8 LC_MESSAGES=de_DE.UTF-8"},
      {"the classic locale", "LANG=C"},
      {"C.UTF-8", "LANG=C.UTF-8"},
  };
  int index = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string tag = "locale" + std::to_string(index++);
    const int status = runChildIn(folder, row.variables, tag);
    EXPECT_EQ(status, 0) << ::testing::PrintToString(readLines(dir_ / ("err" + tag)));
    const auto out = readLines(dir_ / ("out" + tag));
    if (status != 0 || out.size() < 2) continue;
    const std::string fileLine = out[out.size() - 2];
    EXPECT_EQ(fileLine.rfind("LOGFILE=", 0), 0u) << fileLine;
    const fs::path file = fileLine.substr(8);
    EXPECT_EQ(file.parent_path(), folder);
    const auto fileMessages = messages(parse(readLines(file)));
    EXPECT_EQ(fileMessages.empty() ? "" : fileMessages.front(), "verbose-debug");
  }
}

TEST(ProcessLogOffset, OffsetTextHasSignHoursAndMinutes) {
  EXPECT_TRUE(std::regex_match(velmora::Log2::utcOffsetStr(), std::regex(R"([+-]\d{4})")));
}

}  // namespace
