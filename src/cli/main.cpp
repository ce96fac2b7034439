#include <iostream>

#include "core/base/paths.h"
#include "cli.h"

int main(int argc, char** argv) {
    argc = vx::takeHomeOption(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    return vx::cli::run(args, std::cout, std::cerr);
}
