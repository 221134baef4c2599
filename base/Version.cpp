/*
 * Turns version texts into arrays of four numbers, on which both the ordering and the short form
 * rest.
 */
#include "base/Version.h"

#include <sstream>

namespace Base {

std::array<int, 4> Version::parse(const QString& version) {
    std::array<int, 4> parts{0, 0, 0, 0};
    std::istringstream stream(version.toStdString());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        int value = 0;
        if (!(stream >> value)) break;
        parts[i] = value;
        stream.get();
    }
    return parts;
}

// Arrays compare element by element from the left, so "1.10" ranks above "1.9", and "1.2" equals
// "1.2.0".
bool Version::isLess(const QString& version1, const QString& version2) { return parse(version1) < parse(version2); }

QString Version::minimize(const QString& version) {
    const auto parts = parse(version);
    if (parts[2] != 0) return QStringLiteral("%1.%2.%3").arg(parts[0]).arg(parts[1]).arg(parts[2]);
    return QStringLiteral("%1.%2").arg(parts[0]).arg(parts[1]);
}

}  // namespace Base
