// The size and nesting bounds of network documents: well-formed feeds of every kind pass, deep or
// large ones are refused with the reason, and what hides markup (comments, CDATA, quoted values,
// strings) does not count. The XML check is held against the reader it guards: every spelling of
// a construct ends where that reader ends it, compared over many generated documents. The
// advertisement feed's reader expands none of the hostile documents' entities.
#include "velmora/util/document_limits.h"

#include "hostile_xml.h"

#include <boost/property_tree/detail/rapidxml.hpp>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>
#include <random>
#include <sstream>
#include <string>
#include <vector>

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
      {"unterminated document", "<r><a", "document is not well-formed XML (unreadable at byte 5)"},
      {"an empty element is a level", nestedXml(64, "<x/>"), deep},
      {"an empty element at the bound", nestedXml(63, "<x/>"), ""},
      {"4 MiB", std::string(feedDocumentMaxBytes, ' '), ""},
      {"one byte more", std::string(feedDocumentMaxBytes + 1, ' '),
       "document of 4194305 bytes is larger than 4194304 bytes"},
  };
  for (const Case& c : cases) EXPECT_EQ(checkXmlDocument(c.document), c.refusal) << c.what;
  EXPECT_EQ(checkXmlDocument(nestedXml(3), 100, 2), "document nests deeper than 2 levels");
  EXPECT_EQ(checkXmlDocument(nestedXml(3), 10, 64), "document of 40 bytes is larger than 10 bytes");
}

namespace {

// What the reader makes of a document: its deepest element level, or where it stopped.
struct Reading {
  bool ok = false;
  int depth = 0;
  std::size_t errorAt = std::string::npos;
};

int elementDepth(const boost::property_tree::ptree& node) {
  int deepest = 0;
  for (const auto& child : node) {
    if (child.first == "<xmlattr>" || child.first == "<xmlcomment>" || child.first == "<xmltext>") continue;
    deepest = std::max(deepest, 1 + elementDepth(child.second));
  }
  return deepest;
}

Reading readWithTheReader(const std::string& document) {
  Reading result;
  // Where it stops: the reader's own parser, as the property tree reader calls it with no flags.
  namespace rapidxml = boost::property_tree::detail::rapidxml;
  std::vector<char> buffer(document.begin(), document.end());
  buffer.push_back('\0');
  try {
    rapidxml::xml_document<char> parsed;
    parsed.parse<rapidxml::parse_comment_nodes>(buffer.data());
    result.ok = true;
  } catch (const rapidxml::parse_error& error) {
    result.errorAt = static_cast<std::size_t>(error.where<char>() - buffer.data());
  }
  // The depth: the property tree the reader builds.
  boost::property_tree::ptree tree;
  std::istringstream input(document);
  try {
    boost::property_tree::read_xml(input, tree, 0);
    EXPECT_TRUE(result.ok) << document;
    result.depth = elementDepth(tree);
  } catch (const boost::property_tree::xml_parser_error&) {
    EXPECT_FALSE(result.ok) << document;
  }
  return result;
}

// Random documents: a nesting of elements around `levels` deep, mostly well-formed, with
// constructs that hide or show markup spread through it, some of them broken.
class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  std::string document(int levels) {
    std::string text;
    if (chance(10)) text += "\xEF\xBB\xBF";
    if (chance(20)) text += pick(prologue_);
    int open = 0;
    const int target = levels + static_cast<int>(below(5)) - 2;
    text += "<r>";
    ++open;
    bool climbing = true;
    // Half of the documents carry broken constructs, a few each.
    const int hazardPercent = chance(50) ? 0 : 3;
    while (open > 0) {
      if (chance(hazardPercent)) text += pick(hazards_);
      if (chance(30)) text += pick(fillers_);
      if (open >= target) climbing = false;
      if (chance(climbing ? 75 : 10)) {
        text += pick(openings_);
        ++open;
      } else if (chance(15)) {
        text += pick(empties_);
      } else {
        text += pick(closings_);
        --open;
      }
    }
    if (chance(10)) text += pick(trailers_);
    return text;
  }

  // Fragments in any order: mostly broken, sometimes by luck not.
  std::string soup() {
    std::string text;
    const std::size_t count = 1 + below(30);
    for (std::size_t i = 0; i < count; ++i) {
      const auto& group = *groups_[below(groups_.size())];
      text += group[below(group.size())];
    }
    return text;
  }

 private:
  bool chance(int percent) { return static_cast<int>(below(100)) < percent; }
  std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
  const std::string& pick(const std::vector<std::string>& from) { return from[below(from.size())]; }

