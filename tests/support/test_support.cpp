/*
 * Supplies the tests with repeatable pictures, an exact picture comparison and empty folders to
 * write in. Noise is drawn from a small seeded generator, so equal seeds and sizes give equal
 * pictures. When a comparison finds a differing pixel, both pictures are written to the test
 * output folder for viewing, and the failure text names the first difference.
 */
#include "support/test_support.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vx::test {
namespace {

// One step of the SplitMix64 generator. The state is advanced through the reference, so successive
// calls give a new value each, and unsigned wrap-around keeps the sequence the same everywhere.
uint64_t mix(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void writePpm(const Image& img, const std::string& path) {
    std::ofstream f(path, std::ios::binary);
    f << "P6\n" << img.width() << " " << img.height() << "\n255\n";
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // PPM has no 1-bit form here, so set bits become white and others black. The alpha
            // plane is not written.
            Bgr p = img.isBW() ? (img.bit(x, y) ? rgb(255, 255, 255) : rgb(0, 0, 0)) : img.at(x, y);
            const char c[3] = {char(p.r), char(p.g), char(p.b)};
            f.write(c, 3);
        }
}

}  // namespace

Image noiseImage(int w, int h, uint64_t seed, bool withAlpha) {
    Image img(w, h);
    uint64_t s = seed;
    for (int y = 0; y < h; ++y) {
        uint8_t* r = img.row(y);
        // The top byte of each 64-bit value is used. The loop covers the whole stride, including
        // any padding after the last pixel.
        for (size_t i = 0; i < img.stride(); ++i) r[i] = static_cast<uint8_t>(mix(s) >> 56);
    }
    // Alpha is drawn after all the colour bytes, so a seed gives the same colours with or without
    // it.
    if (withAlpha) {
        img.ensureAlpha();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img.alphaRow(y)[x] = static_cast<uint8_t>(mix(s) >> 56);
    }
    return img;
}

Image rampImage(int w, int h) {
    Image img(w, h);
    // The masks make the ramps wrap: x = 40, y = 0 gives red 280 & 255 = 24.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.set(x, y, rgb((x * 7 + y) & 255, (y * 5 + x) & 255, (x ^ y) & 255));
    return img;
}

::testing::AssertionResult sameImage(const Image& expected, const Image& actual, const std::string& name) {
    if (expected.width() != actual.width() || expected.height() != actual.height())
        return ::testing::AssertionFailure() << name << ": size " << actual.width() << " x " << actual.height()
                                             << ", expected " << expected.width() << " x " << expected.height();
    // The format is settled first because the pixel loop reads both pictures in the way that suits
    // the expected one.
    if (expected.format() != actual.format()) return ::testing::AssertionFailure() << name << ": pixel format differs";
    // The quick byte comparison also sees row padding. If only padding differs, the loop finds no
    // pixel to report and the check goes on to alpha.
    if (expected.byteSize() != actual.byteSize() ||
        (expected.byteSize() && std::memcmp(expected.data(), actual.data(), expected.byteSize()) != 0))
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x) {
                const bool differ = expected.isBW() ? expected.bit(x, y) != actual.bit(x, y) : !(expected.at(x, y) == actual.at(x, y));
                if (!differ) continue;
                std::ostringstream what;
                if (expected.isBW()) {
                    what << int(actual.bit(x, y)) << " expected " << int(expected.bit(x, y));
                } else {
                    const Bgr e = expected.at(x, y), a = actual.at(x, y);
                    what << "rgb(" << int(a.r) << "," << int(a.g) << "," << int(a.b) << ") expected rgb(" << int(e.r) << ","
                         << int(e.g) << "," << int(e.b) << ")";
                }
                std::filesystem::create_directories(VX_TEST_OUT_DIR);
                writePpm(actual, std::string(VX_TEST_OUT_DIR) + "/" + name + ".actual.ppm");
                writePpm(expected, std::string(VX_TEST_OUT_DIR) + "/" + name + ".expected.ppm");
                return ::testing::AssertionFailure() << name << ": first difference at (" << x << ", " << y << "): " << what.str();
            }
    if (expected.hasAlpha() != actual.hasAlpha())
        return ::testing::AssertionFailure() << name << ": alpha plane " << (actual.hasAlpha() ? "present" : "absent");
    if (expected.hasAlpha())
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                if (expected.alphaRow(y)[x] != actual.alphaRow(y)[x])
                    return ::testing::AssertionFailure() << name << ": first alpha difference at (" << x << ", " << y
                                                         << "): " << int(actual.alphaRow(y)[x]) << " expected "
                                                         << int(expected.alphaRow(y)[x]);
    return ::testing::AssertionSuccess();
}

std::string scratchDir(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string dir = std::string(VX_TEST_OUT_DIR) + "/scratch/" + name;
    if (info) dir += std::string("_") + info->test_suite_name() + "_" + info->name();
    for (char& c : dir)
        if (c == '<' || c == '>' || c == ' ') c = '_';
    // Leftovers of an earlier run are deleted. Asking twice for the same name within one test
    // therefore empties the folder again.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::string fixturesDir() { return VX_FIXTURES_DIR; }

}  // namespace vx::test
