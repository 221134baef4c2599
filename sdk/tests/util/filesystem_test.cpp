// File-name rules and unique paths in temporary folders, path reservation across threads, and the
// whole-file helpers.
#include "velmora/util/Filesystem.h"

#include "log_capture.h"
#include "velmora/core/errors.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <latch>
#include <regex>
#include <set>
#include <thread>

namespace fs = boost::filesystem;
using velmora::utils::Filesystem;

namespace {

// Gives each test its own randomly named folder, so tests running side by side cannot take each
// other's names. A reservation belongs to the process and not to the disk, so deleting the folder
// would not end it; TearDown has to release each one.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / fs::unique_path("velmora-fs-%%%%-%%%%");
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // The list can hold a path twice, or one the test has already released (see the concurrent
    // test), so releasing must accept a path that is no longer reserved.
    for (const auto& p : reserved_) Filesystem::releaseUniqueFilePath(p);
    fs::remove_all(dir_);
  }
  // Opening the stream creates the file even when the content is empty, and the temporary closes
  // it at the end of the statement.
  void touch(const fs::path& p, const std::string& content = {}) { std::ofstream(p.string()) << content; }
  // Reserved paths are given back after the test.
  fs::path unique(const fs::path& dir, const std::string& name, const std::string& ext) {
    auto p = Filesystem::generateUniqueFilePath(dir, name, ext);
    // An empty result means no name was found, so there is nothing to give back.
    if (!p.empty()) reserved_.push_back(p);
    return p;
  }

  fs::path dir_;
  std::vector<fs::path> reserved_;
};

std::string repeat(const std::string& unit, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += unit;
  return text;
}

// The shape of the replacement name used when nothing of the requested one is left.
const std::string kRandom = "[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}";

using UniquePaths = TempDir;

