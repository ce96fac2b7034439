/*
 * Turns INI text into ordered sections of key/value entries and back again. Each level pairs a
 * vector, which keeps the file order, with a hash index from the case-folded name to a position in
 * that vector; the two must change together. Reads go from section to entry through the indexes
 * and fall back to the caller's default, while writes add whatever section or key is absent.
 * Pointers and references to sections or entries hold only until the vector they point into grows
 * or shrinks.
 */
#include "ini.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "file_util.h"

namespace vx {
namespace {

// Returns a view into the caller's text, so nothing is copied. The unsigned char casts matter
// because isspace is undefined for negative values, which bytes above 127 would give where char is
// signed.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

int fold(char c) { return std::tolower(static_cast<unsigned char>(c)); }

}  // namespace

// Has to fold through the same function as FoldedEqual; if one changed alone, names that compare
// equal could land in different buckets and lookups would miss them.
size_t IniFile::FoldedHash::operator()(std::string_view s) const {
    // FNV-1a over the folded bytes: equal under FoldedEqual means equal hashes.
    uint64_t h = 14695981039346656037ull;
    for (char c : s) h = (h ^ uint64_t(fold(c))) * 1099511628211ull;
    return size_t(h);
}

bool IniFile::FoldedEqual::operator()(std::string_view a, std::string_view b) const {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return fold(x) == fold(y); });
}

IniFile::Entry* IniFile::Section::find(std::string_view key) {
    const auto it = keys.find(key);
    return it == keys.end() ? nullptr : &entries[it->second];
}
const IniFile::Entry* IniFile::Section::find(std::string_view key) const {
    const auto it = keys.find(key);
    return it == keys.end() ? nullptr : &entries[it->second];
}
// Expects the caller to have checked that the key is absent: the index would keep the old position
// while a second entry was still pushed. The position is taken before the push, so it is the new
// entry's own.
void IniFile::Section::append(std::string_view key, std::string_view value) {
    keys.emplace(std::string(key), entries.size());
    entries.push_back(Entry{std::string(key), std::string(value)});
}

std::optional<int> parseIntLenient(std::string_view text) {
    std::string_view s = trim(text);
    if (s.empty()) return std::nullopt;
    // The sign comes before any base prefix, so "-0x10" gives -16, while "- 5" fails because a
    // space is not a digit.
    bool neg = false;
    if (s.front() == '+' || s.front() == '-') {
        neg = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    } else if (!s.empty() && s[0] == '$') {
        base = 16;
        s.remove_prefix(1);
    }
    // Catches a lone sign or prefix such as "-", "0x" or "$", which would otherwise read as 0.
    if (s.empty()) return std::nullopt;
    long long v = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return std::nullopt;
        v = v * base + d;
        // Checking after every digit keeps v within 32 bits before the next multiplication, so the
        // long long cannot overflow however long the text is.
        if (v > 0xFFFFFFFFll) return std::nullopt;
    }
    if (neg) v = -v;
    if (v > INT_MAX || v < INT_MIN) {
        // Hex values up to 0xFFFFFFFF read as the bit pattern, as colour values are written.
        if (base == 16 && !neg && v <= 0xFFFFFFFFll) return static_cast<int>(static_cast<unsigned>(v));
        return std::nullopt;
    }
    return static_cast<int>(v);
}

IniFile IniFile::parse(std::string_view text) {
    IniFile ini;
    // Skips a UTF-8 byte order mark, which would otherwise stick to the first line and hide a
    // header there.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF)
        text.remove_prefix(3);
    Section* cur = nullptr;  // stays valid until the next header, the only place sections are added
    size_t pos = 0;
    // With pos equal to the size, one last empty line is read and skipped, so text with or without
    // a final newline parses alike.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        // Trimming also removes the CR of a CR LF line end.
        std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        // Comment and blank lines are not stored, so toText does not write them back.
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            if (close == std::string_view::npos) continue;
            // A header seen twice, in whatever case, returns to the first section of that name,
            // and its keys are added there. Text after the bracket is ignored.
            cur = &ini.findOrAdd(trim(line.substr(1, close - 1)));
            continue;
        }
        // The first '=' splits the line, so "a=b=c" gives key "a" and value "b=c". Keys ahead of
        // the first header have no section and are dropped.
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || !cur) continue;
        const std::string_view key = trim(line.substr(0, eq));
        const std::string_view val = trim(line.substr(eq + 1));
        if (key.empty()) continue;
        // A repeated key keeps its first value, as the classic INI reader does.
        if (!cur->find(key)) cur->append(key, val);
    }
    return ini;
}

