// Walks the generated data library: every file the program reads exists, decodes, has the size
// rule of its kind, and carries what its effect relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/base/file_util.h"
#include "core/base/ini.h"
#include "core/document/picture_io.h"
#include "core/imageops/geometry.h"
#include "support/test_support.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using document::readImage;

// Root of the data tree under test, fixed when the test is built. Relative paths go through at();
// the paths filesIn() returns already start with this root and must not be passed through at()
// again.
const std::string kHome = VX_PROGRAM_DIR;

std::string at(const std::string& rel) { return kHome + "/" + rel; }

// Lists the regular files directly inside the folder, without going into subfolders. A missing
// folder gives an empty list, so the caller's check on the count fails instead of the iterator
// throwing. `ext` is written without a dot, and empty takes any file. The sort is needed because
// directory iteration has no defined order.
std::vector<std::string> filesIn(const std::string& rel, const std::string& ext = "") {
    std::vector<std::string> out;
    if (!fs::is_directory(at(rel))) return out;
    for (auto& e : fs::directory_iterator(at(rel)))
        if (e.is_regular_file() && (ext.empty() || lowerExtension(e.path().string()) == ext)) out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Averages red over the half-open rectangle x0 <= x < x1, y0 <= y < y1, without clamping it to the
// picture. An empty rectangle divides 0.0 by 0 and gives NaN, which fails both EXPECT_LT and
// EXPECT_GT, so a region that shrinks to nothing cannot pass unnoticed.
double meanRed(const Image& img, int x0, int y0, int x1, int y1) {
    double s = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) s += img.at(x, y).r;
    return s / (double(x1 - x0) * (y1 - y0));
}
double meanRed(const Image& img) { return meanRed(img, 0, 0, img.width(), img.height()); }

// Builds a histogram of red and walks it upwards until half of the pixels are covered. Four pixels
// of 10, 20, 30 and 40 give half = 2, reached at 20, so the lower of the two middle values is
// returned.
int medianRed(const Image& img) {
    std::vector<int> h(256);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ++h[img.at(x, y).r];
    const long half = long(img.width()) * img.height() / 2;
    long acc = 0;
    for (int v = 0; v < 256; ++v)
        if ((acc += h[v]) >= half) return v;
    return 255;
}

// A folder name below both Data/Full and Data/Small, and how many pictures it holds. They are
// numbered from 0, so a count of 14 means 0.jpg to 13.jpg.
struct Kind {
    const char* name;
    int count;
};
// The semantics test below has its own loop bounds (18 for Night, 12 for the others), so a count
// changed here does not change what is checked there.
const Kind kKinds[] = {{"Night", 18},      {"Lights", 14}, {"SpecLights", 14}, {"ColorLights", 14}, {"Spot", 14},     {"Gradients", 14},
                       {"Stars", 12},      {"Atmos", 12},  {"FireLight", 12},  {"Ancient", 12},     {"Textures", 12}, {"Wood", 8}};

TEST(DataLibrary, OverlayKindsHaveSmallAndFullPicturesAlike) {
    for (const Kind& k : kKinds)
        for (int n = 0; n < k.count; ++n) {
            const std::string rel = std::string(k.name) + "/" + std::to_string(n) + ".jpg";
            SCOPED_TRACE(rel);
            const Image full = readImage(at("Data/Full/" + rel));
            const Image small = readImage(at("Data/Small/" + rel));
            // The limits apply to the longer side, so landscape and portrait pictures follow the
            // same rule.
            EXPECT_GE(std::max(full.width(), full.height()), 1200);
            EXPECT_LE(std::max(small.width(), small.height()), 220);
            // For example, 1200 x 900 and 220 x 165 both give 1.333, while a small picture of 220
            // x 160 gives 1.375 and fails.
            EXPECT_NEAR(double(full.width()) / full.height(), double(small.width()) / small.height(), 0.02);
            // The same picture: the full one scaled down matches the small one up to JPEG loss.
            Image scaled = full;
            // Resizes in place to exactly the small picture's size, which lets the loop below
            // compare the two pixel by pixel.
            imageops::Resample(scaled, small.width(), small.height(), 10);
            double diff = 0;
            for (int y = 0; y < small.height(); ++y)
                for (int x = 0; x < small.width(); ++x) {
                    const Bgr a = scaled.at(x, y), b = small.at(x, y);
                    diff += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                }
            // The sum covers three channels per pixel, so this is the mean difference of one
            // channel value. At 200 x 150 there are 90,000 values, and the sum has to stay below
            // 360,000.
            EXPECT_LT(diff / (3.0 * small.width() * small.height()), 4.0);
        }
}

