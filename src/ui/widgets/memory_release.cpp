/*
 * Trims the C library's heaps and reads the process's resident size from the kernel's status text.
 */
#include "ui/widgets/memory_release.h"

#include <fstream>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vx::ui {

void releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        // Drops the rest of the line, so the next read starts at a key.
        status.ignore(4096, '\n');
    }
    return 0;
}

}  // namespace vx::ui
