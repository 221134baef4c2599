/*
 * Takes the territory and codes out of the system locale's name; country() accepts countryCode()
 * only when Qt knows the code.
 */
#include "base/Region.h"

namespace Base::Region {

QLocale::Territory country(bool flag) {
    const QLocale::Territory fallback = flag ? QLocale::AnyTerritory : QLocale::system().territory();
    const QString code = countryCode();
    if (code.size() == 2 || code.size() == 3) {
        const QLocale::Territory territory = QLocale::codeToTerritory(code.toUpper());
        if (territory != QLocale::AnyTerritory) return territory;
    }
    return fallback;
}

QString countryCode() {
    const QString name = QLocale::system().name();
    const qsizetype first = name.indexOf(u'_');
    if (first < 0) return {};
    const qsizetype next = name.indexOf(u'_', first + 1);
    // For "en_US" first is 2 and next is -1, so mid(3, -1) takes the rest, "US".
    return name.mid(first + 1, next < 0 ? -1 : next - first - 1);
}

QString languageCode() { return QLocale::system().name().replace(u'_', u'-'); }

}  // namespace Base::Region
