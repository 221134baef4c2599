// Size and nesting bounds of documents read from the network.
#include "velmora/util/document_limits.h"

#include <algorithm>
#include <cstdint>

namespace velmora {

namespace {

std::string tooLarge(std::size_t size, std::size_t maxBytes) {
  return "document of " + std::to_string(size) + " bytes is larger than " + std::to_string(maxBytes) + " bytes";
}

std::string tooDeep(int maxDepth) { return "document nests deeper than " + std::to_string(maxDepth) + " levels"; }

// Character classes of the reader (high bytes behave as letters).
bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
bool isNameChar(char c) { return c != '\0' && !isSpace(c) && c != '/' && c != '>' && c != '?'; }
bool isAttributeNameChar(char c) { return isNameChar(c) && c != '<' && c != '=' && c != '!'; }
// 0-9, a-f and A-F (also in decimal references, as the reader reads them), else none.
int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Walks a document the way the XML reader of Boost.PropertyTree does with parse flags 0 (its
// rapidxml reader with comment nodes): the same constructs, each ended at the same byte, the same
// errors at the same place. The reader descends recursively, one call per element level; this walk
// keeps the level in a counter. The reader sees the document up to its first NUL byte; a NUL is
// read here as the end of the text too, and peeking past the end reads NUL.
class XmlWalk {
 public:
  XmlWalk(std::string_view text, int stopAbove) : text_(text), stopAbove_(stopAbove) {}

  XmlScan run() {
    try {
      walk();
    } catch (const Stop&) {
    }
    return result_;
  }

 private:
  struct Stop {};

  char at(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
  bool follows(std::size_t i, std::string_view word) const {
    for (std::size_t k = 0; k < word.size(); ++k)
      if (at(i + k) != word[k]) return false;
    return true;
  }
  [[noreturn]] void fail(std::size_t where) {
    result_.errorAt = where;
    throw Stop{};
  }
  void skipSpace() {
    while (isSpace(at(i_))) ++i_;
  }
  // Moves just past `terminator`; fails at the end of the text.
  void skipPast(std::string_view terminator) {
    while (!follows(i_, terminator)) {
      if (at(i_) == '\0') fail(i_);
      ++i_;
    }
    i_ += terminator.size();
  }
  // An element opens at depth_ + 1.
  void reach(int level) {
    result_.depth = std::max(result_.depth, level);
    if (level > stopAbove_) throw Stop{};
  }

  void walk() {
    if (follows(0, "\xEF\xBB\xBF")) i_ = 3;
    for (;;) {
      if (depth_ == 0) {
        skipSpace();
        if (at(i_) == '\0') return;
        if (at(i_) != '<') fail(i_);
        ++i_;
        node();
      } else if (at(i_) == '<') {
        if (at(i_ + 1) == '/') {
          // A closing tag: any name (it is not compared), blanks, '>'.
          i_ += 2;
          while (isNameChar(at(i_))) ++i_;
          skipSpace();
          if (at(i_) != '>') fail(i_);
          ++i_;
          --depth_;
        } else {
          ++i_;
          node();
        }
      } else if (at(i_) == '\0') {
        fail(i_);
      } else {
        // Text up to the next '<'.
        references([](char c) { return c != '<' && c != '\0'; });
      }
    }
  }

  // After '<'.
  void node() {
    switch (at(i_)) {
      case '?':
        // The XML declaration and processing instructions both end at the first "?>".
        ++i_;
        skipPast("?>");
        return;
      case '!':
        if (follows(i_ + 1, "--")) {
          i_ += 3;
          skipPast("-->");
          return;
        }
        if (follows(i_ + 1, "[CDATA[")) {
          i_ += 8;
          skipPast("]]>");
          return;
        }
        if (follows(i_ + 1, "DOCTYPE") && isSpace(at(i_ + 8))) {
          i_ += 9;
          doctype();
          return;
        }
        // Any other "<!": up to the first '>', quotes and brackets meaning nothing.
        ++i_;
        while (at(i_) != '>') {
          if (at(i_) == '\0') fail(i_);
          ++i_;
        }
        ++i_;
        return;
      default:
        element();
    }
  }

  // The first '>' outside square brackets ends it; brackets nest, quotes mean nothing.
  void doctype() {
    while (at(i_) != '>') {
      if (at(i_) == '[') {
        ++i_;
        int brackets = 1;
        while (brackets > 0) {
          const char c = at(i_);
          if (c == '[') ++brackets;
          else if (c == ']') --brackets;
          else if (c == '\0') fail(i_);
          ++i_;
        }
      } else if (at(i_) == '\0') {
        fail(i_);
      } else {
        ++i_;
      }
    }
    ++i_;
  }

  void element() {
    const std::size_t name = i_;
    while (isNameChar(at(i_))) ++i_;
    if (i_ == name) fail(i_);
    skipSpace();
    while (isAttributeNameChar(at(i_))) {
      while (isAttributeNameChar(at(i_))) ++i_;
      skipSpace();
      if (at(i_) != '=') fail(i_);
      ++i_;
      skipSpace();
      const char quote = at(i_);
      if (quote != '\'' && quote != '"') fail(i_);
      ++i_;
      references([quote](char c) { return c != quote && c != '\0'; });
      if (at(i_) != quote) fail(i_);
      ++i_;
      skipSpace();
    }
    // An empty element is a level of its own too.
    reach(depth_ + 1);
    if (at(i_) == '>') {
      ++i_;
      ++depth_;
    } else if (at(i_) == '/') {
      ++i_;
      if (at(i_) != '>') fail(i_);
      ++i_;
    } else {
      fail(i_);
    }
  }

  // Text or an attribute value up to the first character `goesOn` refuses. Character references
  // are read as the reader reads them: a numeric one needs its ';' and a code below 0x110000 (the
  // reader reports that one where its translated text has got to).
  template <typename GoesOn>
  void references(GoesOn goesOn) {
    std::size_t behind = 0;  // how far the translated text lags behind the reading
    while (goesOn(at(i_))) {
      if (at(i_) == '&') {
        const char kind = at(i_ + 1);
        std::size_t named = 0;
        if (kind == 'a' && follows(i_ + 2, "mp;")) named = 5;
        else if (kind == 'a' && follows(i_ + 2, "pos;")) named = 6;
        else if (kind == 'q' && follows(i_ + 2, "uot;")) named = 6;
        else if ((kind == 'g' || kind == 'l') && follows(i_ + 2, "t;")) named = 4;
        if (named > 0) {
          behind += named - 1;
          i_ += named;
          continue;
        }
        if (kind == '#') {
          const std::size_t start = i_;
          const bool hex = at(i_ + 2) == 'x';
          const std::uint64_t base = hex ? 16 : 10;
          i_ += hex ? 3 : 2;
          std::uint64_t code = 0;  // wraps as the reader's does
          for (int digit; (digit = digitValue(at(i_))) >= 0; ++i_) code = code * base + static_cast<std::uint64_t>(digit);
          const std::size_t length = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : code < 0x110000 ? 4 : 0;
          if (length == 0) fail(start - behind);
          if (at(i_) != ';') fail(i_);
          ++i_;
          behind += (i_ - start) - length;
          continue;
        }
      }
      ++i_;
    }
  }

  std::string_view text_;
  int stopAbove_;
  std::size_t i_ = 0;
  int depth_ = 0;
  XmlScan result_;
};

}  // namespace

XmlScan scanXmlDocument(std::string_view document, int stopAbove) { return XmlWalk(document, stopAbove).run(); }

std::string checkXmlDocument(std::string_view text, std::size_t maxBytes, int maxDepth, bool* unreadable) {
  if (unreadable) *unreadable = false;
  if (text.size() > maxBytes) return tooLarge(text.size(), maxBytes);
  const XmlScan scan = scanXmlDocument(text, maxDepth);
  if (scan.depth > maxDepth) return tooDeep(maxDepth);
  if (scan.errorAt != std::string_view::npos) {
    if (unreadable) *unreadable = true;
    return "document is not well-formed XML (unreadable at byte " + std::to_string(scan.errorAt) + ")";
  }
  return {};
}

std::string checkJsonDocument(std::string_view text, std::size_t maxBytes, int maxDepth) {
  if (text.size() > maxBytes) return tooLarge(text.size(), maxBytes);
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return tooDeep(maxDepth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return {};
}

}  // namespace velmora
