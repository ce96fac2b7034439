#pragma once
// INI files as Vexlane reads and writes them: [Section] lines and key=value lines, no quoting.
// Section and key order are kept as read, new keys are appended, so a file survives a round trip.
// Sections and keys are found through hash tables, so reading, looking up and writing stay linear
// in the file's size however many keys a hand-edited file holds.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vx {

class IniFile {
public:
    IniFile() = default;
    /// Parse text. Lines without '=' outside a section header are ignored; keys and section names
    /// are matched case-insensitively (as INI files traditionally are), values are kept as written.
    static IniFile parse(std::string_view text);
    /// Read a file; a missing or unreadable file gives an empty IniFile.
    static IniFile load(const std::string& path);

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    std::string readString(std::string_view section, std::string_view key, std::string_view def = {}) const;
    /// Lenient integer: optional spaces and sign, decimal digits or "0x"/"$" hex; anything that is
    /// not a whole number (or overflows int) gives def.
    int readInteger(std::string_view section, std::string_view key, int def) const;
    bool hasKey(std::string_view section, std::string_view key) const;
    bool hasSection(std::string_view section) const;

    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, int value);
    /// Costs the length of the section (the keys after it move up).
    void eraseKey(std::string_view section, std::string_view key);

    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

    /// Text with CR LF line ends.
    std::string toText() const;
    /// Write through a temporary file renamed over the target; false when it cannot be written.
    bool save(const std::string& path) const;

private:
    // Hash and equality that ignore ASCII case the way std::tolower does, usable with a
    // string_view so a lookup allocates nothing.
    struct FoldedHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const;
    };
    struct FoldedEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    // Name as first written -> position in the owning vector.
    using Index = std::unordered_map<std::string, size_t, FoldedHash, FoldedEqual>;

    struct Entry {
        std::string key, value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        Index keys;
        Entry* find(std::string_view key);
        const Entry* find(std::string_view key) const;
        void append(std::string_view key, std::string_view value);
    };
    Section* find(std::string_view name);
    const Section* find(std::string_view name) const;
    Section& findOrAdd(std::string_view name);
    std::vector<Section> sections_;
    Index sectionIndex_;
};

/// Lenient integer parse used by IniFile::readInteger and description files.
std::optional<int> parseIntLenient(std::string_view text);

}  // namespace vx
