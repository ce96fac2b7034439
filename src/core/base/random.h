#pragma once
// The process-wide pseudo-random generator. Seeded from the clock at start-up unless a caller
// (vexlane-cli --seed, a test) seeds it; the same seed gives the same picture on every machine,
// because the draw is defined here and not by a standard-library distribution.
#include <cstdint>

namespace vx {

/// Seed the generator (also resets its state).
void seedRandom(uint64_t seed);
/// Seed from the clock.
void randomize();
/// Uniform integer in [0, n); 0 when n <= 0.
int randomInt(int n);
/// Uniform double in [0, 1).
double randomUnit();

}  // namespace vx