TEST_F(UniquePaths, NamesToGeneratedPaths) {
  struct Case {
    const char* what;
    std::vector<std::string> existing;
    std::string name, ext;
    std::string expected;  // a regular expression over the file name; empty: empty result
  };
  const std::string x300 = repeat("x", 300);
  // A file name may take 255 bytes, with the "~" mark, index and extension included. So 300 x's
  // are cut to 250 + 1 + 4 = 255, and with " (1)" to 246 + 1 + 4 + 4 = 255. In the 3-byte case 83
  // whole characters make 249 bytes, and the name ends at 254.
  const Case cases[] = {
      {"free name", {}, "photo", "jpg", "photo\\.jpg"},
      {"next index", {"photo.jpg", "photo (1).jpg"}, "photo", "jpg", "photo \\(2\\)\\.jpg"},
      {"extension with dot", {}, "photo", ".png", "photo\\.png"},
      {"no extension", {"photo"}, "photo", "", "photo \\(1\\)"},
      {"colon and question mark removed", {}, "a:b?", "jpg", "ab\\.jpg"},
      {"runs of separators become a blank", {}, " * x<>|y * ", "jpg", "x y\\.jpg"},
      {"filtered to nothing", {}, "*", "jpg", kRandom + "\\.jpg"},
      {"empty name", {}, "", "jpg", kRandom + "\\.jpg"},
      {"long ASCII name", {}, x300, ".jpg", repeat("x", 250) + "~\\.jpg"},
      // 3-byte characters: the cut at byte 250 falls inside one, so 249 bytes stay.
      {"long UTF-8 name", {}, repeat("\xE2\x82\xAC", 100), "jpg", repeat("\xE2\x82\xAC", 83) + "~\\.jpg"},
      {"index and extension kept whole", {repeat("x", 250) + "~.jpg"}, x300, "jpg",
       repeat("x", 246) + "~ \\(1\\)\\.jpg"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A folder per row keeps names taken or reserved by one row from raising the index in another.
    const auto dir = dir_ / std::to_string(n++);
    fs::create_directories(dir);
    for (const auto& name : c.existing) touch(dir / name);
    const auto result = unique(dir, c.name, c.ext);
    ASSERT_FALSE(result.empty()) << c.what;
    EXPECT_EQ(result.parent_path(), dir) << c.what;
    EXPECT_TRUE(std::regex_match(result.filename().string(), std::regex(c.expected)))
        << c.what << ": " << result.filename().string();
    EXPECT_LE(result.filename().string().size(), 255u) << c.what;
    // The path is only reserved; creating the file is left to the caller.
    EXPECT_FALSE(fs::exists(result)) << c.what;
  }
}

// Any directory entry takes its name, whatever it is or points to.
TEST_F(UniquePaths, EveryKindOfEntryTakesTheName) {
  enum Kind { File, Folder, DanglingLink, LinkToFile, LinkToFolder, LinkLoop };
  const struct {
    const char* what;
    Kind kind;
  } cases[] = {
      {"file", File},
      {"folder", Folder},
      {"dangling link", DanglingLink},
      {"link to a file", LinkToFile},
      {"link to a folder", LinkToFolder},
      {"link to itself", LinkLoop},
  };
  int n = 0;
  for (const auto& c : cases) {
    const auto dir = dir_ / std::to_string(n++);
    fs::create_directories(dir);
    const auto taken = dir / "photo.jpg";
    switch (c.kind) {
      case File: touch(taken); break;
      case Folder: fs::create_directory(taken); break;
      // A check that follows links would report this name as free, since the target does not
      // exist. The entry itself has to be looked at.
      case DanglingLink: fs::create_symlink(dir / "missing.jpg", taken); break;
      case LinkToFile: touch(dir / "other.jpg"); fs::create_symlink(dir / "other.jpg", taken); break;
      case LinkToFolder: fs::create_symlink(dir, taken); break;
      // Following this link ends in an error instead of an answer, and the name must still count
      // as taken.
      case LinkLoop: fs::create_symlink(taken, taken); break;
    }
    EXPECT_EQ(unique(dir, "photo", "jpg"), dir / "photo (1).jpg") << c.what;
    // An indexed name held by a dangling link is skipped as well.
    fs::create_symlink(dir / "gone", dir / "photo (2).jpg");
    // Index 1 is passed over because the call above reserved it, though no such file exists; index
    // 2 because of the link. The next free one is 3.
    EXPECT_EQ(unique(dir, "photo", "jpg"), dir / "photo (3).jpg") << c.what;
    EXPECT_TRUE(fs::is_symlink(dir / "photo (2).jpg")) << c.what;
  }
}

TEST_F(UniquePaths, EmptyWhenNothingFits) {
  // All 10000 indexes taken.
  touch(dir_ / "photo.jpg");
  // With the plain name this makes 10001 files, one for each name the search may try.
  for (int i = 1; i <= 10000; ++i) touch(dir_ / ("photo (" + std::to_string(i) + ").jpg"));
  EXPECT_TRUE(unique(dir_, "photo", "jpg").empty());
  // Freeing only the last index shows that 10000 itself is still tried.
  fs::remove(dir_ / "photo (10000).jpg");
  EXPECT_EQ(unique(dir_, "photo", "jpg"), dir_ / "photo (10000).jpg");

  // A folder so deep that not even one byte of the name fits.
  const auto deep = dir_ / repeat("d", 1100);
  EXPECT_TRUE(unique(deep, "photo", "jpg").empty());
  // The whole path may take 1024 bytes. Here "/" + 1018 + "/" + ".jpg" already uses all 1024,
  // leaving nothing for the name. With 1015 below, 3 bytes are left: two letters and the "~".
  EXPECT_TRUE(Filesystem::cropFileNameToOsLimits(fs::path("/" + repeat("d", 1018)) / "photo", ".jpg").empty());
  const auto justFits = Filesystem::cropFileNameToOsLimits(fs::path("/" + repeat("d", 1015)) / "photo", ".jpg");
  EXPECT_EQ(justFits.filename().string(), "ph~.jpg");
  EXPECT_EQ(justFits.string().size(), 1024u);
}

TEST_F(UniquePaths, ConcurrentCallersGetDistinctPathsAndReleasedOnesComeBack) {
  constexpr int threads = 8, perThread = 25;
  // The latch holds the threads until all eight have started, so that their calls really overlap.
  std::latch start(threads);
  std::vector<std::vector<fs::path>> results(threads);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    // Each worker appends only to its own list, and the outer vector is sized beforehand, so the
    // results need no lock. The index t is copied because the loop goes on changing it.
    workers.emplace_back([&, t] {
      start.arrive_and_wait();
      for (int i = 0; i < perThread; ++i) results[t].push_back(Filesystem::generateUniqueFilePath(dir_, "photo", "jpg"));
    });
  }
  for (auto& w : workers) w.join();
  std::set<fs::path> distinct;
  for (const auto& list : results) {
    for (const auto& p : list) {
      ASSERT_FALSE(p.empty());
      distinct.insert(p);
      // The workers bypass unique(), whose push_back to the shared list would be a data race, so
      // their paths are recorded here after the join.
      reserved_.push_back(p);
    }
  }
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(threads * perThread));

  // photo.jpg .. photo (199).jpg are taken; give back photo (7).jpg: it is the next one handed out.
  Filesystem::releaseUniqueFilePath(dir_ / "photo (7).jpg");
  EXPECT_EQ(unique(dir_, "photo", "jpg"), dir_ / "photo (7).jpg");
  // Index 7 has just been reserved again, so the search runs past 199.
  EXPECT_EQ(unique(dir_, "photo", "jpg"), dir_ / "photo (200).jpg");
  // A released path that now exists on disk stays taken.
  Filesystem::releaseUniqueFilePath(dir_ / "photo.jpg");
  touch(dir_ / "photo.jpg");
  // The plain name is blocked by the file now, and indexes 1 to 200 are all reserved.
  EXPECT_EQ(unique(dir_, "photo", "jpg"), dir_ / "photo (201).jpg");
}

