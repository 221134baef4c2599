// Size and nesting bounds of documents read from the network.
#include "velmora/util/document_limits.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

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

// --- Entity expansion ---

// One way of taking the document's bytes as characters: units of `width` bytes (1, 2 or 4) in
// little- or big-endian order, from byte `offset` on.
struct Encoding {
  int width;
  bool bigEndian;
  std::size_t offset;
};

std::u32string decode(std::string_view bytes, const Encoding& encoding) {
  std::u32string text;
  if (encoding.offset >= bytes.size()) return text;
  const std::size_t count = (bytes.size() - encoding.offset) / std::size_t(encoding.width);
  text.resize(count);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data()) + encoding.offset;
  for (std::size_t i = 0; i < count; ++i, data += encoding.width) {
    char32_t unit = 0;
    for (int k = 0; k < encoding.width; ++k) {
      const char32_t byte = data[encoding.bigEndian ? k : encoding.width - 1 - k];
      unit = (unit << 8) | byte;
    }
    text[i] = unit;
  }
  return text;
}

// Whether the units hold "<!ENTITY": without a declaration nothing expands.
bool declaresEntities(std::string_view bytes, const Encoding& encoding) {
  static constexpr char word[] = "<!ENTITY";
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t width = std::size_t(encoding.width);
  std::size_t matched = 0;
  for (std::size_t at = encoding.offset; at + width <= bytes.size(); at += width) {
    char32_t unit = 0;
    for (std::size_t k = 0; k < width; ++k) unit = (unit << 8) | data[at + (encoding.bigEndian ? k : width - 1 - k)];
    if (unit == char32_t(word[matched])) {
      if (++matched == sizeof word - 1) return true;
    } else {
      matched = unit == '<' ? 1 : 0;
    }
  }
  return false;
}

bool isXmlSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// What ends a name: more than ends an XML name, so every name a reader takes is read whole.
bool endsName(char32_t c) {
  switch (c) {
    case ' ': case '\t': case '\r': case '\n': case ';': case '&': case '%': case '<': case '>':
    case '"': case '\'': case '[': case ']': case '=': case '/': case '#': case 0:
      return true;
    default:
      return false;
  }
}

bool follows(const std::u32string& text, std::size_t at, std::string_view word) {
  if (at + word.size() > text.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k)
    if (text[at + k] != char32_t(static_cast<unsigned char>(word[k]))) return false;
  return true;
}

// Calls `visit(parameter, name, length)` for each "&name;" and "%name;" in the text; character
// references ("&#...;") are left out: each stands for one character.
template <typename Visit>
void forEachReference(const std::u32string& text, Visit visit) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c != '&' && c != '%') continue;
    std::size_t end = i + 1;
    while (end < text.size() && !endsName(text[end])) ++end;
    if (end == i + 1 || end == text.size() || text[end] != ';') continue;
    visit(c == '%', std::u32string_view(text).substr(i + 1, end - i - 1), end - i + 1);
    i = end;
  }
}

// The entities a document declares and what each reference to one adds.
class Expansion {
 public:
  explicit Expansion(std::size_t stopAbove) : stopAbove_(stopAbove) {}

  // Every "<!ENTITY" in the text, each read on its own (one inside a comment or a value is taken
  // too: the larger declaration counts). A parameter entity's value is read for declarations as
  // well, as a reader reads it where it is referenced.
  void declare(const std::u32string& text, int nesting = 0) {
    for (std::size_t at = text.find(U"<!ENTITY"); at != std::u32string::npos; at = text.find(U"<!ENTITY", at + 1)) {
      if (!declareAt(text, at + 8, nesting)) unsure_ = true;
    }
  }

  // The characters the references of the text add, up to stopAbove + 1.
  std::size_t added(const std::u32string& text) {
    std::size_t total = 0;
    forEachReference(text, [&](bool parameter, std::u32string_view name, std::size_t length) {
      const std::size_t cost = costOf(parameter, name, 0);
      if (cost > length) total = sum(total, cost - length);
    });
    return total;
  }

 private:
  using Key = std::pair<bool, std::u32string>;
  struct Entity {
    std::vector<std::u32string> values;  // the internal declarations' values, as the reader keeps them
    bool misread = false;  // a declaration of it could not be read: a reader may see another value
    std::optional<std::size_t> cost;
    bool counting = false;
  };

  // Nesting deeper than this (declarations in values, references in values) is no feed's.
  static constexpr int maxNesting = 32;

  std::size_t sum(std::size_t a, std::size_t b) const { return std::min(a + std::min(b, stopAbove_ + 1), stopAbove_ + 1); }
  std::size_t tooMuch() const { return stopAbove_ + 1; }