IniFile IniFile::load(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return IniFile{};
    std::ostringstream ss;
    ss << f.rdbuf();
    return parse(ss.str());
}

IniFile::Section* IniFile::find(std::string_view name) {
    const auto it = sectionIndex_.find(name);
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}
const IniFile::Section* IniFile::find(std::string_view name) const {
    const auto it = sectionIndex_.find(name);
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}
// The returned reference is good until another section is added, since push_back may move the
// whole vector.
IniFile::Section& IniFile::findOrAdd(std::string_view name) {
    if (Section* s = find(name)) return *s;
    sectionIndex_.emplace(std::string(name), sections_.size());
    sections_.push_back(Section{std::string(name), {}, {}});
    return sections_.back();
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    const Section* s = find(section);
    const Entry* e = s ? s->find(key) : nullptr;
    if (!e) return std::nullopt;
    return e->value;
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view def) const {
    auto v = value(section, key);
    return v ? *v : std::string(def);
}

int IniFile::readInteger(std::string_view section, std::string_view key, int def) const {
    auto v = value(section, key);
    if (!v) return def;
    auto n = parseIntLenient(*v);
    // A value that is present but not a number gives def, just as an absent one does.
    return n ? *n : def;
}

bool IniFile::hasKey(std::string_view section, std::string_view key) const { return value(section, key).has_value(); }
bool IniFile::hasSection(std::string_view section) const { return find(section) != nullptr; }

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    Section& s = findOrAdd(section);
    // Replacing a value keeps the entry's position and the key's first spelling.
    if (Entry* e = s.find(key)) e->value = std::string(value);
    else s.append(key, value);
}

void IniFile::writeInteger(std::string_view section, std::string_view key, int value) {
    writeString(section, key, std::to_string(value));
}

void IniFile::eraseKey(std::string_view section, std::string_view key) {
    Section* s = find(section);
    if (!s) return;
    const auto it = s->keys.find(key);
    if (it == s->keys.end()) return;
    // The position is copied out first because erasing the index entry invalidates the iterator.
    const size_t at = it->second;
    s->keys.erase(it);
    s->entries.erase(s->entries.begin() + std::ptrdiff_t(at));
    // Entries behind the removed one moved up a place, so their positions follow: with keys at 0,
    // 1 and 2, erasing the one at 1 turns 2 into 1. The section stays even when its last key goes.
    for (auto& k : s->keys)
        if (k.second > at) --k.second;
}

std::vector<std::string> IniFile::sections() const {
    std::vector<std::string> r;
    r.reserve(sections_.size());
    for (auto& s : sections_) r.push_back(s.name);
    return r;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    std::vector<std::string> r;
    if (const Section* s = find(section)) {
        r.reserve(s->entries.size());
        for (auto& e : s->entries) r.push_back(e.key);
    }
    return r;
}

std::string IniFile::toText() const {
    size_t size = 0;
    for (const Section& s : sections_) {
        // The 6 covers two brackets, CR LF and the blank line between sections; the 3 below covers
        // '=' and CR LF. The first section has no blank line before it, so the reserve is 2 bytes
        // more than needed.
        size += s.name.size() + 6;
        for (const Entry& e : s.entries) size += e.key.size() + e.value.size() + 3;
    }
    std::string out;
    out.reserve(size);
    for (size_t i = 0; i < sections_.size(); ++i) {
        if (i) out += "\r\n";
        out.append("[").append(sections_[i].name).append("]\r\n");
        for (const Entry& e : sections_[i].entries) out.append(e.key).append("=").append(e.value).append("\r\n");
    }
    return out;
}

bool IniFile::save(const std::string& path) const { return writeFileAtomically(path, toText()); }

}  // namespace vx
