// The public suffix rules that bound a cookie's Domain attribute.
#include "public_suffix.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using velmora::http::detail::public_suffix_list;

const char* const rules =
    "// a comment line\n"
    "com\n"
    "\n"
    "co.uk\r\n"
    "  *.ck   // a wildcard\n"
    "!www.ck\n"
    "a\xc3\xa9roport.ci\n"        // "aéroport.ci"
    "\xe5\x85\xac\xe5\x8f\xb8.cn\n";  // "公司.cn"

struct row {
  const char* domain;
  bool public_suffix;
};

const row rows[] = {
    {"com", true},
    {"shop.com", false},
    {"co.uk", true},
    {"shop.co.uk", false},
    {"uk", true},        // every single label is
    {"anything", true},
    {"x.ck", true},      // under the wildcard
    {"y.x.ck", false},
    {"www.ck", false},   // the wildcard's exception
    {"a.www.ck", false},
    {"ck", true},
    {"xn--aroport-bya.ci", true},  // Unicode rules also match the ASCII form
    {"a\xc3\xa9roport.ci", true},
    {"xn--55qx5d.cn", true},
    {"shop.xn--55qx5d.cn", false},
    {"", true},
};

TEST(PublicSuffix, RulesFromText) {
  const public_suffix_list list = public_suffix_list::from_text(rules);
  for (const row& r : rows) EXPECT_EQ(r.public_suffix, list.is_public_suffix(r.domain)) << r.domain;
}

TEST(PublicSuffix, RulesFromAFile) {
  const auto path = std::filesystem::temp_directory_path() / ("velmora-psl-" + std::to_string(::getpid()) + ".dat");
  {
    std::ofstream out(path, std::ios::binary);
    out << rules;
  }
  const public_suffix_list list = public_suffix_list::from_file(path.string());
  std::filesystem::remove(path);
  for (const row& r : rows) EXPECT_EQ(r.public_suffix, list.is_public_suffix(r.domain)) << r.domain;
}

TEST(PublicSuffix, WithoutAListOnlySingleLabelsArePublic) {
  const public_suffix_list list = public_suffix_list::from_file("/nonexistent/public_suffix_list.dat");
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(list.is_public_suffix("com"));
  EXPECT_FALSE(list.is_public_suffix("co.uk"));
  EXPECT_FALSE(list.is_public_suffix("x.ck"));
}

TEST(PublicSuffix, SystemListIsRead) {
  const public_suffix_list& list = public_suffix_list::system();
  ASSERT_FALSE(list.empty()) << "the public suffix list of the publicsuffix package is missing";
  EXPECT_TRUE(list.is_public_suffix("co.uk"));
  EXPECT_TRUE(list.is_public_suffix("xn--55qx5d.cn"));
  EXPECT_FALSE(list.is_public_suffix("example.co.uk"));
  EXPECT_FALSE(list.is_public_suffix("www.ck"));
}

}  // namespace