TEST(DataLibrary, OverlaySemanticsMatchTheirEffects) {
    for (int n = 0; n < 18; ++n) {  // night: red around 180, darker sky on top
        const Image p = readImage(at("Data/Small/Night/" + std::to_string(n) + ".jpg"));
        const int med = medianRed(p);
        EXPECT_GT(med, 100) << "Night " << n;
        EXPECT_LT(med, 200) << "Night " << n;
        // Only the top sixth is averaged: rows 0 to 24 in a picture 150 pixels high.
        EXPECT_LT(meanRed(p, 0, 0, p.width(), p.height() / 6), 180) << "Night " << n << ": the sky should darken";
    }
    for (const char* kind : {"Lights", "SpecLights", "Atmos", "FireLight"})
        for (int n = 0; n < 12; ++n) {  // light on black: most of the picture adds nothing
            const Image p = readImage(at(std::string("Data/Small/") + kind + "/" + std::to_string(n) + ".jpg"));
            // Both counts go by the strongest channel, so a pure blue glow counts as light
            // although its red is 0. Values from 40 to 80 fall into neither count.
            int dark = 0, bright = 0;
            for (int y = 0; y < p.height(); ++y)
                for (int x = 0; x < p.width(); ++x) {
                    const Bgr q = p.at(x, y);
                    const int v = std::max({q.r, q.g, q.b});
                    dark += v < 40;
                    bright += v > 80;
                }
            // A 220 x 160 picture has 35,200 pixels, so it needs more than 3,520 dark ones and, on
            // the next line, more than 70 bright ones.
            EXPECT_GT(dark, p.width() * p.height() / 10) << kind << " " << n << ": too little black";
            EXPECT_GT(bright, p.width() * p.height() / 500) << kind << " " << n << " adds almost no light";
            EXPECT_LT(meanRed(p), 150) << kind << " " << n;
        }
    // The median is used because it stays at the background's value as long as the shapes drawn on
    // it cover less than half of the picture; a mean would move with them.
    for (const char* kind : {"Spot", "Stars"})
        for (int n = 0; n < 12; ++n) {  // offsets around the neutral 180 in every channel
            const Image p = readImage(at(std::string("Data/Small/") + kind + "/" + std::to_string(n) + ".jpg"));
            const int med = medianRed(p);
            EXPECT_GT(med, 110) << kind << " " << n;
            EXPECT_LT(med, 215) << kind << " " << n;
        }
    for (int n = 0; n < 12; ++n) {  // textures centred on their neutral value
        // Texture 6 rests at 170, textures 4 and 7 to 11 at 120, and textures 0 to 3 and 5 at 190.
        // With the tolerance of 15, texture 4 passes with a median from 105 to 135.
        const int neutral = n == 6 ? 170 : (n == 4 || n >= 7 ? 120 : 190);
        const Image p = readImage(at("Data/Small/Textures/" + std::to_string(n) + ".jpg"));
        EXPECT_NEAR(medianRed(p), neutral, 15) << "Textures " << n;
    }
    for (int n = 0; n < 12; ++n) {  // ancient: light centre, dark worn edges
        const Image p = readImage(at("Data/Small/Ancient/" + std::to_string(n) + ".jpg"));
        const int w = p.width(), h = p.height();
        // The middle third in both directions stands for the centre; the top two rows stand for
        // the edges.
        EXPECT_GT(meanRed(p, w / 3, h / 3, 2 * w / 3, 2 * h / 3), 200) << "Ancient " << n;
        EXPECT_LT(meanRed(p, 0, 0, w, 2), 120) << "Ancient " << n;
    }
    const Image pencil = readImage(at("Data/Pencil.jpg"));
    EXPECT_GT(meanRed(pencil), 150);
    EXPECT_LT(meanRed(pencil), 250);
}

TEST(DataLibrary, AreaMasksAreDarkWhereTheEffectLands) {
    // Regions are fractions of the width and height, so a mask may have any size that leaves each
    // region at least one pixel. For "Down" at 200 pixels high, rows 0 to 39 must average below 40
    // and rows 160 to 199 above 215.
    struct Case {
        const char* file;
        double fx0, fy0, fx1, fy1;  // a region that must be dark
        double lx0, ly0, lx1, ly1;  // a region that must be light
    } cases[] = {
        {"Down", 0, 0, 1, 0.2, 0, 0.8, 1, 1},       {"Up", 0, 0.8, 1, 1, 0, 0, 1, 0.2},
        {"Edges", 0, 0.45, 1, 0.55, 0, 0, 1, 0.1},  {"VinMax", 0.4, 0.4, 0.6, 0.6, 0, 0, 0.08, 0.08},
        {"Center", 0, 0, 0.08, 0.08, 0.4, 0.4, 0.6, 0.6},
    };
    for (const Case& c : cases) {
        const Image m = readImage(at(std::string("Area/") + c.file + ".jpg"));
        const int w = m.width(), h = m.height();
        EXPECT_LT(meanRed(m, int(c.fx0 * w), int(c.fy0 * h), int(c.fx1 * w), int(c.fy1 * h)), 40) << c.file;
        EXPECT_GT(meanRed(m, int(c.lx0 * w), int(c.ly0 * h), int(c.lx1 * w), int(c.ly1 * h)), 215) << c.file;
    }
}

