// The INI reader on arbitrary text: no crash, and writing what was read and reading it again
// gives the same text (settings survive a save).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/base/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vx::IniFile ini = vx::IniFile::parse(text);
    for (const std::string& s : ini.sections())
        for (const std::string& k : ini.keys(s)) {
            (void)ini.readInteger(s, k, 0);
            (void)ini.readString(s, k);
        }
    const std::string once = ini.toText();
    const std::string twice = vx::IniFile::parse(once).toText();
    if (once != twice) std::abort();
    return 0;
}