  std::mt19937 random_;
  const std::vector<std::string> prologue_{
      "<?xml version=\"1.0\"?>", "<?xml version='1.0' encoding='UTF-16'?>\n", "<!DOCTYPE r>",
      "<!DOCTYPE r [<!ELEMENT r ANY>]>", "<!DOCTYPE r [<!ENTITY e '<a>'>]>\n", "<!-- top -->", " \n\t"};
  const std::vector<std::string> openings_{"<a>", "<a x='1'>", "<a x=\"'>\" y='\"'>", "<a'b>", "<a\"b>",
                                           "<a\n x = '1'\t>", "<a x='&lt;'>", "<a x='&#x3e;'>", "<[>"};
  const std::vector<std::string> closings_{"</a>", "</>", "</a'b >", "</a\n>", "</r>"};
  const std::vector<std::string> empties_{"<e/>", "<e x='/>'/>", "<e />", "<e'/>"};
  const std::vector<std::string> fillers_{
      "text",          " ",           "&amp;&lt;",       "&#65;",           "&#x10FFFF;",      "&unknown;",
      "<!-- <a> -->",  "<!---->",     "<![CDATA[<a>]]>", "<![CDATA[]]>",    "<?pi <a> ?>",     "<?xml x?>",
      "<!x>",          "<!x '>'>",    "<!x [<a>]>",      "<!- <a> ->",      "<![x[<a>]]>",     "<!DOCTYPE d>",
      "<!DOCTYPE d [<!-- ]> -->]>",   "<!DOCTYPE d '>",  "<!DOCTYPE d [ '>' ]>", "<!DOCTYPEd [>", "'", "\"", "]",
      "]]>",           "-->",         "?>",              ">",               "/>",              "x='1'"};
  const std::vector<std::string> hazards_{
      "<!x '>",      "'>",      "<!x [>",       "]>",      "<!--",        "<![CDATA[",   "<?p",       "<!DOCTYPE d [",
      "<",           "< a>",    "<a x=1>",      "<a x='1>", "&#1114112;", "&#65",        "&#x;",      std::string(1, '\0'),
      "</a",         "<a/ >",   "<!",           "<!-->",   "<!DOCTYPE",   "<?",          "&",         "<a x='1' x>"};
  const std::vector<std::string> trailers_{"<r2/>", " ", "<!-- end -->", "tail", std::string(1, '\0') + "junk"};
  const std::vector<const std::vector<std::string>*> groups_{&openings_, &closings_, &empties_, &fillers_, &hazards_};
};

}  // namespace

// Spellings whose end the reader finds elsewhere than a tokenizer of XML would: each hides or
// shows tags. Every one is tried around markup 65 levels deep, which must be refused, and around
// markup 2 levels deep, which must still be read.
TEST(DocumentLimits, XmlSpellingsEndWhereTheReaderEndsThem) {
  struct Spelling {
    const char* what;
    std::string before;  // put inside <r> ahead of the markup
    std::string after;   // put after the markup, before </r>
  };
  const Spelling spellings[] = {
      {"quote in <!...>", "<!x '>", "'>"},
      {"brackets in <!...>", "<!x [>", "]>"},
      {"quote in an element name", "<a'b>", "</a'b>"},
      {"double quote in an element name", "<a\"b x='1'>", "</a\"b>"},
      {"quote in a closing tag name", "<q>", "</q'>"},
      {"quote in a doctype", "<!DOCTYPE r '>", ""},
      {"bracketed doctype with quotes", "<!DOCTYPE r [<!ENTITY e \"]>\">]>", ""},
      {"nested doctype brackets", "<!DOCTYPE r [[<a>]]>", ""},
      {"doctype without a blank", "<!DOCTYPEr '>", "'>"},
      {"comment", "<!-- <x> -- ' \" -->", ""},
      {"comment not closed by its own dashes", "<!--->-->", ""},
      {"CDATA", "<![CDATA[ <x> ]] ' ]]>", ""},
      {"processing instruction", "<?p <x> ' ?>", ""},
      {"declaration", "<?xml version='1.0' encoding=\"UTF-16\"?>", ""},
      {"markup in attribute values", "<v a='>\"<x>' b=\"'>\"/>", ""},
      {"entities", "&lt;x&gt;&#60;&#x3C;&amp;", ""},
  };
  for (const Spelling& s : spellings) {
    SCOPED_TRACE(s.what);
    const std::string deepDocument = "<r>" + s.before + nestedXml(64) + s.after + "</r>";
    EXPECT_EQ(checkXmlDocument(deepDocument), "document nests deeper than 64 levels");
    const std::string shallowDocument = "<r>" + s.before + nestedXml(1) + s.after + "</r>";
    EXPECT_EQ(checkXmlDocument(shallowDocument), "");
    // The reader agrees: it reads both, the first more than 64 levels deep.
    const Reading deep = readWithTheReader(deepDocument);
    EXPECT_TRUE(deep.ok);
    EXPECT_GT(deep.depth, 64);
    EXPECT_TRUE(readWithTheReader(shallowDocument).ok);
  }
  // A byte-order mark in front is no text.
  EXPECT_EQ(checkXmlDocument("\xEF\xBB\xBF<r/>"), "");
  // What the reader stops at is refused, whatever follows.
  const std::string broken[] = {
      "<r a='1><x></x></r>",      // unmatched quote
      "<r><!x <a><a></a></a></r", // unterminated <!...>
      "<r><!DOCTYPE [ > </r>",    // unterminated brackets
      "<r><a b='1'",              // unterminated tag
      "<r>&#1114112;</r>",        // no such character
      "<r>&#65</r>",              // reference without ';'
      "text<r/>",                 // text outside the root
      "<r></r",                   // unterminated closing tag
  };
  for (const std::string& document : broken) {
    bool unreadable = false;
    EXPECT_EQ(checkXmlDocument(document, feedDocumentMaxBytes, feedDocumentMaxDepth, &unreadable)
                  .rfind("document is not well-formed XML", 0),
              0u)
        << document;
    EXPECT_TRUE(unreadable) << document;
  }
}

