// Progress of the picture readers and writers: a Progress hears rows that only go up and end at the
// picture's height, a few dozen reports at most, and its presence changes neither a byte of a file
// nor a pixel of a picture.
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/base/file_util.h"
#include "core/base/parallel.h"
#include "core/base/progress.h"
#include "core/document/codec_png_fast.h"
#include "picture_io_test_util.h"
#include "support/test_support.h"

namespace vx::test {
namespace {

struct RecordingProgress : Progress {
    std::vector<std::pair<int, int>> calls;
    int finishedCalls = 0;
    void rows(int done, int total) override { calls.emplace_back(done, total); }
    void finished() override { ++finishedCalls; }
    int intermediate() const {
        int k = 0;
        for (auto [d, t] : calls) k += d > 0 && d < t;
        return k;
    }
};

// Every report has the same total, positions rise strictly, the last is the total, and the
// reports are few: the reporters speak when the percentage moves.
::testing::AssertionResult steady(const RecordingProgress& p, int total) {
    if (p.calls.empty()) return ::testing::AssertionFailure() << "nothing reported";
    for (size_t i = 0; i < p.calls.size(); ++i) {
        if (p.calls[i].second != p.calls[0].second)
            return ::testing::AssertionFailure() << "total changed at report " << i;
        if (i && p.calls[i].first <= p.calls[i - 1].first)
            return ::testing::AssertionFailure() << "report " << i << " went from " << p.calls[i - 1].first << " to "
                                                 << p.calls[i].first;
    }
    if (p.calls.back().first != p.calls.back().second)
        return ::testing::AssertionFailure() << "ended at " << p.calls.back().first << " of " << p.calls.back().second;
    if (total > 0 && p.calls.back().second != total)
        return ::testing::AssertionFailure() << "total " << p.calls.back().second << ", expected " << total;
    if (p.calls.size() > 102) return ::testing::AssertionFailure() << p.calls.size() << " reports";
    if (p.finishedCalls != 0) return ::testing::AssertionFailure() << "a codec ended the caller's progress";
    return ::testing::AssertionSuccess();
}

Image blackAndWhite(int w, int h) {
    Image img(w, h, PixelFormat::Bw1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.row(y)[x] = uint8_t((x / 3 + y / 5) % 2);
    return img;
}

struct WriteCase {
    const char* ext;
    bool alpha, bw, optimal;
    int total;      ///< the total the writer reports in (0: whatever it says, checked to end there)
    int readTotal;  ///< the same for reading the file back
    bool writeRows, readRows;  ///< whether reports come between the start and the end
};

class ProgressOfFormat : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ProgressOfFormat, SameBytesAndPixelsWithRowsRisingToTheEnd) {
    const WriteCase c = GetParam();
    const int w = 96, h = 500;
    const Image img = c.bw ? blackAndWhite(w, h) : noiseImage(w, h, 7, c.alpha);
    document::JpegParams jp;
    jp.optimal = c.optimal;
    const Bytes plain = document::encodeImage(c.ext, img, jp, nullptr);
    RecordingProgress wp;
    const Bytes reported = document::encodeImage(c.ext, img, jp, nullptr, &wp);
    EXPECT_EQ(plain, reported);
    EXPECT_TRUE(steady(wp, c.total));
    if (c.writeRows) {
        EXPECT_GE(wp.intermediate(), 20);
    }

