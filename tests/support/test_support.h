#pragma once
// Small fixtures shared by the test suites.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/base/image.h"

namespace vx::test {

/// Deterministic noise picture (same bytes for the same seed on every machine).
Image noiseImage(int w, int h, uint64_t seed, bool withAlpha = false);
/// Horizontal-and-vertical ramp: pixel (x, y) = rgb(x * 7 + y, y * 5 + x, (x ^ y) & 255), mod 256.
Image rampImage(int w, int h);

/// Compare exactly; on failure name the first differing pixel and write both pictures as PPM into
/// the test output folder under `name`.
::testing::AssertionResult sameImage(const Image& expected, const Image& actual, const std::string& name = "image");

/// A scratch folder for this test, created fresh.
std::string scratchDir(const std::string& name);

/// tests/fixtures in the source tree: the small pictures the suites read (see its README).
std::string fixturesDir();

}  // namespace vx::test
