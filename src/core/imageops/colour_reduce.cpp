// Colour reduction and the black-and-white forms: ConvertTo, ConvertToBWThreshold, ConvertTo24Bit.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/base/arith.h"
#include "core/base/parallel.h"
#include "colour.h"

namespace vx::imageops {
namespace {

// Waking the worker threads costs far more than a pass over a thumbnail, so small pictures (in
// pixels times a rough per-pixel cost) run on the calling thread. Same bytes either way.
inline Rows rowsFor(const Image& img, int cost) { return rowsForWork(double(img.width()) * img.height() * cost); }

template <class Fn>
void eachRow(const Image& img, int cost, Fn&& fn) {
    forEachRow(img.height(), fn, rowsFor(img, cost));
}

// Rows cut into a fixed number of bands whatever the thread count; results combined in order.
template <class T, class BandFn>
std::vector<T> perBand(const Image& img, int maxBands, BandFn&& fn) {
    const int height = img.height();
    // Integer counts: the band count cannot change the result, so a serial run uses one band.
    const int bands = std::min(height, rowsFor(img, 1) == Rows::Serial ? 1 : maxBands);
    std::vector<T> parts(size_t(std::max(bands, 0)));
    forEachRow(
        bands,
        [&](int b) {
            const int y0 = int(int64_t(height) * b / bands), y1 = int(int64_t(height) * (b + 1) / bands);
            fn(y0, y1, parts[size_t(b)]);
        },
        rowsFor(img, 1));
    return parts;
}

void copyAlpha(const Image& from, Image& to) {
    if (!from.hasAlpha()) return;
    to.ensureAlpha();
    for (int y = 0; y < from.height(); ++y) std::memcpy(to.alphaRow(y), from.alphaRow(y), size_t(from.width()));
}

// The 1-bit form: white where pass(grey, x, y) holds.
template <class Pass>
void toBw(Image& img, Pass&& pass) {
    const int w = img.width();
    Image out(w, img.height(), PixelFormat::Bw1);
    eachRow(img, 1, [&](int y) {
        const uint8_t* p = img.row(y);
        uint8_t* o = out.row(y);
        const int width = w;  // a local bound: byte stores cannot alias it
        for (int x = 0; x < width; ++x, p += 3) o[x] = pass(p, x, y) ? 1 : 0;
    });
    copyAlpha(img, out);
    img = std::move(out);
}

// 8 x 8 Bayer matrix, levels 0..63.
constexpr uint8_t kBayer8[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                   {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                   {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                   {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};

int maxEntropyThreshold(const Image& img) {
    const auto hist = greyHistogram(img);
    const double total = double(img.width()) * double(img.height());
    double p[256], plnp[256];
    double E = 0;
    for (int i = 0; i < 256; ++i) {
        p[i] = double(hist[size_t(i)]) / total;
        plnp[i] = p[i] > 0 ? p[i] * std::log(p[i]) : 0;
        E -= plnp[i];
    }
    // Every score of a picture with two grey levels is 0 up to rounding, so the best starts below
    // any score rather than at 0 (which would let rounding noise choose 0 and turn all white).
    // A picture of one grey level has no candidate; it is cut at mid-grey so black stays black.
    int best = 128;
    double bestScore = -std::numeric_limits<double>::infinity();
    uint64_t below = 0;
    double Et = 0;
    for (int t = 1; t < 256; ++t) {
        below += hist[size_t(t - 1)];
        Et -= plnp[t - 1];
        // P from the counts, so it is exactly 1 once every pixel lies below t.
        const double P = double(below) / total;
        if (!(P > 0 && P < 1)) continue;
        const double score = std::log(P - P * P) + Et / P + (E - Et) / (1 - P);
        if (score > bestScore) {
            bestScore = score;
            best = t;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------------------------
// Box splitting over a 32 x 32 x 32 histogram (axes red, green, blue).

constexpr int kCells = 32;
inline int cellIndex(int r5, int g5, int b5) { return (r5 * kCells + g5) * kCells + b5; }

struct Box {
    int lo[3] = {0, 0, 0}, hi[3] = {kCells, kCells, kCells};  // hi exclusive
    int64_t n = 0;
    double mean[3] = {0, 0, 0};
    double score = 0;
    int64_t h[3][kCells] = {};  // marginal counts per axis
};

class BoxSplitter {
public:
    BoxSplitter(const std::vector<uint32_t>& cube, double pixels) : cube_(cube), pixels_(pixels) {}

    void marginals(Box& b) const {
        for (auto& axis : b.h) std::fill(std::begin(axis), std::end(axis), 0);
        b.n = 0;
        for (int r = b.lo[0]; r < b.hi[0]; ++r)
            for (int g = b.lo[1]; g < b.hi[1]; ++g)
                for (int bl = b.lo[2]; bl < b.hi[2]; ++bl) {
                    const int64_t c = cube_[size_t(cellIndex(r, g, bl))];
                    b.h[0][r] += c;
                    b.h[1][g] += c;
                    b.h[2][bl] += c;
                    b.n += c;
                }
    }

    static void shrink(Box& b) {
        for (int a = 0; a < 3; ++a) {
            while (b.lo[a] < b.hi[a] - 1 && b.h[a][b.lo[a]] == 0) ++b.lo[a];
            while (b.hi[a] - 1 > b.lo[a] && b.h[a][b.hi[a] - 1] == 0) --b.hi[a];
        }
    }

    void scoreBox(Box& b) const {
        double total = 0;
        for (int a = 0; a < 3; ++a) {
            double sj = 0, sj2 = 0;
            for (int j = b.lo[a]; j < b.hi[a]; ++j) {
                sj += double(j) * double(b.h[a][j]);
                sj2 += double(j) * double(j) * double(b.h[a][j]);
            }
            b.mean[a] = b.n ? sj / double(b.n) : 0;
            total += sj2 - double(b.n) * (b.mean[a] * b.mean[a]);
        }
        b.score = total / pixels_;
    }

    // The cut position along one axis, or -1 when the axis cannot be cut.
    static int cutPosition(const Box& b, int a) {
        const int lo = b.lo[a], hi = b.hi[a];
        if (hi == lo + 1 || b.n == 0) return -1;
        const int64_t N = b.n;
        const double mu = b.mean[a];
        const int c0 = int(Round((lo + mu) / 2));
        const int c1 = int(Round((mu + hi) / 2));
        int64_t s = 0;
        for (int j = lo; j < c0 && j < hi; ++j) s += b.h[a][j];
        double t = 0, best = -1;
        int cut = -1;
        int64_t cutCount = 0;
        for (int e = c0; e <= c1 && e < hi; ++e) {
            s += b.h[a][e];
            if (s == N) break;
            t = t + double(b.h[a][e] * e) / double(N);
            const double value = double(s) / double(N - s) * ((mu - t) * (mu - t));
            if (value > best) {
                best = value;
                cut = e;
                cutCount = s;
            }
        }
        if (cut < 0 || cutCount == 0 || cutCount == N) return -1;  // either side empty
        return cut;
    }

    void finish(Box& b) const {
        marginals(b);
        shrink(b);
        scoreBox(b);
    }

private:
    const std::vector<uint32_t>& cube_;
    double pixels_;
};

// True when the picture holds at most n distinct colours. Serial: it stops at the first colour
// past n, which is what makes it cheap on photos.
bool atMostColours(const Image& img, int n) {
    std::vector<uint64_t> seen(size_t(1) << 18, 0);
    int count = 0;
    for (int y = 0; y < img.height(); ++y) {
        const uint8_t* p = img.row(y);
        for (int x = 0; x < img.width(); ++x, p += 3) {
            const uint32_t key = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
            uint64_t& word = seen[key >> 6];
            const uint64_t bit = uint64_t(1) << (key & 63);
            if (!(word & bit)) {
                word |= bit;
                if (++count > n) return false;
            }
        }
    }
    return true;
}

void reduceColours(Image& img, int n) {
    const int w = img.width(), h = img.height();
    const auto parts = perBand<std::vector<uint32_t>>(img, 16, [&](int y0, int y1, std::vector<uint32_t>& c) {
        c.assign(size_t(kCells) * kCells * kCells, 0);
        for (int y = y0; y < y1; ++y) {
            const uint8_t* p = img.row(y);
            for (auto* const end = p + size_t(w) * 3; p != end; p += 3)
                ++c[size_t(cellIndex(p[2] >> 3, p[1] >> 3, p[0] >> 3))];
        }
    });
    std::vector<uint32_t> cube(size_t(kCells) * kCells * kCells, 0);
    for (const auto& c : parts)
        for (size_t i = 0; i < cube.size(); ++i) cube[i] += c[i];

    const double pixels = double(w) * double(h);
    BoxSplitter sp(cube, pixels);
    std::vector<Box> boxes(1);
    sp.marginals(boxes[0]);  // the first box is the whole cube, not shrunk
    sp.scoreBox(boxes[0]);

    while (int(boxes.size()) < n) {
        size_t pick = 0;
        for (size_t i = 1; i < boxes.size(); ++i)
            if (boxes[i].score > boxes[pick].score) pick = i;
        if (boxes[pick].score <= 0) break;
        const Box& b = boxes[pick];
        int bestAxis = -1;
        double bestCombined = 0;
        Box bestLower, bestUpper;
        for (int a = 0; a < 3; ++a) {
            const int e = BoxSplitter::cutPosition(b, a);
            if (e < 0) continue;
            Box lower = b, upper = b;
            lower.hi[a] = e + 1;
            upper.lo[a] = e + 1;
            sp.finish(lower);
            sp.finish(upper);
            if (lower.n == 0 || upper.n == 0) continue;
            const double combined = lower.score + upper.score;
            if (combined < 17523.6 && (bestAxis < 0 || combined < bestCombined)) {
                bestAxis = a;
                bestCombined = combined;
                bestLower = lower;
                bestUpper = upper;
            }
        }
        // A box that no axis can cut (or whose cuts all fail the limit) scores 0, so the loop
        // always moves on instead of picking it again forever.
        if (bestAxis < 0) {
            boxes[pick].score = 0;
            continue;
        }
        boxes[pick] = bestLower;
        boxes.push_back(bestUpper);
    }

    std::vector<Bgr> palette(boxes.size());
    std::vector<uint16_t> cellBox(cube.size(), 0);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        auto level = [](double mu) { return int(std::min<long>(Round(mu), 31)) << 3; };
        palette[i] = rgb(level(b.mean[0]), level(b.mean[1]), level(b.mean[2]));
        for (int r = b.lo[0]; r < b.hi[0]; ++r)
            for (int g = b.lo[1]; g < b.hi[1]; ++g)
                for (int bl = b.lo[2]; bl < b.hi[2]; ++bl) cellBox[size_t(cellIndex(r, g, bl))] = uint16_t(i);
    }
    eachRow(img, 1, [&](int y) {
        uint8_t* p = img.row(y);
        for (auto* const end = p + size_t(w) * 3; p != end; p += 3) {
            const Bgr c = palette[cellBox[size_t(cellIndex(p[2] >> 3, p[1] >> 3, p[0] >> 3))]];
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
        }
    });
}

}  // namespace

void ConvertToBWThreshold(Image& img, int threshold) {
    if (!img.is24Bit() || img.empty()) return;
    int t = threshold;
    if (threshold == -1)
        t = greyOf(channelMeans(img));
    else if (threshold == -2)
        t = maxEntropyThreshold(img);
    toBw(img, [t](const uint8_t* p, int, int) { return greyOf(p[2], p[1], p[0]) >= t; });
}

void ConvertTo(Image& img, int n, bool threshold) {
    if (!img.is24Bit() || img.empty()) return;
    if (n < 3) {
        if (threshold) {
            ConvertToBWThreshold(img, -1);
            return;
        }
        toBw(img, [](const uint8_t* p, int x, int y) {
            const int v = (p[0] >= 251 && p[1] >= 251 && p[2] >= 251) ? 64 : greyOf(p[2], p[1], p[0]) >> 2;
            return v > kBayer8[y & 7][x & 7];
        });
        return;
    }
    // The same box splitting serves every count; more than 1024 colours is not a reduction
    // anyone asks for, so the count is held there.
    n = std::min(n, 1024);
    if (atMostColours(img, n)) return;
    reduceColours(img, n);
}

void ConvertTo24Bit(Image& img) {
    if (!img.isBW() || img.empty()) return;
    const int w = img.width();
    Image out(w, img.height());
    eachRow(img, 1, [&](int y) {
        const uint8_t* s = img.row(y);
        uint8_t* o = out.row(y);
        const int width = w;  // a local bound: byte stores cannot alias it
        for (int x = 0; x < width; ++x, o += 3) o[0] = o[1] = o[2] = s[x] ? 255 : 0;
    });
    copyAlpha(img, out);
    img = std::move(out);
}

}  // namespace vx::imageops