    const std::string name = std::string("picture.") + c.ext;
    const Image back = document::readImageFromMemory(name, plain.data(), plain.size(), nullptr);
    RecordingProgress rp;
    const Image backReported = document::readImageFromMemory(name, plain.data(), plain.size(), nullptr, &rp);
    EXPECT_TRUE(sameImage(back, backReported));
    EXPECT_EQ(back.hasAlpha(), backReported.hasAlpha());
    EXPECT_TRUE(steady(rp, c.readTotal));
    if (c.readRows) {
        EXPECT_GE(rp.intermediate(), 20);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ProgressOfFormat,
    ::testing::Values(
        // JPEG with optimal tables codes in two passes, reported as one run over the rows.
        WriteCase{"jpg", false, false, true, 500, 500, true, true},
        WriteCase{"jpg", false, false, false, 500, 500, true, true},
        // A colour PNG this small is one band of the banded writer (its groups are tested below);
        // the fast reader counts inflating as the first half: twice the rows.
        WriteCase{"png", false, false, false, 500, 1000, false, true},
        WriteCase{"png", true, false, false, 500, 1000, false, true},
        // 1-bit pictures go through libpng both ways.
        WriteCase{"png", false, true, false, 500, 500, true, true},
        WriteCase{"tif", false, false, false, 500, 500, true, true},
        WriteCase{"tif", true, false, false, 500, 500, true, true},
        // The others report once, at the end.
        WriteCase{"bmp", false, false, false, 500, 500, false, false},
        WriteCase{"gif", false, false, false, 500, 500, false, false}),
    [](const ::testing::TestParamInfo<WriteCase>& i) {
        const WriteCase& c = i.param;
        return std::string(c.ext) + (c.alpha ? "Alpha" : "") + (c.bw ? "OneBit" : "") + (c.optimal ? "Optimal" : "");
    });

// Our PNG files hold their data in one chunk; read with someone watching, the inflating (the first
// half of the reports) moves too, not only the unfiltering, and the pixels are the same.
TEST(PictureProgress, PngReadReportsWhileInflating) {
    const Image img = noiseImage(96, 500, 11);
    const Bytes file = document::encodeImage("png", img);
    RecordingProgress p;
    const Image back = document::readImageFromMemory("a.png", file.data(), file.size(), nullptr, &p);
    EXPECT_TRUE(sameImage(img, back));
    EXPECT_TRUE(steady(p, 1000));
    int inflating = 0;
    for (auto [done, total] : p.calls) inflating += done > 0 && done < total / 2;
    EXPECT_GE(inflating, 5);
}

// A progressive JPEG is read scan by scan before a row comes out: the scans are reported too, so
// the bar moves through the whole read, not only its last part.
TEST(PictureProgress, ProgressiveJpegReportsItsScans) {
    const int w = 120, h = 400;
    const Image img = noiseImage(w, h, 3);
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 3;
    c.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&c);
    jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    for (int y = 0; y < h; ++y) {
        JSAMPROW row = const_cast<uint8_t*>(img.row(y));
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    const Bytes file(buf, buf + size);
    std::free(buf);

    const Image plain = decode("p.jpg", file);
    RecordingProgress p;
    const Image reported = document::readImageFromMemory("p.jpg", file.data(), file.size(), nullptr, &p);
    EXPECT_TRUE(sameImage(plain, reported));
    ASSERT_TRUE(steady(p, h));
    // More than half of the bar passes while the scans are read, before the output pass.
    int belowHalf = 0;
    for (auto [d, t] : p.calls) belowHalf += d > 0 && d < t / 2;
    EXPECT_GE(belowHalf, 10);
}

// The banded PNG writer reports between groups of bands (one a thread) and keeps the bytes of one
// parallel run, at every thread count.
TEST(PictureProgress, BandedPngWriterReportsBetweenGroupsWithTheSameBytes) {
    const Image img = noiseImage(80, 300, 11, true);
    document::codec::PngEncodeSettings s;
    s.bandBytes = 2000;  // 6 rows a band: 50 bands
    const int saved = threadCount();
    for (int threads : {1, 2, 3, 8}) {
        setThreadCount(threads);
        const Bytes plain = document::codec::writePngRgb(img, s);
        RecordingProgress p;
        const Bytes reported = document::codec::writePngRgb(img, s, &p);
        EXPECT_EQ(plain, reported) << threads << " threads";
        EXPECT_TRUE(steady(p, 300)) << threads << " threads";
        // 50 bands in groups of one a thread, each group reported, besides the start at 0.
        const int groups = (50 + threads - 1) / threads;
        EXPECT_EQ(int(p.calls.size()), groups + 1) << threads << " threads";
    }
    setThreadCount(saved);
}

// Reading and writing files: the same route with a Progress, and the same file as without one.
TEST(PictureProgress, FilesWrittenAndReadWithProgressAreTheSame) {
    const std::filesystem::path dir = scratchDir("picture_progress");
    const Image img = noiseImage(64, 256, 5);
    for (const char* ext : {"jpg", "png", "tif"}) {
        const std::string a = (dir / (std::string("plain.") + ext)).string();
        const std::string b = (dir / (std::string("reported.") + ext)).string();
        document::writeImage(a, img);
        RecordingProgress wp;
        document::writeImage(b, img, {}, nullptr, &wp);
        std::string bytesA, bytesB;
        ASSERT_TRUE(readFileBytes(a, bytesA, 1 << 24) && readFileBytes(b, bytesB, 1 << 24));
        EXPECT_EQ(bytesA, bytesB) << ext;
        EXPECT_TRUE(steady(wp, 256)) << ext;
        RecordingProgress rp;
        document::PictureMeta meta;
        const Image back = document::readImage(b, &meta, &rp);
        EXPECT_TRUE(sameImage(document::readImage(a), back)) << ext;
        EXPECT_TRUE(steady(rp, 0)) << ext;
    }
}

// The reporter itself: sparing, never backwards, always ending at the total.
TEST(PictureProgress, RowReporterSpeaksWhenThePercentageMoves) {
    RecordingProgress p;
    RowReporter r(&p);
    for (int y = 0; y <= 1000; ++y) r.rows(y, 1000);
    EXPECT_EQ(p.calls.size(), 101u);  // 0 %, 1 %, ..., 100 %
    EXPECT_TRUE(steady(p, 1000));
    r.rows(500, 1000);  // an estimate that shrank back
    r.complete(1000);   // already said
    EXPECT_EQ(p.calls.size(), 101u);

    RecordingProgress q;
    RowReporter s(&q);
    s.rows(7, 3);  // beyond the total counts as the total
    ASSERT_EQ(q.calls.size(), 1u);
    EXPECT_EQ(q.calls[0], std::make_pair(3, 3));
    RowReporter none(nullptr);
    none.rows(1, 2);  // without a Progress nothing happens
    EXPECT_FALSE(none.active());
}

}  // namespace
}  // namespace vx::test