// In a mask, light pixels keep the template and dark ones let the photo through. A failed ASSERT
// leaves only this helper, so the caller's loop goes on with the next template.
void expectTemplateWithMask(const std::string& tpl, const std::string& maskPath) {
    SCOPED_TRACE(tpl);
    const Image t = readImage(tpl);
    const Image m = readImage(maskPath);
    ASSERT_EQ(t.width(), m.width());
    ASSERT_EQ(t.height(), m.height());
    int opaque = 0, window = 0;
    // Samples every third pixel in both directions, about a ninth of the mask. The 1,000 window
    // samples required below therefore stand for roughly 9,000 pixels.
    for (int y = 0; y < m.height(); y += 3)
        for (int x = 0; x < m.width(); x += 3) {
            opaque += m.at(x, y).r > 225;
            window += m.at(x, y).r < 30;
        }
    EXPECT_GT(opaque, 100);
    EXPECT_GT(window, 1000) << "no photo window in the mask";
}

TEST(DataLibrary, TemplatesCarryMatchingMasks) {
    // A mask lies beside its template as "x.jpg.jpeg". Its extension is jpeg, so this list holds
    // templates only.
    const auto frames = filesIn("TempFrames", "jpg");
    EXPECT_GE(frames.size(), 10u);
    for (const auto& f : frames) expectTemplateWithMask(f, f + ".jpeg");

    // A category enters the map with its first jpg, so folders without one do not count towards
    // the three required.
    std::map<std::string, int> perCategory;
    for (auto& e : fs::directory_iterator(at("Cards")))
        if (e.is_directory())
            for (const auto& f : filesIn("Cards/" + e.path().filename().string(), "jpg")) {
                ++perCategory[e.path().filename().string()];
                expectTemplateWithMask(f, f + ".jpeg");
            }
    EXPECT_GE(perCategory.size(), 3u);
    // The lookup compares bytes, so the folder name on disk must be encoded exactly like this
    // literal.
    EXPECT_TRUE(perCategory.count("Универсальные"));
    for (auto& [name, n] : perCategory) EXPECT_GE(n, 6) << name;
}

TEST(DataLibrary, CollageWindowsLieInsideTheirTemplates) {
    const auto collages = filesIn("Custom", "jpg");
    EXPECT_GE(collages.size(), 10u);
    for (const auto& f : collages) {
        SCOPED_TRACE(f);
        // The stem links three files: the template, its .INI and the mask of the same name in
        // InMask. The upper-case extension matters on case-sensitive file systems.
        const std::string name = fs::path(f).stem().string();
        const Image t = readImage(f);
        const IniFile ini = IniFile::load(at("Custom/" + name + ".INI"));
        ASSERT_TRUE(ini.hasKey("Frame", "x0"));
        const int x0 = ini.readInteger("Frame", "x0", 55), y0 = ini.readInteger("Frame", "y0", 55);
        // x1 and y1 are the window's width and height, not its far corner. With x0 = 100 and x1 =
        // 300 the window takes columns 100 to 399, fits a picture 400 wide, and has its centre at
        // 250.
        const int x1 = ini.readInteger("Frame", "x1", 55), y1 = ini.readInteger("Frame", "y1", 55);
        EXPECT_GE(x0, 0);
        EXPECT_GE(y0, 0);
        EXPECT_LE(x0 + x1, t.width());
        EXPECT_LE(y0 + y1, t.height());
        const Image m = readImage(at("Custom/InMask/" + name + ".jpg"));
        // The mask is read below at coordinates taken from the template, which is only meaningful
        // when the two match in size.
        ASSERT_EQ(m.width(), t.width());
        EXPECT_LT(m.at(x0 + x1 / 2, y0 + y1 / 2).r, 30) << "window centre must show the photo";
        EXPECT_GT(m.at(2, 2).r, 225);
    }
}

