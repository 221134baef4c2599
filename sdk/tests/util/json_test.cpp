// JSON: strict parsing with one warning per refused document, accessors that treat null as absent,
// the visitor-driven walk; UUID forms.
#include "velmora/util/json.h"
#include "velmora/util/uuid.h"

#include "log_capture.h"

#include <boost/optional/optional_io.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>

namespace {

using namespace velmora;
using Json = nlohmann::json;
namespace vj = velmora::json;

TEST(Json, StrictParsing) {
  // Refusal is shown by a null result and a warning, not by an exception.
  EXPECT_EQ(vj::tryParse(R"({"a": [1, 2], "b": "x"})")["b"], "x");
  for (const std::string bad : {"", "[1, 2,]", "{\"a\": 1,}", "// note\n{}", "{\"a\": 1 /* c */}", "{'a': 1}"}) {
    // A new capture for each document, so the count of one belongs to this document alone.
    test::LogCapture log;
    EXPECT_TRUE(vj::tryParse(bad).is_null()) << bad;
    ASSERT_EQ(log.warnings().size(), 1u) << bad;
    EXPECT_EQ(log.warnings()[0].rfind("Cannot parse json. Error : ", 0), 0u) << log.warnings()[0];
  }
}

TEST(Json, TolerantAccessors) {
  const Json doc = vj::tryParse(R"({"null": null, "false": false, "zero": 0, "empty": "", "text": "t",
                                      "nested": {"list": [null, 1]}})");
  // exists is true for any value but null, so false, 0 and "" count. Reading as text gives a value
  // only for strings; another type yields none or the default and does not throw.
  struct Case {
    std::string key;
    bool exists;
    boost::optional<std::string> text;
  };
  const Case cases[] = {
      {"null", false, boost::none}, {"false", true, boost::none}, {"zero", true, boost::none},
      {"empty", true, std::string()}, {"text", true, std::string("t")}, {"missing", false, boost::none},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vj::exists(doc, c.key), c.exists) << c.key;
    EXPECT_EQ(vj::tryGetOpt<std::string>(doc, c.key), c.text) << c.key;
    EXPECT_EQ(vj::tryGet(doc, c.key, "default"), c.text.value_or("default")) << c.key;
  }
  // An array is not searched by key, even when the key looks like an index.
  EXPECT_FALSE(vj::exists(Json::array({1}), "0"));
  EXPECT_EQ(vj::tryGet(Json::array({"a"}), "0", "d"), "d");

  EXPECT_TRUE(vj::exists(doc, vj::json_pointer("/nested/list/1")));
  EXPECT_FALSE(vj::exists(doc, vj::json_pointer("/nested/list/0")));  // null
  EXPECT_FALSE(vj::exists(doc, vj::json_pointer("/nested/list/7")));
  // A pointer that leads through a string, or uses a non-number as an array index, means absent
  // and must not throw.
  EXPECT_FALSE(vj::exists(doc, vj::json_pointer("/text/deeper")));
  EXPECT_FALSE(vj::exists(doc, vj::json_pointer("/nested/list/x")));
}

TEST(Json, WalkDescendsWhereTheVisitorSays) {
  const Json doc = vj::tryParse(R"({"a": [1, {"b": 2}], "c": {"d": 3}, "e": 4})");
  std::vector<std::string> seen;
  vj::iterate_recursive(doc, 10, [&](const std::string& key, int depth, const Json& value) {
    seen.push_back(key + "@" + std::to_string(depth) + "=" + value.dump());
    return key != "c";  // skip the subtree of "c"
  });
  // The root is not visited; its members get the starting depth 10 and each level below adds one.
  // Array elements have an empty key. A parent comes before its children, and "d" is missing
  // because the visitor returned false for "c".
  const std::vector<std::string> expected = {
      R"(a@10=[1,{"b":2}])", "@11=1", R"(@11={"b":2})", "b@12=2", R"(c@10={"d":3})", "e@10=4"};
  EXPECT_EQ(seen, expected);

  int calls = 0;
  // The two calls are for the inner array and the 1 inside it.
  vj::iterate_recursive(Json::array({Json::array({1})}), [&](const std::string&, const Json&) { return ++calls > 0; });
  EXPECT_EQ(calls, 2);
  EXPECT_THROW(vj::iterate_recursive(doc, boost::function<bool(const std::string&, const Json&)>()),
               boost::bad_function_call);
  // A plain number has no children, so the visitor must not run; if it did, its exception would
  // fail the test.
  vj::iterate_recursive(Json(5), [](const std::string&, const Json&) -> bool { throw std::logic_error("called"); });
}

// A document nested far deeper than any thread's stack would allow a recursive walk: the walk still
// visits every level, in order, and returns.
TEST(Json, WalkSurvivesDeepNesting) {
  constexpr int levels = 100000;
  const Json doc = vj::tryParse(std::string(levels, '[') + std::string(levels, ']'));
  ASSERT_TRUE(doc.is_array());
  int calls = 0;
  int deepest = 0;
  bool ordered = true;
  vj::iterate_recursive(doc, 0, [&](const std::string& key, int depth, const Json&) {
    // Each array holds at most one element, so the depth has to equal the number of earlier calls.
    ordered = ordered && key.empty() && depth == calls;
    ++calls;
    deepest = depth;
    return true;
  });
  // The outermost array is the root and gets no call, which leaves 99999 calls at depths 0 to
  // 99998.
  EXPECT_EQ(calls, levels - 1);
  EXPECT_EQ(deepest, levels - 2);
  EXPECT_TRUE(ordered);
  calls = 0;
  vj::iterate_recursive(doc, [&](const std::string&, const Json&) { return ++calls > 0; });
  EXPECT_EQ(calls, levels - 1);
}

TEST(Uuid, Forms) {
  const auto nil = generateNullUuid();
  EXPECT_EQ(uuidToString(nil), std::string(32, '0'));
  EXPECT_EQ(uuidToStringEx(nil), "X'" + std::string(32, '0') + "'");
  EXPECT_EQ(uuidToStringEx(boost::optional<boost::uuids::uuid>()), "null");

  boost::uuids::uuid bytes{};
  // 17 is 0x11, so byte i prints as the same digit twice, which shows byte order, leading zeros
  // and upper case at once.
  for (int i = 0; i < 16; ++i) bytes.data[i] = static_cast<std::uint8_t>(i * 17);
  EXPECT_EQ(uuidToString(bytes), "00112233445566778899AABBCCDDEEFF");

  // The third group starts with version 4 and the fourth with variant 8 to b. This form has dashes
  // and lower case, unlike uuidToString.
  const std::regex v4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  for (int i = 0; i < 20; ++i) {
    const auto text = generateUuidString();
    EXPECT_TRUE(std::regex_match(text, v4)) << text;
  }
  EXPECT_NE(generateUuid(), generateUuid());
}

}  // namespace
