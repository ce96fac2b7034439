#include <cstdlib>
#include <iostream>

#include "core/base/paths.h"
#include "cli.h"

// The sanitizers check for leaks at a normal exit, so their builds keep it.
#if defined(__SANITIZE_ADDRESS__)
#define VX_NORMAL_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define VX_NORMAL_EXIT 1
#endif
#endif

int main(int argc, char** argv) {
    argc = vx::takeHomeOption(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    const int code = vx::cli::run(args, std::cout, std::cerr);
#ifndef VX_NORMAL_EXIT
    // Every file is written and closed by now: the process ends without joining the worker threads
    // and handing a picture's worth of memory back page by page, which costs tens of milliseconds.
    std::cout.flush();
    std::cerr.flush();
    std::_Exit(code);
#else
    return code;
#endif
}
