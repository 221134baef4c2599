// Test helper: the table of hostile_xml.h for a reader built on Qt, with the family of encodings
// over every encoding Qt knows, the text encoded by Qt. Header only: hostile_xml itself stays free
// of Qt, and a test that includes this links Qt6::Core5Compat (QTextCodec).
#pragma once

#include "hostile_xml.h"

#include <QTextCodec>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velmora::test {

// The text in the named encoding as Qt encodes it; nullopt when Qt does not know the encoding.
inline std::optional<std::string> qtEncoded(const std::string& encoding, const std::string& text) {
  QTextCodec* codec = QTextCodec::codecForName(encoding.c_str());
  if (!codec) return std::nullopt;
  return codec->fromUnicode(QString::fromUtf8(text)).toStdString();
}

// The table in two parts: the family of encodings, whose rows a reader takes together at a small
// size (the encoding decides), and every other row.
struct QtHostileXml {
  std::vector<HostileXml> encodings;
  std::vector<HostileXml> others;
};

// The table with the family of encodings over each encoding Qt knows once, by the name Qt gives it
// (the other names are its aliases).
inline QtHostileXml qtHostileXml() {
  std::set<std::string> names;
  for (const QByteArray& name : QTextCodec::availableCodecs())
    if (const QTextCodec* codec = QTextCodec::codecForName(name)) names.insert(codec->name().toStdString());
  QtHostileXml table;
  for (auto& row : hostileXml({names.begin(), names.end()}, qtEncoded))
    (row.family == "encodings" ? table.encodings : table.others).push_back(std::move(row));
  return table;
}

}  // namespace velmora::test
