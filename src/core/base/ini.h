#pragma once
// INI files as Vexlane reads and writes them: [Section] lines and key=value lines, no quoting.
// Section and key order are kept as read, new keys are appended, so a file survives a round trip.
#include <optional>
#include <string>
#include <string_view>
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
    void eraseKey(std::string_view section, std::string_view key);

    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

    /// Text with CR LF line ends.
    std::string toText() const;
    /// Write through a temporary file renamed over the target; false when it cannot be written.
    bool save(const std::string& path) const;

private:
    struct Entry {
        std::string key, value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    Section* find(std::string_view name);
    const Section* find(std::string_view name) const;
    std::vector<Section> sections_;
};

/// Lenient integer parse used by IniFile::readInteger and description files.
std::optional<int> parseIntLenient(std::string_view text);

}  // namespace vx
