// What the SQLite layer's tests share: a scratch folder per test, the sqlite3 command-line tool
// as an independent reader and writer, and a look at the SQLite code an error carries.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/exception/get_error_info.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "velmora/sqlite/Connection.h"
#include "velmora/sqlite/SQLiteAPI.h"

namespace velmora::sqlite::testing {

using Lock = Connection::lock_type;

class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-sqlite-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  std::filesystem::path folder_;
};

// Runs `sqlite3 -batch <database> <sql>` and gives its standard output, or nothing when the
// tool is missing or fails.
inline std::optional<std::string> run_cli(const std::string& database, const std::string& sql) {
  const std::string tool = SQLITE3_CLI;
  if (access(tool.c_str(), X_OK) != 0) return std::nullopt;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    execl(tool.c_str(), tool.c_str(), "-batch", database.c_str(), sql.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, got);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

#define VELMORA_REQUIRE_CLI()                                                   \
  if (access(SQLITE3_CLI, X_OK) != 0) GTEST_SKIP() << "the sqlite3 tool is not installed"

inline std::optional<int> sqlite_code(const std::exception& e) {
  const int* code = boost::get_error_info<errinfo_sqlite_code_>(e);
  return code ? std::optional<int>(*code) : std::nullopt;
}

inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace velmora::sqlite::testing
