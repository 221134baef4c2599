// The plain log file: folders created, existing content kept, failures silent.
#include "velmora/util/Log.h"

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <fstream>

namespace fs = boost::filesystem;

TEST(PlainLog, OpensForAppendingAndNeverThrows) {
  const auto dir = fs::temp_directory_path() / fs::unique_path("velmora-plainlog-%%%%-%%%%");
  const auto first = dir / "logs" / "sdk.log";
  {
    auto log = boost::make_shared<velmora::Log>(first.wstring());
    EXPECT_TRUE(fs::exists(first));
  }
  std::ofstream(first.string()) << "kept\n";
  const auto second = dir / "other.log";
  {
    velmora::Log log(first.wstring());
    log.setLogPath(second.wstring());
    EXPECT_TRUE(fs::exists(second));
    EXPECT_NO_THROW(log.setLogPath(dir.wstring()));  // a folder cannot be opened: no file, no error
    EXPECT_NO_THROW(velmora::Log(std::wstring()));
  }
  std::ifstream in(first.string());
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "kept");
  fs::remove_all(dir);
}
