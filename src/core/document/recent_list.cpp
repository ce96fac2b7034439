/*
 * Keeps the recent files as a vector whose front is the newest entry. The constructor and add()
 * both cut it to kMaxEntries, so the limit holds whether entries come from a file or one at a
 * time. Text read from disk goes through parse(), and save() writes what toText() builds.
 */
#include "recent_list.h"

#include <algorithm>

#include "core/base/file_util.h"
#include "settings.h"

namespace vx::document {

RecentList::RecentList(std::vector<std::string> paths) : paths_(std::move(paths)) {
    if (paths_.size() > size_t(kMaxEntries)) paths_.resize(size_t(kMaxEntries));
}

bool RecentList::contains(const std::string& path) const {
    return std::find(paths_.begin(), paths_.end(), path) != paths_.end();
}

bool RecentList::add(const std::string& path) {
    if (contains(path)) return false;
    // Inserting comes before trimming: a full list grows to ten for a moment, then the resize
    // drops index 9, the oldest.
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > size_t(kMaxEntries)) paths_.resize(size_t(kMaxEntries));
    return true;
}

RecentList RecentList::parse(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string> lines;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        // Without a line feed, nl is npos and substr takes the whole rest, so an unterminated last
        // line still counts; the break below then ends the loop.
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    // A hand-edited longer list keeps its newest entries.
    return RecentList(std::move(lines));
}

std::string RecentList::toText() const {
    std::string out;
    for (const std::string& p : paths_) {
        out += p;
        out += "\r\n";
    }
    return out;
}

RecentList RecentList::load(const std::string& file) {
    std::string bytes;
    if (!readFileBytes(file, bytes)) return {};
    return parse(bytes);
}

bool RecentList::save(const std::string& file) const { return writeFileAtomically(file, toText()); }

RecentList RecentList::loadDefault() { return load(settingsReadPath(kRecentFileName)); }

bool RecentList::saveDefault() const { return save(settingsWritePath(kRecentFileName)); }

}  // namespace vx::document
