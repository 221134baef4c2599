// The emoji module's constant tables and matcher, as the build generates them from the emoji
// table (see generator/). Private to the module.
#pragma once

#include <QChar>

#include <cstdint>

#include "emoji_tables.h"

namespace velmora::Emoji::detail {

// One packed item record, laid out byte by byte so that it reads the same on every host.
struct DataStruct {
    std::uint8_t bytes[6];

    // Item number of the item this one is a skin-tone variant of, 0 for any other item.
    int baseIndex() const { return (bytes[0] | (bytes[1] << 8)) & 0x0FFF; }
    // Length of the sequence in UTF-16 code units.
    int length() const { return bytes[2] & 0x3F; }
    int column() const { return bytes[3] & 0x3F; }
    int row() const { return bytes[4] & 0x3F; }
    bool marked() const { return (bytes[4] & 0x40) != 0; }
    bool hasVariants() const { return (bytes[4] & 0x80) != 0; }
};
static_assert(sizeof(DataStruct) == 6);

// A picker section's stretch of the section table.
struct SectionRun {
    int start;
    int count;
};

extern DataStruct const kRecords[kItemCount];
// The sequences of all items back to back in item order.
extern char16_t const kIdData[kIdUnits];
// 0-based item positions, section after section; skin-tone variants are not listed.
extern std::uint16_t const kSectionData[kSectionEntries];
extern SectionRun const kSectionRuns[kSectionCount];

// Item number (1-based) of the longest item at `begin`, U+FE0F absorbed after every unit read;
// 0 when none. On a match `*length` (when given) receives the code units consumed.
int FindIndex(QChar const* begin, QChar const* end, int* length);

}  // namespace velmora::Emoji::detail