TEST(NameRules, FilterTrimAndCrop) {
  // Colons and question marks vanish, while a run of other forbidden characters becomes one blank
  // and blanks at the ends are dropped. A name of nothing but colons and question marks comes back
  // unchanged, but "*" gives an empty string.
  const std::pair<std::string, std::string> filtered[] = {
      {"a:b?c", "abc"}, {"x<>|y", "x y"}, {" * name * ", "name"}, {"*", ""}, {":?:", ":?:"}, {"a\tb\\c\nd", "a b c d"}};
  for (const auto& [in, out] : filtered) EXPECT_EQ(Filesystem::filterInvalidSymbols(in), out) << in;

  // Repeated indexes at the end all go, with or without a blank before them. One in the middle
  // stays, and so does one that is the whole name.
  const std::pair<std::string, std::string> trimmed[] = {
      {"report (12)", "report"}, {"photo (1) (2)", "photo"}, {"a (1) b", "a (1) b"}, {" (3)", "(3)"}, {"x(7)", "x"}};
  for (const auto& [in, out] : trimmed) EXPECT_EQ(Filesystem::trimFileNameIndex(in), out) << in;

  struct Utf8 {
    std::string name;
    int count;
    std::string expected;
  };
  // The count is the number of bytes to save, and the "~" uses one, so count + 1 bytes are cut:
  // "abcdef" with 2 loses 3 and gains the mark. In the last row the cut leaves half of a 2-byte
  // character, which is dropped too. Zero or less changes nothing.
  const Utf8 utf8[] = {{"abcdef", 2, "abc~"}, {"ab", 5, "~"}, {"abcdef", 0, "abcdef"}, {"abcdef", -1, "abcdef"},
                       {"a\xC3\xA9\xC3\xA9", 1, "a\xC3\xA9~"}, {"a\xC3\xA9\xC3\xA9", 2, "a~"}};
  for (const auto& c : utf8) EXPECT_EQ(Filesystem::cropBaseNameUtf8(c.name, c.count), c.expected) << c.name;

  struct Utf16 {
    std::wstring name;
    int count;
    std::wstring expected;
  };
  // A surrogate pair built unit by unit, because a literal would hold a single unit where wchar_t
  // has 32 bits.
  const std::wstring pair = {wchar_t(0xD83D), wchar_t(0xDE00)};
  // The count works as in the UTF-8 table, but a name that would lose its whole first character is
  // returned uncut instead of as a bare "~".
  const Utf16 utf16[] = {
      {L"abcdef", 2, L"abc~"},
      {L"abc", 2, L"abc"},                       // nothing would stay of the first character
      {pair + L"abc", 3, pair + L"abc"},         // the first character is a pair
      {pair + L"abcd", 3, pair + L"~"},          //
      {L"a" + pair + L"bc", 2, L"a~"},           // the cut would end on the high surrogate
      {L"abc", 0, L"abc"},
      {L"", 3, L""},
  };
  for (const auto& c : utf16) EXPECT_EQ(Filesystem::cropBaseNameUtf16(c.name, c.count), c.expected);

  EXPECT_EQ(Filesystem::fixExt<wchar_t>(L"jpg"), L".jpg");
  EXPECT_EQ(Filesystem::fixExt<wchar_t>(L".jpg"), L".jpg");
  // An empty extension gets no dot, so no name ends in a lone one.
  EXPECT_EQ(Filesystem::fixExt<wchar_t>(L""), L"");
}

using FileHelpers = TempDir;

