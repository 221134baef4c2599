// Test helper: the spellings of an XML document whose entities make a reader build far more than
// the document holds (13 to 100 KB each, expanding to millions of elements or characters),
// and a few small entities a feed may use, as one table for every reader of a feed. A row's
// declarations go into the document type declaration's internal subset, its text where an
// element's text goes and its attribute into one attribute's value (in double quotes).
#pragma once

#include <string>
#include <vector>

namespace velmora::test {

struct ExpandingXml {
  const char* what;
  std::string declarations;
  std::string text;
  std::string attribute;
  bool refused;
  // What a reader gives for the text and the attribute when the row is read.
  std::string readText;
  std::string readAttribute;
};

const std::vector<ExpandingXml>& expandingXml();

// The row's document: "<!DOCTYPE root [declarations]>" followed by `body`, in which "{text}" and
// "{attribute}" are replaced by the row's.
std::string expandingDocument(const ExpandingXml& row, const std::string& root, const std::string& body);

}  // namespace velmora::test
