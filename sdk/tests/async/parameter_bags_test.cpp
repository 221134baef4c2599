// The two parameter bags: KeyValueMap's lookups, copies and truth test; media_settings' chaining,
// typed accessors and text form.
#include "velmora/async/KeyValueMap.h"
#include "velmora/async/media_settings.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

namespace {

using velmora::KeyValueMap;
using velmora::media_settings;

TEST(KeyValueMap, ParamIsTrue) {
  // The table fixes the rule: the word "true" whatever its case, or text that as a whole reads as
  // a nonzero integer, counts as true. " 1" fails on its leading blank, "1.5" on the part after
  // the 1, and 99999999999 lies beyond 2147483647, the top of a 32-bit int, so it reads as false
  // and does not throw.
  const std::pair<const char*, bool> cases[] = {
      {"true", true},   {"TRUE", true},  {"tRuE", true},  {"1", true},      {"-3", true},   {"+7", true},
      {"false", false}, {"0", false},    {"-0", false},   {"yes", false},   {"", false},    {" 1", false},
      {"1.5", false},   {"99999999999", false},           {"on", false},
  };
  for (const auto& [value, expected] : cases) {
    KeyValueMap map;
    map.set("flag", value);
    EXPECT_EQ(map.paramIsTrue("flag"), expected) << '"' << value << '"';
  }
  EXPECT_FALSE(KeyValueMap().paramIsTrue("absent"));
}

TEST(KeyValueMap, LookupsDoNotInsertAndSetReplaces) {
  KeyValueMap map;
  EXPECT_EQ(map.get("absent"), "");
  EXPECT_EQ(map.getValueOr("absent", "fallback"), "fallback");
  EXPECT_FALSE(map.getOptional("absent"));
  // Three lookups of a missing key must leave the map empty; an operator[] like that of std::map
  // would have added an entry.
  EXPECT_TRUE(map.empty());

  // Four calls leave three entries: the second "b" replaces the first, while "B" is a key of its
  // own because case counts.
  map.set("b", "1").set("a", "2").set("b", "3").set("B", "4");
  EXPECT_EQ(map.get("b"), "3");
  EXPECT_EQ(*map.getOptional("a"), "2");
  std::vector<std::string> keys;
  for (auto it = map.begin(); it != map.end(); it++) keys.push_back(it->first);
  EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "b"}));  // byte order, one entry per key
  auto it = map.begin();
  EXPECT_EQ((*it++).first, "B");
  EXPECT_EQ(it->first, "a");

  map.erase("B");
  EXPECT_FALSE(map.exist("B"));
  const KeyValueMap& constant = map;
  EXPECT_EQ(constant.begin()->first, "a");
}

TEST(KeyValueMap, CopiesAreIndependentAndApplyFromMerges) {
  KeyValueMap original;
  original.set("own", "kept").set("shared", "old");
  KeyValueMap copy(original);
  // Changed after the copy was made, so storage shared between the two would show up as "changed"
  // in copy.
  original.set("shared", "changed");
  EXPECT_EQ(copy.get("shared"), "old");

  KeyValueMap other;
  other.set("shared", "new").set("extra", "x");
  copy.applyFrom(other);
  EXPECT_EQ(copy.get("own"), "kept");
  EXPECT_EQ(copy.get("shared"), "new");
  EXPECT_EQ(copy.get("extra"), "x");

  KeyValueMap moved(std::move(copy));
  EXPECT_EQ(moved.get("extra"), "x");
  copy = original;  // a moved-from map can be assigned to
  EXPECT_EQ(copy.get("shared"), "changed");
  swap(copy, moved);
  EXPECT_EQ(copy.get("extra"), "x");
}

TEST(MediaSettings, CreateCopyAndTextForm) {
  EXPECT_FALSE(media_settings::create(nullptr)->exist("a"));
  auto bag = media_settings::create()->set_param("b", "x")->set_param("a", "1");
  std::ostringstream text;
  text << *bag;
  // Set as b then a, yet printed a first: the text follows key order, with a semicolon between the
  // pairs.
  EXPECT_EQ(text.str(), R"({"a":"1";"b":"x"})");
  std::ostringstream empty;
  empty << *media_settings::create();
  EXPECT_EQ(empty.str(), "{}");

  auto copied = media_settings::create(bag);
  auto duplicate = bag->duplicate();
  auto cloned = bag->clone();
  // The change comes after the three ways of copying, so a copy that shared its entries with bag
  // would fail below.
  bag->set_param("a", "changed");
  for (const auto& other : {copied, duplicate, cloned}) {
    EXPECT_EQ(other->get_param("a"), "1");
    EXPECT_EQ(other->get_param("b"), "x");
  }
  copied->apply_from(bag)->apply_from(boost::shared_ptr<media_settings>());
  EXPECT_EQ(copied->get_param("a"), "changed");
  EXPECT_FALSE(copied->get_param_optional("none"));
  EXPECT_EQ(std::distance(copied->begin(), copied->end()), 2);
}

TEST(MediaSettings, TypedAccessors) {
  auto bag = media_settings::create();
  bag->set_param("comma", "2,5")->set_param("word", "abc")->set_param("empty", "");
  // A comma is taken as the decimal sign, so "2,5" reads as 2.5.
  EXPECT_DOUBLE_EQ(bag->get_param<double>("comma"), 2.5);
  EXPECT_THROW(bag->get_param<double>("word"), boost::bad_lexical_cast);
  EXPECT_THROW(bag->get_param<int>("absent"), boost::bad_lexical_cast);
  // The fallback serves a missing key and, on the next line, an empty value; plain get_param
  // throws for the missing key.
  EXPECT_EQ(bag->get_param_or<unsigned long long>("absent", 42ull), 42ull);
  EXPECT_EQ(bag->get_param_or<int>("empty", -1), -1);

  bag->set_param<double>("tenth", 0.1)->set_param<int>("count", -12)->set_param<unsigned long long>("big", 18446744073709551615ull);
  // Seventeen significant digits are enough to bring a double back exactly, which the comparison
  // without tolerance on the next line relies on.
  EXPECT_EQ(bag->get_param("tenth"), "0.10000000000000001");
  EXPECT_EQ(bag->get_param<double>("tenth"), 0.1);
  EXPECT_EQ(bag->get_param<int>("count"), -12);
  EXPECT_EQ(bag->get_param_or<unsigned long long>("big", 0), 18446744073709551615ull);
  bag->set_param<double>("nan", std::nan(""));
  EXPECT_TRUE(std::isnan(bag->get_param<double>("nan")));
}

}  // namespace