TEST_F(FileHelpers, PartPathsAndPathExcess) {
  const auto part = Filesystem::generatePartFilePath(dir_ / "download.zip");
  EXPECT_EQ(part.parent_path(), dir_);
  EXPECT_TRUE(std::regex_match(part.filename().string(), std::regex(kRandom + "\\.part")));

  velmora::test::LogCapture log;
  // When the path beside the target would be too long, the part file goes to the system's
  // temporary folder, without a warning.
  EXPECT_TRUE(Filesystem::generatePartFilePath(fs::path("/" + repeat("d", 1100)) / "x").parent_path() ==
              fs::temp_directory_path());

  // The longest name stands in the middle, so taking just the first or last would give the wrong
  // excess.
  const std::vector<std::wstring> names = {L"a", std::wstring(1030, L'z'), L"b"};
  const int length = static_cast<int>((dir_ / std::string(1030, 'z')).string().size());
  EXPECT_EQ(Filesystem::countExtraSymbols(dir_, names), length - 1024);
  EXPECT_EQ(Filesystem::countExtraSymbols(dir_, std::vector<std::wstring>{L"a"}), 0);
  EXPECT_EQ(Filesystem::countExtraSymbols(dir_, std::vector<std::wstring>{}), 0);
  EXPECT_TRUE(log.warnings().empty());
}

TEST_F(FileHelpers, CreateOpenReadWrite) {
  velmora::test::LogCapture log;
  // zv_fopen creates the missing folders; data larger than one read block comes back whole.
  const auto file = dir_ / "a" / "b" / "data.bin";
  std::vector<unsigned char> data(40000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7);
  {
    // The handle goes out of scope before the file is read back, so that buffered bytes have
    // reached it.
    auto out = velmora::zv_fopen(file.string(), "wb");
    ASSERT_TRUE(out);
    EXPECT_TRUE(velmora::writeFile(data, out.get()));
  }
  auto in = velmora::zv_fopen(file.wstring(), L"rb");
  ASSERT_TRUE(in);
  EXPECT_EQ(velmora::readWholeFile(in.get()), data);
  EXPECT_TRUE(velmora::readWholeFile(nullptr).empty());
  EXPECT_FALSE(velmora::writeFile(data, nullptr));
  EXPECT_THROW(velmora::writeFile({}, in.get()), std::out_of_range);

  // A read error ends the read with an exception, never a partial result.
  std::unique_ptr<FILE, int (*)(FILE*)> folder(std::fopen(dir_.string().c_str(), "r"), &std::fclose);
  ASSERT_TRUE(folder);
  EXPECT_THROW(velmora::readWholeFile(folder.get()), velmora::errors::error);

  int error = 0;
  EXPECT_FALSE(velmora::zv_fopen(dir_.string(), "wb", &error));
  EXPECT_EQ(error, EISDIR);
  error = 0;
  // The parent is a regular file, so the missing folders cannot be created.
  EXPECT_FALSE(velmora::zv_fopen((file / "below").string(), "wb", &error));
  EXPECT_EQ(error, ENOTDIR);

  // Folders: existing folder fine, existing regular file refused without a warning.
  EXPECT_TRUE(Filesystem::createDir(dir_));
  EXPECT_TRUE(Filesystem::createDir(dir_ / "c" / "d"));
  EXPECT_TRUE(Filesystem::isDir(dir_ / "c" / "d"));
  EXPECT_FALSE(Filesystem::createDir(file));
  // The capture began at the top, so this covers the failed opens above as well.
  EXPECT_TRUE(log.warnings().empty());

  // Files: an existing one is emptied; an overlong path is refused with ENAMETOOLONG and a warning.
  EXPECT_TRUE(Filesystem::createFile(file));
  EXPECT_EQ(fs::file_size(file), 0u);
  EXPECT_TRUE(Filesystem::exists(file));
  boost::system::error_code code;
  EXPECT_FALSE(Filesystem::createFile(fs::path("/" + repeat("f", 1024)), code));
  EXPECT_EQ(code, boost::system::errc::filename_too_long);
  ASSERT_EQ(log.warnings().size(), 1u);
  EXPECT_EQ(log.warnings()[0].rfind("Cannot create file: /fff", 0), 0u);
  EXPECT_NE(log.warnings()[0].find("Path too long (1025 > 1024)"), std::string::npos);
  EXPECT_FALSE(Filesystem::exists(dir_ / "missing"));
  EXPECT_FALSE(Filesystem::isDir(file));
}

}  // namespace
