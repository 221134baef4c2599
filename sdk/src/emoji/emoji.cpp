// The emoji module: the item list made from the generated tables, the picker sections, the
// ASCII emoticons and the splitting of UTF-8 text into emoji.
#include "velmora/emoji/emoji.h"

#include <QList>

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "emoji_data.h"
#include "velmora/core/utf.h"

namespace velmora::Emoji {

namespace {

using detail::DataStruct;

// GetSection() spells out the section numbers 0 to 6 and kSectionRuns is indexed with them, so a
// table with another number of sections must stop the build here.
static_assert(detail::kSectionCount == 7, "the table must have one section per Section value");

// Copies of the constant tables, made when the program is loaded.
QList<DataStruct> const Data(std::begin(detail::kRecords), std::end(detail::kRecords));
QList<std::uint16_t> const SectionData(std::begin(detail::kSectionData), std::end(detail::kSectionData));

// The item with number n sits at position n - 1. ByIndex(), the section vectors and the variants'
// base links all hold pointers into this vector, so it must not grow or be reordered once Init()
// has filled it.
std::vector<One> Items;
bool isInitialized = false;

struct Emoticon {
    std::u16string_view text;
    int item;  // item number
};

// Among these only ">(" is a prefix of another (">(("); the longest match wins.
constexpr Emoticon kEmoticons[] = {
    {u":-D", 2},  {u"xD", 5},   {u":-)", 10}, {u"O:)", 11}, {u";-)", 14}, {u"3-)", 15}, {u"8-)", 16},
    {u":-*", 20}, {u":-p", 21}, {u";-P", 22}, {u"B-)", 28}, {u":]", 31},  {u":-(", 33}, {u"3(", 34},
    {u":((", 42}, {u">(", 44},  {u">((", 45}, {u":|", 47},  {u"8o", 53},  {u"8|", 55},  {u":o", 57},
    {u";o", 58},  {u":'(", 59}, {u":_(", 62}, {u":X", 73},  {u"}:)", 76}, {u"<3", 1644},
};

// Turns a stretch of the section table into item pointers, in table order. A negative count gives
// an empty result, and a stretch that runs past the table is cut at its end. Items must already be
// filled, because its elements are addressed here.
std::vector<One const*> FillSection(int start, int count) {
    std::vector<One const*> result;
    result.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (qsizetype i = start; i < SectionData.size() && i < qsizetype(start) + count; ++i)
        result.push_back(&Items[SectionData[i]]);
    return result;
}

// One instantiation per section, so that each section's vector is built once, on first use,
// independently of the others.
template <int SectionValue>
std::vector<One const*> const& SectionResult() {
    // A function-local static is initialised once, on the first call, and never rebuilt. A call
    // before Init() would therefore fix bad pointers for the rest of the run, which is why
    // GetSection() checks the flag first.
    static std::vector<One const*> const result =
        FillSection(detail::kSectionRuns[SectionValue].start, detail::kSectionRuns[SectionValue].count);
    return result;
}

}  // namespace

// Must run before lookups give results; a repeated call returns at once and leaves the pointers
// already handed out intact.
void Init() {
    if (isInitialized) return;
    // Full size up front: variants point at their bases inside this vector.
    Items.reserve(static_cast<std::size_t>(Data.size()));
    // Records store a length but no start, so the start is the running sum of the lengths before
    // it: after sequences of 2 and 4 units the third begins at unit 6. Records must be walked in
    // table order.
    qsizetype offset = 0;
    for (DataStruct const& record : Data) {
        // Base numbers count from 1 and 0 means no base, so base 5 is found at position 4. The
        // generator writes a base ahead of its variants, so that element already exists here.
        One const* base = record.baseIndex() != 0 ? &Items[record.baseIndex() - 1] : nullptr;
        // fromRawData() makes a string that refers to kIdData without copying it; this holds
        // because the table lives as long as the program.
        Items.emplace_back(
            QString::fromRawData(reinterpret_cast<QChar const*>(detail::kIdData + offset), record.length()),
            static_cast<std::uint16_t>(record.column()), static_cast<std::uint16_t>(record.row()), record.marked(),
            record.hasVariants(), base, One::CreationTag{});
        offset += record.length();
    }
    isInitialized = true;
}

// Takes a 0-based position, unlike the 1-based item numbers of the tables. Anything out of range
// gives null, and so does every position while Items is still empty.
One const* ByIndex(int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= Items.size()) return nullptr;
    return &Items[static_cast<std::size_t>(position)];
}

