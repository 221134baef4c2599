// The SDK's emoji table: the items a picker shows, their sections, a longest-match lookup over
// UTF-16 text, the ASCII emoticons and the splitting of UTF-8 text into its emoji.
//
// Init() must run once, before other threads use the module; afterwards everything here is
// read-only and may be called from any thread.
#pragma once

#include <QChar>
#include <QString>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velmora::Emoji {

// One item of the table. Items live inside the module from Init() until exit; callers get
// pointers to read-only items.
class One {
public:
    // Only the module makes items; the tag keeps accidental construction out of other code.
    struct CreationTag {};

    One(QString id, std::uint16_t column, std::uint16_t row, bool marked, bool hasVariants, One const* base,
        CreationTag)
        : id(std::move(id)), column(column), row(row), marked(marked), hasVariants(hasVariants), base(base) {}

    QString id;             // the item's sequence; refers to the module's constant text
    std::uint16_t column;   // cell in a sprite grid of 40 columns
    std::uint16_t row;      // and 55 rows
    bool marked;            // marker flag carried for the users of the items
    bool hasVariants;       // the next five items are this item's skin-tone variants
    One const* base;        // for a skin-tone variant, the item it varies; otherwise null
};

enum class Section : int {
    People = 0,
    Nature = 1,
    Food = 2,
    Activity = 3,
    Travel = 4,
    Objects = 5,
    Symbols = 6,
};

// Builds the item list; later calls do nothing. Not synchronised.
void Init();

// The item at a 0-based position, or null when out of range (always null before Init()).
One const* ByIndex(int position);

// The longest item at `begin` (U+FE0F after any code unit is absorbed), or null. On a match,
// `*length` (when not null) receives the number of code units consumed; otherwise it is left alone.
// Null before Init().
One const* FindImpl(QChar const* begin, QChar const* end, int* length);

// The item for the ASCII emoticon at `begin` (":-)", "<3", ...), or null; on a match `*length`
// (when not null) receives its length. Null before Init().
One const* FindReplace(QChar const* begin, QChar const* end, int* length);

// Number of entries of a section; 0 for a value that names no section.
int GetSectionCount(Section section);

// The items of a section in picker order, skin-tone variants left out (reach them through their
// base). Empty for a value that names no section, and before Init().
std::vector<One const*> GetSection(Section section);

// Every section's items, one section after another. Empty before Init().
std::vector<One const*> GetAllEmoji();

// The emoji found in a UTF-8 text, in order, each as the item's stored UTF-8 sequence.
// Invalid UTF-8 is skipped. Throws std::runtime_error when Init() has not run.
std::vector<std::string> splitEmoji(std::string const& text);

}  // namespace velmora::Emoji
