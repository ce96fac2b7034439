// vexlane-cli: every command that writes a picture takes convert's JPEG options with the same
// defaults, and a grey result is stored with one component.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/file_util.h"
#include "core/base/parallel.h"
#include "cli_harness.h"
#include "core/document/picture_io.h"
#include "core/gallery/gallery.h"
#include "support/test_support.h"

namespace vx::test {
namespace {

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::string s;
    EXPECT_TRUE(readFileBytes(path, s, size_t(1) << 26)) << path;
    return std::vector<uint8_t>(s.begin(), s.end());
}

// The component count of the frame header, or -1 without one.
int jpegComponents(const std::vector<uint8_t>& f) {
    for (size_t p = 2; p + 10 < f.size();) {
        if (f[p] != 0xFF) return -1;
        const uint8_t m = f[p + 1];
        if (m == 0xC0 || m == 0xC1 || m == 0xC2) return f[p + 9];
        p += 2 + (size_t(f[p + 2]) << 8 | f[p + 3]);
    }
    return -1;
}

class CliJpegOptions : public CliFixture {
protected:
    void SetUp() override { writeInput(40, 30); }
    // COMMAND IN OUT, then the rest: one per command that writes.
    std::vector<std::string> command(const std::string& which, const std::string& out) const {
        if (which == "convert") return {"convert", in, out};
        if (which == "op") return {"op", in, out, "HSLvar", "30", "10", "-5"};
        if (which == "effect") return {"effect", in, out, "0", "0", "3", "--seed", "7"};
        if (which == "montage") return {"montage", in, out, "--picture", in, "--set", "MixBlur=0"};
        if (which == "decor") return {"decor", "border", in, out};
        return {"edit", in, out, "mirror"};
    }
};

TEST_F(CliJpegOptions, EveryCommandEncodesWithTheOptionsAndConvertsDefaults) {
    struct Options {
        std::vector<std::string> args;
        document::JpegParams expect;
    } const options[] = {
        {{}, {80, 0, false}},
        {{"--quality", "40"}, {40, 0, false}},
        {{"--optimal", "--quality", "95", "--smoothing", "20"}, {95, 20, true}},
    };
    for (const char* which : {"convert", "op", "effect", "edit", "montage", "decor"}) {
        SCOPED_TRACE(which);
        // The same command written losslessly gives the picture the JPEG must hold.
        const std::string png = dir + "/ref.png", jpg = dir + "/out.jpg";
        const CliResult ref = runCli(command(which, png));
        ASSERT_EQ(ref.code, 0) << ref.err;
        const Image result = document::readImage(png);
        for (const Options& o : options) {
            SCOPED_TRACE(o.args.size());
            std::vector<std::string> args = command(which, jpg);
            args.insert(args.end(), o.args.begin(), o.args.end());
            const CliResult r = runCli(args);
            ASSERT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(fileBytes(jpg), document::encodeImage("jpg", result, o.expect));
        }
    }
}

TEST_F(CliJpegOptions, BadValuesAreUsageErrorsForEveryCommand) {
    const std::vector<std::vector<std::string>> bad = {
        {"--quality"}, {"--quality", "0"}, {"--quality", "101"}, {"--smoothing", "-1"}, {"--smoothing", "x"},
    };
    for (const char* which : {"convert", "op", "effect", "edit", "montage", "decor"})
        for (const auto& b : bad) {
            SCOPED_TRACE(std::string(which) + " " + b[0]);
            const std::string out = dir + "/never.jpg";
            std::vector<std::string> args = command(which, out);
            args.insert(args.end(), b.begin(), b.end());
            const CliResult r = runCli(args);
            EXPECT_EQ(r.code, 2);
            EXPECT_EQ(r.err.rfind("vexlane-cli: --", 0), 0u) << r.err;
            EXPECT_FALSE(std::filesystem::exists(out));
        }
}

// Operations whose JPEG is written as the rows are made (a rotation, operations on each pixel
// alone, from a PNG read whole or a JPEG decoded band by band), over several bands of rows, at
// one thread and many: the bytes of the whole result encoded.
TEST(CliBandedOutput, ResultsWrittenInBandsAreTheWholeResultEncoded) {
    const std::string dir = scratchDir("cli_banded_output");
    document::writeImage(dir + "/in.png", noiseImage(230, 610, 3));
    document::writeImage(dir + "/in.jpg", noiseImage(230, 610, 3), {95, 0, false});
    const int saved = threadCount();
    const std::vector<std::vector<std::string>> ops = {
        {"Rotate", "30", "1", "-1"}, {"Rotate", "-100.5", "0", "10,20,30"}, {"Rotate", "90", "1", "-1"},
        {"HSLvar", "30", "10", "-5"}, {"ConvertToGray"}, {"Contrast", "30"}};
    for (const char* in : {"/in.png", "/in.jpg"})
        for (const std::vector<std::string>& op : ops)
            for (int threads : {1, 4}) {
                SCOPED_TRACE(std::string(in) + " " + op[0] + " " + (op.size() > 1 ? op[1] : "") + " at " +
                             std::to_string(threads));
                std::vector<std::string> png = {"op", dir + in, dir + "/ref.png", "--threads", std::to_string(threads)};
                png.insert(png.end(), op.begin(), op.end());
                ASSERT_EQ(runCli(png).code, 0);
                std::vector<std::string> jpg = {"op", dir + in, dir + "/out.jpg", "--quality", "70", "--threads",
                                                std::to_string(threads)};
                jpg.insert(jpg.end(), op.begin(), op.end());
                const CliResult r = runCli(jpg);
                ASSERT_EQ(r.code, 0) << r.err;
                EXPECT_EQ(fileBytes(dir + "/out.jpg"),
                          document::encodeImage("jpg", document::readImage(dir + "/ref.png"), {70, 0, false}));
            }
    // A JPEG cut short fails as a read, naming the file, and writes nothing.
    std::vector<uint8_t> cut = fileBytes(dir + "/in.jpg");
    cut.resize(cut.size() / 2);
    ASSERT_TRUE(writeFileAtomically(dir + "/cut.jpg", std::string_view(reinterpret_cast<const char*>(cut.data()), cut.size())));
    for (int threads : {1, 4}) {
        const CliResult r = runCli({"op", dir + "/cut.jpg", dir + "/never.jpg", "--threads", std::to_string(threads), "Negative"});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err.rfind("vexlane-cli: cannot read " + dir + "/cut.jpg: ", 0), 0u) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir + "/never.jpg"));
    }
    setThreadCount(saved);
}

