#include "expanding_xml.h"

namespace velmora::test {

namespace {

std::string times(const std::string& text, int count) {
  std::string result;
  result.reserve(text.size() * std::size_t(count));
  for (int i = 0; i < count; ++i) result += text;
  return result;
}

// The entities name0 .. name<levels>: the first holds `first`, each next one `fanOut` references
// to the one before. A parameter entity's references are spelled with "&#37;" for "%", as they must
// be inside a declaration.
std::string chain(const std::string& name, const std::string& first, int levels, int fanOut, bool parameter = false) {
  const std::string declare = parameter ? "<!ENTITY % " : "<!ENTITY ";
  const std::string refer = parameter ? "&#37;" : "&";
  std::string declarations = declare + name + "0 \"" + first + "\">";
  for (int level = 1; level <= levels; ++level)
    declarations += declare + name + std::to_string(level) + " \"" +
                    times(refer + name + std::to_string(level - 1) + ";", fanOut) + "\">";
  return declarations;
}

}  // namespace

const std::vector<ExpandingXml>& expandingXml() {
  const std::string text4000(4000, 'x');
  static const std::vector<ExpandingXml> rows{
      {"an element entity", "<!ENTITY e \"" + times("<a/>", 1000) + "\">", times("&e;", 3000), "x", true, {}, {}},
      // One attribute value of 120 million characters: a reader builds it whole before it hands it over.
      {"a text entity in an attribute", "<!ENTITY t \"" + text4000 + "\">", "x", times("&t;", 30000), true, {}, {}},
      {"an entity chain", chain("c", "laugh", 9, 10), "&c9;", "&c9;", true, {}, {}},
      // Each reference stays within what a reader lets one entity expand to (3,600 characters).
      {"a nested chain within a reader's limit for one entity", chain("n", times("<a/>", 10), 2, 9),
       times("&n2;", 3000), "x", true, {}, {}},
      {"a parameter entity declaring the element entity",
       "<!ENTITY % p \"<!ENTITY e '" + times("<a/>", 1000) + "'>\"> %p;", times("&e;", 3000), "x", true, {}, {}},
      {"a parameter entity chain",
       chain("p", "<!-- " + std::string(100, 'x') + " -->", 5, 2, true) + times("%p5;", 3000), "x", "x", true, {}, {}},
      {"a reference spelled with character references",
       "<!ENTITY t \"" + text4000 + "\"><!ENTITY r \"&#38;t;\">", "x", times("&r;", 30000), true, {}, {}},
      {"an entity in an attribute default", "<!ENTITY t \"" + text4000 + "\"><!ATTLIST a v CDATA \"&t;\">",
       times("<a/>", 3000), "x", true, {}, {}},
      {"an external entity, never read", "<!ENTITY x SYSTEM \"file:///etc/passwd\">", "see &x;here", "x", false,
       "see here", "x"},
      {"a few small entities", "<!ENTITY n \"Zelto\"><!ENTITY u \"https://example.test\">", "&n; and &n;",
       "&u;/&n;", false, "Zelto and Zelto", "https://example.test/Zelto"},
  };
  return rows;
}

std::string expandingDocument(const ExpandingXml& row, const std::string& root, const std::string& body) {
  std::string document = "<!DOCTYPE " + root + " [" + row.declarations + "]>";
  for (std::size_t at = 0; at < body.size();) {
    if (body.compare(at, 6, "{text}") == 0) {
      document += row.text;
      at += 6;
    } else if (body.compare(at, 11, "{attribute}") == 0) {
      document += row.attribute;
      at += 11;
    } else {
      document += body[at++];
    }
  }
  return document;
}

}  // namespace velmora::test
