// The user's territory, country code and language code, from the system locale.
#pragma once

#include <QLocale>
#include <QString>

namespace Base::Region {

// The territory of the system locale's country code; otherwise the system locale's own territory
// (flag false) or QLocale::AnyTerritory (flag true).
QLocale::Territory country(bool flag);
// "US" for "en_US"; empty when the locale name has no "_".
QString countryCode();
// "en-US" for "en_US".
QString languageCode();

}  // namespace Base::Region