TEST_F(CliJpegOptions, GreyResultsHaveOneComponentColourOnesThree) {
    ASSERT_EQ(runCli({"op", in, dir + "/grey.jpg", "ConvertToGray"}).code, 0);
    ASSERT_EQ(runCli({"op", in, dir + "/hue.jpg", "HSLvar", "30", "10", "-5"}).code, 0);
    EXPECT_EQ(jpegComponents(fileBytes(dir + "/grey.jpg")), 1);
    EXPECT_EQ(jpegComponents(fileBytes(dir + "/hue.jpg")), 3);
    // Read back, the grey file is grey in every pixel.
    const Image g = document::readImage(dir + "/grey.jpg");
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x) {
            const Bgr p = g.at(x, y);
            ASSERT_TRUE(p.b == p.g && p.g == p.r) << x << "," << y;
        }
}

}  // namespace
}  // namespace vx::test

namespace vx::test {
namespace {

// A thumbnail run reads a large JPEG reduced; the thumbnail keeps the size the whole read gives.
TEST(CliThumbnailRead, ReducedJpegReadKeepsTheThumbnailSize) {
    const std::string dir = scratchDir("cli_thumbnail_read");
    for (auto [w, h] : {std::pair{1800, 1000}, std::pair{900, 1700}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const std::string in = dir + "/big.jpg", out = dir + "/thumb.png";
        document::writeImage(in, rampImage(w, h));
        const CliResult r = runCli({"effect", in, out, "0", "0", "3", "--thumbnail", "--seed", "3"});
        ASSERT_EQ(r.code, 0) << r.err;
        const Image t = document::readImage(out);
        const Image whole = gallery::thumbnailSource(document::readImage(in));
        EXPECT_EQ(std::max(t.width(), t.height()), 200);
        EXPECT_EQ(t.width(), whole.width());
        EXPECT_EQ(t.height(), whole.height());
    }
}

}  // namespace
}  // namespace vx::test
