/*
 * Writes a QString to a standard stream as UTF-8, the encoding toStdString returns.
 */
#include "velmora/core/qstring_stream.h"

#include <QString>

#include <string>

std::ostream& operator<<(std::ostream& stream, const QString& text) {
  return stream << text.toStdString();
}
