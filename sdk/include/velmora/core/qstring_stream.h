// Writes a QString into a narrow standard stream as UTF-8 (width and fill apply as for a string).
#pragma once

#include <ostream>

class QString;

std::ostream& operator<<(std::ostream& stream, const QString& text);
