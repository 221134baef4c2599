// The size and nesting bounds of network documents: well-formed feeds of every kind pass, deep or
// large ones are refused with the reason, and what hides markup (comments, CDATA, quoted values,
// strings) does not count.
#include "velmora/util/document_limits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace velmora;

std::string nestedXml(int levels, const std::string& inner = "x") {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "<e a=\"1\">";
  text += inner;
  for (int i = 0; i < levels; ++i) text += "</e>";
  return text;
}

std::string nestedJson(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(DocumentLimits, Xml) {
  const std::string deep = "document nests deeper than 64 levels";
  struct Case {
    const char* what;
    std::string document;
    std::string refusal;
  };
  const Case cases[] = {
      {"64 levels", nestedXml(64), ""},
      {"65 levels", nestedXml(65), deep},
      {"50000 levels", nestedXml(50000), deep},
      {"empty elements do not nest", "<r>" + std::string(1000, ' ') + [] {
         std::string s;
         for (int i = 0; i < 1000; ++i) s += "<e/><f a='x'/>";
         return s;
       }() + "</r>", ""},
      {"siblings do not nest", "<r>" + [] {
         std::string s;
         for (int i = 0; i < 1000; ++i) s += "<e><f>t</f></e>";
         return s;
       }() + "</r>", ""},
      {"declaration, comment, CDATA, doctype",
       "<?xml version=\"1.0\"?><!DOCTYPE r [<!ELEMENT r ANY><!-- <a> -->]><r><!-- <a><a> --><![CDATA[<a><a>]]></r>", ""},
      {"markup in quoted values", "<r a=\"<b><b>\" c='>'>" + nestedXml(63) + "</r>", ""},
      {"markup in quoted values counted after them", "<r a=\"<b>\">" + nestedXml(64) + "</r>", deep},
      {"unterminated document", "<r><a", ""},
      {"4 MiB", std::string(feedDocumentMaxBytes, ' '), ""},
      {"one byte more", std::string(feedDocumentMaxBytes + 1, ' '),
       "document of 4194305 bytes is larger than 4194304 bytes"},
  };
  for (const Case& c : cases) EXPECT_EQ(checkXmlDocument(c.document), c.refusal) << c.what;
  EXPECT_EQ(checkXmlDocument(nestedXml(3), 100, 2), "document nests deeper than 2 levels");
  EXPECT_EQ(checkXmlDocument(nestedXml(3), 10, 64), "document of 40 bytes is larger than 10 bytes");
}

TEST(DocumentLimits, Json) {
  const std::string deep = "document nests deeper than 64 levels";
  struct Case {
    const char* what;
    std::string document;
    std::string refusal;
  };
  const Case cases[] = {
      {"64 levels", nestedJson(64), ""},
      {"65 levels", nestedJson(65), deep},
      {"100000 levels", nestedJson(100000), deep},
      {"objects count", std::string(65, '{') + std::string(65, '}'), deep},
      {"brackets in strings", R"({"a": "[[[[{{{{\"[[[[", "b": ["]]]]"]})", ""},
      {"siblings", "[" + [] {
         std::string s;
         for (int i = 0; i < 1000; ++i) s += "[[1]],";
         return s;
       }() + "1]", ""},
      {"one byte more", std::string(feedDocumentMaxBytes + 1, ' '),
       "document of 4194305 bytes is larger than 4194304 bytes"},
  };
  for (const Case& c : cases) EXPECT_EQ(checkJsonDocument(c.document), c.refusal) << c.what;
}

}  // namespace
