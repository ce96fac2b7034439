// Generates Vexlane's data library (overlay pictures, masks, templates, pieces, clip art,
// textures, montage pictures, processing-choice pictures, skins, help) into a program folder.
// Deterministic: fixed seeds, the same bytes on every run.
#include <chrono>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>

#include "library.h"

// Exit codes are 2 for bad arguments or an unknown group name, 1 when painting or writing throws,
// and 0 on success.
int main(int argc, char** argv) {
    std::string out, sheets, only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sheets") == 0 && i + 1 < argc) sheets = argv[++i];
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) only = argv[++i];
        else if (out.empty()) out = argv[i];
        else {
            std::cerr << "usage: vexlane-datagen PROGRAM_DIR [--sheets DIR] [--only GROUP]\n";
            return 2;
        }
    }
    if (out.empty()) {
        std::cerr << "usage: vexlane-datagen PROGRAM_DIR [--sheets DIR] [--only GROUP]\n";
        return 2;
    }
    const auto t0 = std::chrono::steady_clock::now();
    try {
        // With no sheets folder given, the library keeps no thumbnails, so a plain run does not
        // pay for scaling and holding them.
        vx::datagen::Library lib(out, !sheets.empty());
        vx::datagen::Jobs jobs;
        using Maker = void (*)(vx::datagen::Jobs&);
        const std::pair<const char*, Maker> groups[] = {
            {"overlays", vx::datagen::makeOverlays}, {"area", vx::datagen::makeAreaMasks}, {"montage", vx::datagen::makeMontage},
            {"templates", vx::datagen::makeTemplates}, {"pieces", vx::datagen::makePieces}, {"shapes", vx::datagen::makeShapes},
            {"textures", vx::datagen::makeTextures}, {"app", vx::datagen::makeAppFiles}};
        bool any = false;
        // An empty filter lets every maker run. Table order becomes job order, which is also the
        // order in which writeInParallel merges counts and thumbnails.
        for (auto [name, make] : groups)
            if (only.empty() || only == name) {
                make(jobs);
                any = true;
            }
        // Tested before the jobs run, so a mistyped group name ends here with no picture painted.
        if (!any) {
            std::cerr << "datagen: no group named " << only << "\n";
            return 2;
        }
        lib.writeInParallel(jobs);
        // Must come after writeInParallel, which moves the jobs' thumbnails into lib only at its
        // end. If a job threw, the exception skips both the sheets and the summary.
        if (!sheets.empty()) lib.writeSheets(sheets);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::cout << "datagen: " << lib.count() << " files in " << s << " s\n";
    } catch (const std::exception& e) {
        std::cerr << "datagen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