// Matches only at `begin`, without searching further on. `*length` stays untouched when nothing
// matches.
One const* FindImpl(QChar const* begin, QChar const* end, int* length) {
    if (!isInitialized) return nullptr;
    int const item = detail::FindIndex(begin, end, length);
    return item != 0 ? ByIndex(item - 1) : nullptr;
}

// Compares the start of the text with each emoticon and keeps the longest that fits. For ">((" the
// entry ">(" matches first and is then replaced by ">((", with a length of 3. `*length` is written
// only on a match.
One const* FindReplace(QChar const* begin, QChar const* end, int* length) {
    if (!isInitialized || begin == nullptr || end <= begin) return nullptr;
    auto const available = static_cast<std::size_t>(end - begin);
    Emoticon const* best = nullptr;
    for (Emoticon const& emoticon : kEmoticons) {
        // Also keeps std::equal() inside the text, as it reads as many characters as the emoticon
        // has.
        if (emoticon.text.size() > available) continue;
        if (best != nullptr && emoticon.text.size() <= best->text.size()) continue;
        bool const same = std::equal(emoticon.text.begin(), emoticon.text.end(), begin,
                                     [](char16_t unit, QChar c) { return unit == c.unicode(); });
        if (same) best = &emoticon;
    }
    if (best == nullptr) return nullptr;
    if (length != nullptr) *length = static_cast<int>(best->text.size());
    return ByIndex(best->item - 1);
}

// Reads only the constant tables, so it gives the right count even before Init(), when
// GetSection() still returns an empty vector.
int GetSectionCount(Section section) {
    int const value = static_cast<int>(section);
    if (value < 0 || value >= detail::kSectionCount) return 0;
    return detail::kSectionRuns[value].count;
}

std::vector<One const*> GetSection(Section section) {
    // Before Init() the cached vectors would point at nothing; build none and give nothing.
    if (!isInitialized) return {};
    // The section has to be a compile-time template argument, hence one case per value. The caller
    // receives a copy of the cached vector.
    switch (section) {
    case Section::People: return SectionResult<0>();
    case Section::Nature: return SectionResult<1>();
    case Section::Food: return SectionResult<2>();
    case Section::Activity: return SectionResult<3>();
    case Section::Travel: return SectionResult<4>();
    case Section::Objects: return SectionResult<5>();
    case Section::Symbols: return SectionResult<6>();
    }
    return {};
}

std::vector<One const*> GetAllEmoji() {
    if (!isInitialized) return {};
    // All sections lie back to back in SectionData, so the whole table is read as one run. The
    // vector is built anew on each call.
    return FillSection(0, static_cast<int>(SectionData.size()));
}

// Returns the emoji in the order they occur, repeats included, and drops all other text. Each
// string is the item's stored sequence, so its U+FE0F units follow the table and not the input.
std::vector<std::string> splitEmoji(std::string const& text) {
    if (!isInitialized) throw std::runtime_error("Should call Emoji::Init() before splitting");
    std::u16string const units = velmora::experimental::utf8_to_utf16(text);
    QString const string = QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));

    std::vector<std::string> result;
    QChar const* cursor = string.constData();
    QChar const* const end = cursor + string.size();
    while (cursor != end) {
        int length = 0;
        int const item = detail::FindIndex(cursor, end, &length);
        if (item == 0) {
            // Steps one code unit, which may land inside a surrogate pair. The low half then
            // matches nothing, since no item begins with one.
            ++cursor;
            continue;
        }
        result.push_back(Items[static_cast<std::size_t>(item - 1)].id.toUtf8().toStdString());
        // The length counts absorbed U+FE0F units too and is at least 1 on a match, so the loop
        // always moves forward.
        cursor += length;
    }
    return result;
}

}  // namespace velmora::Emoji
