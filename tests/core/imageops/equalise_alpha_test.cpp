// Equalisation hands its result over whole when there is no alpha plane and copies it in when
// there is one: both ways give the same colours, and the alpha stays as it was.
#include <gtest/gtest.h>

#include "core/imageops/colour.h"
#include "support/test_support.h"

namespace vx::test {
namespace {

TEST(HistAutoEqualizeAlpha, SameColoursWithAndWithoutAlphaAndTheAlphaKept) {
    const Image withAlpha = noiseImage(37, 29, 5, true);
    Image plain(withAlpha.width(), withAlpha.height());
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) plain.set(x, y, withAlpha.at(x, y));
    Image a = withAlpha, b = plain;
    imageops::HistAutoEqualize(a);
    imageops::HistAutoEqualize(b);
    ASSERT_TRUE(a.hasAlpha());
    EXPECT_FALSE(b.hasAlpha());
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            ASSERT_EQ(a.at(x, y), b.at(x, y)) << x << "," << y;
            ASSERT_EQ(a.alphaAt(x, y), withAlpha.alphaAt(x, y)) << x << "," << y;
            changed += !(a.at(x, y) == plain.at(x, y));
        }
    EXPECT_GT(changed, 0);  // noise is far from equalised: the operation did change pixels
}

}  // namespace
}  // namespace vx::test
