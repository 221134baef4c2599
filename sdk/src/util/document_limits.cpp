// Size and nesting bounds of documents read from the network.
#include "velmora/util/document_limits.h"

namespace velmora {

namespace {

std::string tooLarge(std::size_t size, std::size_t maxBytes) {
  return "document of " + std::to_string(size) + " bytes is larger than " + std::to_string(maxBytes) + " bytes";
}

std::string tooDeep(int maxDepth) { return "document nests deeper than " + std::to_string(maxDepth) + " levels"; }

bool startsWith(std::string_view text, std::size_t at, std::string_view prefix) {
  return text.compare(at, prefix.size(), prefix) == 0;
}

// The position just past `terminator` searched from `at`, or npos.
std::size_t skipPast(std::string_view text, std::size_t at, std::string_view terminator) {
  const std::size_t found = text.find(terminator, at);
  return found == std::string_view::npos ? found : found + terminator.size();
}

// The position just past the '>' that ends a tag or declaration begun before `at`, skipping quoted
// values; brackets nest in a document type declaration. npos when the document ends first.
std::size_t skipTag(std::string_view text, std::size_t at, bool brackets) {
  int nested = 0;
  for (std::size_t i = at; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      const std::size_t close = text.find(c, i + 1);
      if (close == std::string_view::npos) return close;
      i = close;
    } else if (brackets && c == '[') {
      ++nested;
    } else if (brackets && c == ']') {
      --nested;
    } else if (brackets && nested > 0 && startsWith(text, i, "<!--")) {
      const std::size_t end = skipPast(text, i + 4, "-->");
      if (end == std::string_view::npos) return end;
      i = end - 1;
    } else if (c == '>' && nested <= 0) {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::string checkXmlDocument(std::string_view text, std::size_t maxBytes, int maxDepth) {
  if (text.size() > maxBytes) return tooLarge(text.size(), maxBytes);
  int depth = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    at = text.find('<', at);
    if (at == std::string_view::npos) break;
    if (startsWith(text, at, "<!--")) {
      at = skipPast(text, at + 4, "-->");
    } else if (startsWith(text, at, "<![CDATA[")) {
      at = skipPast(text, at + 9, "]]>");
    } else if (startsWith(text, at, "<?")) {
      at = skipPast(text, at + 2, "?>");
    } else if (startsWith(text, at, "<!")) {
      at = skipTag(text, at + 2, true);
    } else if (startsWith(text, at, "</")) {
      at = skipTag(text, at + 2, false);
      if (depth > 0) --depth;
    } else {
      const std::size_t end = skipTag(text, at + 1, false);
      // "<a/>" opens and closes at once.
      const bool empty = end != std::string_view::npos && end >= at + 3 && text[end - 2] == '/';
      if (!empty && ++depth > maxDepth) return tooDeep(maxDepth);
      at = end;
    }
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