TEST(DataLibrary, PiecesMasksClipArtTexturesAndMore) {
    const auto pieces = filesIn("SFrames", "bmp");
    EXPECT_GE(pieces.size(), 20u);
    for (const auto& f : pieces) {
        const Image p = readImage(f);
        EXPECT_EQ(p.width(), p.height()) << f;
    }
    const auto masks = filesIn("Masks");
    EXPECT_GE(masks.size(), 16u);
    EXPECT_TRUE(std::any_of(masks.begin(), masks.end(), [](auto& f) { return lowerExtension(f) == "png"; }));
    EXPECT_TRUE(std::any_of(masks.begin(), masks.end(), [](auto& f) { return lowerExtension(f) == "jpg"; }));
    for (const auto& f : masks) {
        const Image m = readImage(f);
        // Averages the middle fifth, columns and rows 80 to 119 at 200 x 200, and then an 8 x 8
        // corner, so a mask must be at least 8 pixels each way.
        EXPECT_GT(meanRed(m, m.width() * 2 / 5, m.height() * 2 / 5, m.width() * 3 / 5, m.height() * 3 / 5), 150) << f;
        EXPECT_LT(meanRed(m, 0, 0, 8, 8), 60) << f;
    }
    const auto clips = filesIn("Decor", "png");
    EXPECT_GE(clips.size(), 24u);
    for (const auto& f : clips) {
        const Image c = readImage(f);
        // The alpha checks below need an alpha channel, so a picture without one ends the test
        // here.
        ASSERT_TRUE(c.hasAlpha()) << f;
        EXPECT_EQ(c.alphaAt(0, 0), 0) << f;
        int opaque = 0;
        // Every fourth pixel in both directions is sampled, so 100 opaque samples stand for about
        // 1,600 pixels.
        for (int y = 0; y < c.height(); y += 4)
            for (int x = 0; x < c.width(); x += 4) opaque += c.alphaAt(x, y) == 255;
        EXPECT_GT(opaque, 100) << f;
    }
    EXPECT_GE(filesIn("Textures").size(), 16u);
    EXPECT_GE(filesIn("Data/Mix", "jpg").size(), 12u);
    EXPECT_NO_THROW(readImage(at("Data/Mix/7.jpg")));  // the montage page's fallback picture
    const auto func = filesIn("Func", "jpg");
    // The count is exact because the processing-choice grid has twelve cells, one for each picture
    // here.
    EXPECT_EQ(func.size(), 12u);
    for (const auto& f : func) EXPECT_NO_THROW(readImage(f));
    EXPECT_TRUE(fs::exists(at("Help.html")));
}

// Pictures are painted side by side; the files, and the order of the thumbnails on the contact
// sheet (written into the same folder), must not depend on which picture finished first.
TEST(DataLibrary, GeneratorIsDeterministicForAnyThreadCount) {
    const std::string a = test::scratchDir("datagen_a"), b = test::scratchDir("datagen_b");
    // Runs the generator through the shell and returns its status, 0 on success. The thread count
    // is set for that one command by the VAR=value prefix, which needs a POSIX shell.
    const auto generate = [](const std::string& threads, const std::string& dir) {
        return std::system(("VEXLANE_THREADS=" + threads + " " + VX_DATAGEN + " " + dir + " --only textures --sheets " + dir +
                            "/sheets >/dev/null")
                               .c_str());
    };
    ASSERT_EQ(generate("1", a), 0);
    ASSERT_EQ(generate("7", b), 0);
    ASSERT_TRUE(fs::is_regular_file(a + "/sheets/Textures.png"));
    // Paths are relative to the output folder and sorted, so the lists of two different folders
    // can be compared directly. The recursion also takes in the contact sheets below it.
    const auto files = [](const std::string& d) {
        std::vector<std::string> v;
        for (auto& e : fs::recursive_directory_iterator(d))
            if (e.is_regular_file()) v.push_back(fs::relative(e.path(), d).string());
        std::sort(v.begin(), v.end());
        return v;
    };
    const auto fa = files(a);
    // Names are compared first, so that each file read from `a` below has a partner in `b`. The
    // check for an empty list keeps the loop from passing with nothing compared.
    ASSERT_EQ(fa, files(b));
    ASSERT_FALSE(fa.empty());
    for (const auto& f : fa) {
        std::string x, y;
        ASSERT_TRUE(readFileBytes(a + "/" + f, x));
        ASSERT_TRUE(readFileBytes(b + "/" + f, y));
        // Raw file bytes are compared, not decoded pixels, so a difference in the encoding or
        // metadata fails too.
        EXPECT_EQ(x, y) << f;
    }
}

}  // namespace
}  // namespace vx
