// Build-time generator of the emoji module: reads the emoji table (data/emoji.txt) and writes
// the constant tables and the longest-match matcher as C++ (a header of counts and a source).
// The matcher is emitted as nested switch statements so that matching needs no lookup
// structure at run time and does a fixed amount of work per code unit.
//
// Usage: emoji_generator <emoji.txt> <output header> <output source>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr char32_t kVariationSelector16 = 0xFE0F;
constexpr char32_t kTones[5] = {0x1F3FB, 0x1F3FC, 0x1F3FD, 0x1F3FE, 0x1F3FF};
constexpr int kSpriteColumns = 40;

// Limits of the packed record fields.
constexpr int kMaxLength = 0x3F;
constexpr int kMaxBaseIndex = 0x0FFF;
constexpr int kMaxRow = 0x3F;

struct Item {
    std::vector<char32_t> codePoints;  // as stored, U+FE0F included
    int baseIndex = 0;                 // item number of the base, 0 when not a variant
    bool marked = false;
    bool hasVariants = false;
    int line = 0;
};

struct Section {
    std::string name;
    std::vector<int> positions;  // 0-based positions of the items listed (no variants)
};

struct Table {
    std::vector<Item> items;
    std::vector<Section> sections;
};

[[noreturn]] void fail(std::string const& file, int line, std::string const& message) {
    std::cerr << file << ':' << line << ": error: " << message << '\n';
    std::exit(1);
}

std::u16string toUtf16(std::vector<char32_t> const& codePoints) {
    std::u16string units;
    for (char32_t cp : codePoints) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(cp));
        }
    }
    return units;
}

// The matcher key: U+FE0F is absorbed while matching, so it takes no part in the key.
std::u16string keyOf(Item const& item) {
    std::u16string key;
    for (char16_t unit : toUtf16(item.codePoints))
        if (unit != kVariationSelector16) key.push_back(unit);
    return key;
}

Table readTable(std::string const& path) {
    std::ifstream in(path);
    if (!in) fail(path, 0, "cannot open the emoji table");
    Table table;
    std::string text;
    int lineNumber = 0;
    while (std::getline(in, text)) {
        ++lineNumber;
        if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream words(text);
        std::string word;
        if (!(words >> word)) continue;
        if (word == "section") {
            Section section;
            if (!(words >> section.name)) fail(path, lineNumber, "section without a name");
            table.sections.push_back(section);
            continue;
        }
        if (table.sections.empty()) fail(path, lineNumber, "item before the first section");
        Item item;
        item.line = lineNumber;
        do {
            if (word == "tones") {
                item.hasVariants = true;
            } else if (word == "marked") {
                item.marked = true;
            } else {
                if (item.hasVariants || item.marked)
                    fail(path, lineNumber, "code point after a word: " + word);
                std::size_t used = 0;
                unsigned long value = 0;
                try {
                    value = std::stoul(word, &used, 16);
                } catch (std::exception const&) {
                    used = 0;
                }
                if (used != word.size() || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
                    fail(path, lineNumber, "not a code point: " + word);
                item.codePoints.push_back(static_cast<char32_t>(value));
            }
        } while (words >> word);
        if (item.codePoints.empty()) fail(path, lineNumber, "item without code points");
        if (item.codePoints.front() == kVariationSelector16)
            fail(path, lineNumber, "an item cannot begin with U+FE0F");

        table.sections.back().positions.push_back(static_cast<int>(table.items.size()));
        table.items.push_back(item);
        if (item.hasVariants) {
            int const baseNumber = static_cast<int>(table.items.size());
            for (char32_t tone : kTones) {
                Item variant;
                variant.line = lineNumber;
                variant.baseIndex = baseNumber;
                variant.codePoints = item.codePoints;
                variant.codePoints.insert(variant.codePoints.begin() + 1, tone);
                table.items.push_back(variant);
            }
        }
    }
    if (table.items.empty()) fail(path, lineNumber, "the table is empty");
    return table;
}

// Prefix tree over the keys; `item` is the item number of the key ending at the node.
struct Node {
    int item = 0;
    std::map<char16_t, std::unique_ptr<Node>> children;
};

Node buildTree(std::string const& path, Table const& table) {
    Node root;
    for (std::size_t i = 0; i < table.items.size(); ++i) {
        Node* node = &root;
        for (char16_t unit : keyOf(table.items[i])) {
            auto& child = node->children[unit];
            if (!child) child = std::make_unique<Node>();
            node = child.get();
        }
        if (node->item != 0)
            fail(path, table.items[i].line,
                 "same sequence (U+FE0F aside) as the item on line " +
                     std::to_string(table.items[node->item - 1].line));
        node->item = static_cast<int>(i + 1);
    }
    return root;
}

std::string hex(unsigned value, int width = 4) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%0*X", width, value);
    return buffer;
}

void emitNode(std::ostream& out, Node const& node, int depth) {
    std::string const indent(4 * (depth + 1), ' ');
    for (auto const& [unit, child] : node.children) {
        out << indent << "case " << hex(unit) << ":\n";
        if (child->item != 0)
            out << indent << "    found = " << child->item << "; matched = p - begin;\n";
        if (!child->children.empty()) {
            out << indent << "    VELMORA_EMOJI_NEXT_UNIT();\n";
            out << indent << "    switch (unit) {\n";
            emitNode(out, *child, depth + 1);
            out << indent << "    }\n";
        }
        out << indent << "    break;\n";
    }
}

