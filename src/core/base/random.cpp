/*
 * Keeps one process-wide generator state that the integer and fraction draws advance together, so
 * the order of calls decides which value each one gets. The first use seeds it from the steady
 * clock, and a later seed call replaces the whole state.
 */
#include "random.h"

#include <chrono>

namespace vx {
namespace {

// xoshiro256** seeded through splitmix64: small, fast and fully specified.
struct Xoshiro {
    uint64_t s[4];
    static uint64_t splitmix(uint64_t& x) {
        uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    void seed(uint64_t v) {
        // Each splitmix call also advances v, so the four state words come out different even for
        // seed 0.
        for (auto& w : s) w = splitmix(v);
    }
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t next() {
        const uint64_t result = rotl(s[1] * 5, 7) * 9;
        const uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 45);
        return result;
    }
};

Xoshiro& gen() {
    static Xoshiro g = [] {
        Xoshiro x{};
        x.seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        return x;
    }();
    return g;
}

}  // namespace

void seedRandom(uint64_t seed) { gen().seed(seed); }

void randomize() { gen().seed(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())); }

int randomInt(int n) {
    if (n <= 0) return 0;
    // Scales the upper 32 bits into the range without a modulo: with n = 6, hi = 0x80000000 gives
    // 3, and the largest hi gives 5.
    const uint64_t hi = gen().next() >> 32;
    return static_cast<int>((hi * static_cast<uint64_t>(n)) >> 32);
}

double randomUnit() { return static_cast<double>(gen().next() >> 11) * (1.0 / 9007199254740992.0); }

}  // namespace vx