// Over many generated documents the check sees exactly what the reader sees: the same end of the
// document or the same byte where reading stops, and on the documents it reads, the same depth.
// So its verdict follows the reader's depth, and what the reader cannot read is refused.
TEST(DocumentLimits, XmlCheckAgreesWithTheReaderOnGeneratedDocuments) {
  int readable = 0, refusedDeep = 0, unreadable = 0;
  for (unsigned seed = 1; seed <= 4; ++seed) {
    Generator generator(seed);
    for (int i = 0; i < 3000; ++i) {
      const bool soup = i % 4 == 3;
      const int levels = i % 2 == 0 ? 6 : feedDocumentMaxDepth;
      const std::string document = soup ? generator.soup() : generator.document(levels);
      const Reading reader = readWithTheReader(document);
      const XmlScan scan = scanXmlDocument(document, INT_MAX);
      ASSERT_EQ(scan.errorAt, reader.errorAt) << document;
      if (reader.ok) {
        ASSERT_EQ(scan.depth, reader.depth) << document;
      }

      const std::string verdict = checkXmlDocument(document);
      if (!reader.ok) {
        // Refused: for its depth before the reader stops, or as unreadable.
        EXPECT_FALSE(verdict.empty()) << document;
        ++unreadable;
      } else if (reader.depth > feedDocumentMaxDepth) {
        EXPECT_EQ(verdict, "document nests deeper than 64 levels") << document;
        ++refusedDeep;
      } else {
        EXPECT_EQ(verdict, "") << document;
        ++readable;
      }
      // The bound of the check is the reader's depth, whatever it is.
      if (reader.ok && reader.depth > 0) {
        EXPECT_EQ(checkXmlDocument(document, feedDocumentMaxBytes, reader.depth), "") << document;
        EXPECT_NE(checkXmlDocument(document, feedDocumentMaxBytes, reader.depth - 1), "") << document;
      }
    }
  }
  // The generator reaches every outcome often.
  EXPECT_GT(readable, 3000);
  EXPECT_GT(refusedDeep, 300);
  EXPECT_GT(unreadable, 2000);
}

// The advertisement feed's reader (Boost.PropertyTree) expands no entity: what it builds from
// every row of the table is bounded by the document's bytes, so the size bound is enough there.
TEST(DocumentLimits, ThePropertyTreeReaderExpandsNoEntity) {
  const test::FeedFrame frame{"r", "<r a=\"{attribute}\"{attributes}><b>{text}</b>{elements}</r>"};
  for (const auto& row : test::hostileXml()) {
    const std::string document = row.make(frame, 64 * 1024).bytes;
    std::istringstream input(document);
    boost::property_tree::ptree tree;
    try {
      boost::property_tree::read_xml(input, tree, 0);
    } catch (const boost::property_tree::xml_parser_error&) {
      continue;
    }
    std::size_t built = 0;
    const std::function<void(const boost::property_tree::ptree&)> count = [&](const boost::property_tree::ptree& node) {
      built += node.data().size();
      for (const auto& [name, child] : node) {
        built += name.size();
        count(child);
      }
    };
    count(tree);
    EXPECT_LE(built, document.size()) << row.what;
  }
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