void writeHeader(std::ostream& out, Table const& table, std::size_t idUnits, std::size_t sectionEntries) {
    out << "// Generated by emoji_generator from the emoji table. Do not edit.\n"
           "#pragma once\n\n"
           "namespace velmora::Emoji::detail {\n\n"
        << "inline constexpr int kItemCount = " << table.items.size() << ";\n"
        << "inline constexpr int kIdUnits = " << idUnits << ";\n"
        << "inline constexpr int kSectionEntries = " << sectionEntries << ";\n"
        << "inline constexpr int kSectionCount = " << table.sections.size() << ";\n\n"
        << "}  // namespace velmora::Emoji::detail\n";
}

void writeSource(std::ostream& out, std::string const& headerName, Table const& table, Node const& root) {
    out << "// Generated by emoji_generator from the emoji table. Do not edit.\n"
           "#include \"emoji_data.h\"\n"
           "#include \""
        << headerName
        << "\"\n\n"
           "#include <cstddef>\n\n"
           "namespace velmora::Emoji::detail {\n\n";

    out << "DataStruct const kRecords[kItemCount] = {\n";
    for (std::size_t i = 0; i < table.items.size(); ++i) {
        Item const& item = table.items[i];
        int const length = static_cast<int>(toUtf16(item.codePoints).size());
        int const column = static_cast<int>(i) % kSpriteColumns;
        int const row = static_cast<int>(i) / kSpriteColumns;
        if (length > kMaxLength) fail("emoji table", item.line, "sequence too long");
        if (item.baseIndex > kMaxBaseIndex) fail("emoji table", item.line, "base beyond the record's range");
        if (row > kMaxRow) fail("emoji table", item.line, "too many items for the sprite grid");
        unsigned const rowByte = row | (item.marked ? 0x40 : 0) | (item.hasVariants ? 0x80 : 0);
        out << "    {{" << hex(item.baseIndex & 0xFF, 2) << ", " << hex(item.baseIndex >> 8, 2) << ", "
            << length << ", " << column << ", " << hex(rowByte, 2) << ", 0}},\n";
    }
    out << "};\n\n";

    out << "char16_t const kIdData[kIdUnits] = {";
    std::size_t count = 0;
    for (Item const& item : table.items)
        for (char16_t unit : toUtf16(item.codePoints))
            out << (count++ % 12 == 0 ? "\n    " : " ") << hex(unit) << ',';
    out << "\n};\n\n";

    out << "std::uint16_t const kSectionData[kSectionEntries] = {";
    count = 0;
    for (Section const& section : table.sections)
        for (int position : section.positions)
            out << (count++ % 16 == 0 ? "\n    " : " ") << position << ',';
    out << "\n};\n\n";

    out << "SectionRun const kSectionRuns[kSectionCount] = {\n";
    int start = 0;
    for (Section const& section : table.sections) {
        int const entries = static_cast<int>(section.positions.size());
        out << "    {" << start << ", " << entries << "},  // " << section.name << '\n';
        start += entries;
    }
    out << "};\n\n";

    out << "// Reads one code unit, then steps over one U+FE0F right after it; stops the match at the end.\n"
           "#define VELMORA_EMOJI_NEXT_UNIT()                                      \\\n"
           "    if (p == end) break;                                               \\\n"
           "    unit = (p++)->unicode();                                           \\\n"
           "    if (p != end && p->unicode() == 0xFE0F) ++p\n\n"
           "int FindIndex(QChar const* begin, QChar const* end, int* length) {\n"
           "    if (begin == end) return 0;\n"
           "    QChar const* p = begin;\n"
           "    char16_t unit = (p++)->unicode();\n"
           "    if (p != end && p->unicode() == 0xFE0F) ++p;\n"
           "    int found = 0;\n"
           "    std::ptrdiff_t matched = 0;\n"
           "    switch (unit) {\n";
    emitNode(out, root, 0);
    out << "    }\n"
           "    if (found != 0 && length != nullptr) *length = static_cast<int>(matched);\n"
           "    return found;\n"
           "}\n\n"
           "#undef VELMORA_EMOJI_NEXT_UNIT\n\n"
           "}  // namespace velmora::Emoji::detail\n";
}

void writeFile(std::string const& path, std::string const& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out.flush()) {
        std::cerr << path << ": error: cannot write\n";
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: emoji_generator <emoji.txt> <output header> <output source>\n";
        return 2;
    }
    std::string const input = argv[1];
    std::string const headerPath = argv[2];
    Table const table = readTable(input);
    Node const root = buildTree(input, table);

    std::size_t idUnits = 0;
    for (Item const& item : table.items) idUnits += toUtf16(item.codePoints).size();
    std::size_t sectionEntries = 0;
    for (Section const& section : table.sections) sectionEntries += section.positions.size();

    std::ostringstream header;
    writeHeader(header, table, idUnits, sectionEntries);
    std::ostringstream source;
    auto const slash = headerPath.find_last_of('/');
    writeSource(source, slash == std::string::npos ? headerPath : headerPath.substr(slash + 1), table, root);
    writeFile(headerPath, header.str());
    writeFile(argv[3], source.str());
    return 0;
}
