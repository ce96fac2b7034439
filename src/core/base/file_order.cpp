/*
 * Sorts file names so that numbers inside them count by value. The comparison walks both names
 * together, taking digit runs whole and other bytes singly, and the folder listing uses it as its
 * sort order.
 */
#include "core/base/file_order.h"

#include <algorithm>
#include <filesystem>

namespace vx {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char fold(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
}  // namespace

bool fileNameLess(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // Leading zeros are skipped but the last digit stays, so "000" compares as "0". Runs are
        // never converted to integers, so long ones cannot overflow.
        if (isDigit(a[i]) && isDigit(b[j])) {
            while (i + 1 < a.size() && a[i] == '0' && isDigit(a[i + 1])) ++i;
            while (j + 1 < b.size() && b[j] == '0' && isDigit(b[j + 1])) ++j;
            const size_t i0 = i, j0 = j;
            while (i < a.size() && isDigit(a[i])) ++i;
            while (j < b.size() && isDigit(b[j])) ++j;
            if (i - i0 != j - j0) return i - i0 < j - j0;  // more digits: the larger number
            const int c = a.substr(i0, i - i0).compare(b.substr(j0, j - j0));
            if (c != 0) return c < 0;
            continue;
        }
        // Unsigned, so UTF-8 bytes above 127 sort after ASCII.
        const unsigned char ca = static_cast<unsigned char>(fold(a[i])), cb = static_cast<unsigned char>(fold(b[j]));
        if (ca != cb) return ca < cb;
        ++i;
        ++j;
    }
    if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
    // "02" and "2" tie up to here; bytes put "02" first, and only identical names stay equivalent.
    return a < b;
}

std::vector<std::string> listFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(folder), ec), end; !ec && it != end; it.increment(ec)) {
        // An entry whose type cannot be read is skipped; increment then sets ec afresh.
        if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end(), [](const std::string& x, const std::string& y) { return fileNameLess(x, y); });
    return names;
}

}  // namespace vx
