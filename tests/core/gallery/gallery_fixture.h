#pragma once
// A scratch program folder with small data pictures for every kind the gallery reads (so the
// tests never depend on the generated library), and the small test photo.
#include <filesystem>
#include <string>

#include "core/base/image.h"
#include "core/base/paths.h"
#include "core/document/picture_io.h"
#include "core/effects/data_library.h"
#include "core/imageops/geometry.h"
#include "support/test_support.h"

namespace vx::test {

// Dark at the top, white at the bottom ("Down.jpg": the effect lands in the upper part), and the
// other three masks as the rule of each area says.
inline Image areaMaskPicture(int which, int w, int h) {
    Image m(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int v = 0;
            switch (which) {
                case 0: v = y * 255 / (h - 1); break;                  // Down
                case 1: v = 255 - y * 255 / (h - 1); break;            // Up
                case 2: v = (y > h / 3 && y < 2 * h / 3) ? 0 : 255; break;  // Edges
                default: {                                             // VinMax
                    const int dx = 2 * x - w, dy = 2 * y - h;
                    v = dx * dx * h * h + dy * dy * w * w < w * w * h * h / 2 ? 0 : 255;
                }
            }
            m.set(x, y, rgb(v, v, v));
        }
    return m;
}

/// The scratch program folder (made once per test run) and setProgramDir pointing at it.
inline std::string galleryProgramDir() {
    static const std::string dir = [] {
        const std::string d = scratchDir("gallery_program");
        using K = effects::DataKind;
        const K kinds[] = {K::Gradients, K::ColorLights, K::Night,     K::Lights,  K::SpecLights, K::Spot,
                           K::Stars,     K::Atmos,       K::FireLight, K::Ancient, K::Textures,   K::Wood};
        for (K k : kinds)
            for (int small = 0; small < 2; ++small) {
                const std::string folder = d + (small ? "/Data/Small/" : "/Data/Full/") + effects::kindFolder(k);
                std::filesystem::create_directories(folder);
                for (int n = 0; n < 18; ++n)
                    document::writeImage(folder + "/" + std::to_string(n) + ".jpg",
                                         noiseImage(small ? 24 : 40, small ? 16 : 30, 1000 + 37 * int(k) + n));
            }
        document::writeImage(d + "/Data/Pencil.jpg", noiseImage(32, 32, 99));
        std::filesystem::create_directories(d + "/Area");
        const char* masks[] = {"Down.jpg", "Up.jpg", "Edges.jpg", "VinMax.jpg"};
        for (int i = 0; i < 4; ++i) document::writeImage(d + "/Area/" + masks[i], areaMaskPicture(i, 60, 45));
        return d;
    }();
    setProgramDir(dir);
    return dir;
}

/// A small photo (48 x 31, tests/fixtures/chelsea_48.png): real edges, flat parts and colours.
inline Image smallPhoto() {
    static const Image photo = document::readImage(fixturesDir() + "/chelsea_48.png");
    return photo;
}

}  // namespace vx::test
