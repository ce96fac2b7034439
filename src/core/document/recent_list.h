#pragma once
// The recent-file list (Recent.lst): full paths, newest first, at most 9.
#include <string>
#include <string_view>
#include <vector>

namespace vx::document {

class RecentList {
public:
    static constexpr int kMaxEntries = 9;

    RecentList() = default;
    explicit RecentList(std::vector<std::string> paths);  ///< trimmed to the first 9

    const std::vector<std::string>& paths() const { return paths_; }
    int size() const { return static_cast<int>(paths_.size()); }
    bool empty() const { return paths_.empty(); }
    const std::string& at(int i) const { return paths_.at(static_cast<size_t>(i)); }
    bool contains(const std::string& path) const;

    /// The list rule of opening with the dialog: a path already listed (exact, case-sensitive)
    /// leaves the list unchanged and does not move; otherwise it becomes entry 0 and the oldest
    /// entry beyond 9 is dropped. True when the list changed.
    bool add(const std::string& path);

    /// One entry per line, empty lines kept (a final line end gives no extra entry); LF or CR LF;
    /// a UTF-8 byte-order mark is skipped. More than 9 lines keep the first (newest) 9.
    static RecentList parse(std::string_view text);
    /// Every entry followed by CR LF.
    std::string toText() const;

    /// Read a file; a missing or unreadable file gives an empty list.
    static RecentList load(const std::string& file);
    /// Replace the file (written atomically). False when it cannot be written.
    bool save(const std::string& file) const;

    /// Recent.lst at settingsReadPath / settingsWritePath (settings.h).
    static RecentList loadDefault();
    bool saveDefault() const;

private:
    std::vector<std::string> paths_;
};

inline constexpr std::string_view kRecentFileName = "Recent.lst";

}  // namespace vx::document
