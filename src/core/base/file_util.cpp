#include "file_util.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace vx {

bool writeFileAtomically(const std::string& path, std::string_view bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    std::random_device rd;
    std::string tmpName(1, '.');  // built by appending: GCC 12 warns falsely on "." + string
    tmpName += target.filename().string();
    tmpName += ".tmp";
    tmpName += std::to_string(rd());
    const fs::path tmp = dir / tmpName;
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        f.flush();
        if (!f) {
            f.close();
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, target, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

bool readFileBytes(const std::string& path, std::string& out, size_t maxBytes) {
    // One sized read for a regular file: going through a stringstream copied a 72 MB picture three
    // times. Anything else (a pipe; a folder, whose read fails) goes through the chunked loop, which
    // stops at maxBytes: /dev/zero would otherwise be read until memory runs out.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string bytes;
    struct stat st {};
    bool ok = true;
    if (::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        ok = uint64_t(st.st_size) <= maxBytes;
        if (ok) {
            bytes.resize(size_t(st.st_size));
            ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
        }
    }
    char buf[65536];
    for (size_t n; ok && (n = std::fread(buf, 1, sizeof buf, f)) > 0;) {
        ok = n <= maxBytes - std::min(maxBytes, bytes.size());
        if (ok) bytes.append(buf, n);
    }
    ok = ok && !std::ferror(f);
    std::fclose(f);
    if (!ok) return false;
    out = std::move(bytes);
    return true;
}

std::string lowerExtension(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 >= name.size()) return {};
    std::string ext = name.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

}  // namespace vx