  // After "<!ENTITY": [S "%"] S name S (quoted value | SYSTEM ... | PUBLIC ...). False when it is
  // no declaration this reading understands.
  bool declareAt(const std::u32string& text, std::size_t at, int nesting) {
    const auto skipSpace = [&] {
      const std::size_t from = at;
      while (at < text.size() && isXmlSpace(text[at])) ++at;
      return at > from;
    };
    if (!skipSpace()) return false;
    bool parameter = false;
    if (at + 1 < text.size() && text[at] == '%' && isXmlSpace(text[at + 1])) {
      parameter = true;
      ++at;
      skipSpace();
    }
    const std::size_t nameStart = at;
    while (at < text.size() && !endsName(text[at])) ++at;
    if (at == nameStart) return false;
    Entity& entity = entities_[{parameter, text.substr(nameStart, at - nameStart)}];
    if (!skipSpace() || at >= text.size()) return entity.misread = true, false;
    const char32_t quote = text[at];
    if (quote == '"' || quote == '\'') {
      const std::size_t end = text.find(quote, at + 1);
      if (end == std::u32string::npos) return entity.misread = true, false;
      entity.values.push_back(withCharacterReferences(text, at + 1, end));
      if (parameter) {
        if (nesting >= maxNesting) return false;
        // Copied: the declarations in the value may add to this entity's values.
        const std::u32string value = entity.values.back();
        declare(value, nesting + 1);
      }
      return true;
    }
    // An external entity has no value: a reader reads nothing for it.
    if (follows(text, at, "SYSTEM") || follows(text, at, "PUBLIC")) return true;
    return entity.misread = true, false;
  }

  // A literal value as a reader keeps it: character references replaced by their characters,
  // which may form references of their own ("&#38;e;" is "&e;").
  static std::u32string withCharacterReferences(const std::u32string& text, std::size_t begin, std::size_t end) {
    std::u32string value;
    value.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
      if (text[i] == '&' && i + 2 < end && text[i + 1] == '#') {
        const bool hex = text[i + 2] == 'x';
        std::size_t k = i + (hex ? 3 : 2);
        std::uint32_t code = 0;
        bool digits = false;
        for (; k < end; ++k) {
          const char32_t c = text[k];
          int digit = -1;
          if (c >= '0' && c <= '9') digit = int(c - '0');
          else if (hex && c >= 'a' && c <= 'f') digit = int(c - 'a' + 10);
          else if (hex && c >= 'A' && c <= 'F') digit = int(c - 'A' + 10);
          if (digit < 0) break;
          code = code * (hex ? 16 : 10) + std::uint32_t(digit);
          digits = true;
          if (code > 0x10FFFF) break;
        }
        if (digits && k < end && text[k] == ';' && code <= 0x10FFFF) {
          value.push_back(char32_t(code));
          i = k;
          continue;
        }
      }
      value.push_back(text[i]);
    }
    return value;
  }

  static bool predefined(std::u32string_view name) {
    return name == U"lt" || name == U"gt" || name == U"amp" || name == U"apos" || name == U"quot";
  }

  // The characters one reference to the entity stands for, its nested references expanded.
  std::size_t costOf(bool parameter, std::u32string_view name, int nesting) {
    const auto found = entities_.find(Key{parameter, std::u32string(name)});
    if (found == entities_.end()) {
      // Not declared: a reader expands nothing for it, unless it was declared where this reading
      // could not follow.
      if (!parameter && predefined(name)) return 1;
      return unsure_ ? tooMuch() : 0;
    }
    Entity& entity = found->second;
    if (entity.cost) return *entity.cost;
    if (entity.misread || entity.counting || nesting >= maxNesting) return tooMuch();
    entity.counting = true;
    std::size_t cost = parameter || !predefined(name) ? 0 : 1;
    for (const std::u32string& value : entity.values) {
      std::size_t one = std::min(value.size(), tooMuch());
      forEachReference(value, [&](bool nestedParameter, std::u32string_view nested, std::size_t length) {
        const std::size_t nestedCost = costOf(nestedParameter, nested, nesting + 1);
        if (nestedCost > length) one = sum(one, nestedCost - length);
      });
      cost = std::max(cost, one);
    }
    entity.counting = false;
    entity.cost = cost;
    return cost;
  }

  std::size_t stopAbove_;
  std::map<Key, Entity, std::less<>> entities_;
  bool unsure_ = false;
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

std::size_t xmlExpandedSize(std::string_view document, std::size_t stopAbove) {
  static constexpr Encoding encodings[] = {
      {1, false, 0},                                                                       // 8-bit, UTF-8
      {2, false, 0}, {2, false, 1}, {2, true, 0}, {2, true, 1},                            // UTF-16
      {4, false, 0}, {4, false, 1}, {4, false, 2}, {4, false, 3},                          // UTF-32 LE
      {4, true, 0},  {4, true, 1},  {4, true, 2},  {4, true, 3},                           // UTF-32 BE
  };
  if (document.size() > stopAbove) return stopAbove + 1;
  std::size_t added = 0;
  for (const Encoding& encoding : encodings) {
    if (!declaresEntities(document, encoding)) continue;
    const std::u32string text = decode(document, encoding);
    Expansion expansion(stopAbove);
    expansion.declare(text);
    added = std::max(added, expansion.added(text));
    if (document.size() + added > stopAbove) return stopAbove + 1;
  }
  return document.size() + added;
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
