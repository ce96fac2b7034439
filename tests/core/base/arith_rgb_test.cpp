/*
 * Fixes the number and pixel conventions of the base types. Halves round to even, division drops
 * the fraction, and a colour value keeps red in its lowest byte. An image stores blue, green, red
 * from the top row down, with alpha in rows of its own that are added on demand.
 */
#include <gtest/gtest.h>

#include "core/base/arith.h"
#include "core/base/image.h"
#include "core/base/rgb.h"

namespace vx {
namespace {

TEST(Arith, RoundHalvesToEven) {
    struct {
        double in;
        long out;
    } cases[] = {{12.5, 12}, {13.5, 14}, {-2.5, -2}, {-3.5, -4}, {0.49999, 0}, {2.6, 3}, {-2.6, -3}};
    for (auto c : cases) EXPECT_EQ(Round(c.in), c.out) << c.in;
}

TEST(Arith, TruncAndDivGoTowardZero) {
    EXPECT_EQ(Trunc(-2.9), -2);
    EXPECT_EQ(Trunc(2.9), 2);
    EXPECT_EQ(Div(-7, 2), -3);
    EXPECT_EQ(Div(7, -2), -3);
    EXPECT_EQ(-7 >> 1, -4);  // the shift is a floor, unlike div
}

TEST(Arith, Clamp255) {
    EXPECT_EQ(clamp255(-1), 0);
    EXPECT_EQ(clamp255(256), 255);
    EXPECT_EQ(clamp255(17), 17);
}

TEST(Rgb, ColourValueRoundTripAndGrey) {
    const Color c = 0x00336699;  // BB=33 GG=66 RR=99
    const Bgr t = ColorToTriple(c);
    EXPECT_EQ(t, rgb(0x99, 0x66, 0x33));
    EXPECT_EQ(RGBToColor(t), c);
    EXPECT_EQ(MakeRGB(1, 2, 3), rgb(1, 2, 3));
    // The channels weigh differently: full red gives 53 and full blue 20, yet white still has to
    // reach 255.
    EXPECT_EQ(greyOf(rgb(255, 0, 0)), 53);
    EXPECT_EQ(greyOf(rgb(255, 255, 255)), 255);
    EXPECT_EQ(greyOf(rgb(0, 0, 255)), 20);
}

TEST(ImageTest, StorageIsBgrRowsTopToBottom) {
    Image img = Image::filled(2, 2, rgb(10, 20, 30));
    img.set(1, 1, rgb(1, 2, 3));
    // Pixel x = 1 starts at byte 1 * 3 = 3, and the stride of 2 * 3 = 6 shows that rows are not
    // padded.
    EXPECT_EQ(img.row(1)[3], 3);  // blue first
    EXPECT_EQ(img.row(1)[5], 1);  // red last
    EXPECT_EQ(img.stride(), 6u);
    EXPECT_FALSE(img.hasAlpha());
    EXPECT_TRUE(img.isOpaque());
    img.ensureAlpha(255);
    EXPECT_TRUE(img.isOpaque());
    img.alphaRow(0)[1] = 7;
    EXPECT_FALSE(img.isOpaque());
    Image copy = img;
    // The copy must own its alpha: if it shared the rows, the 8 written next would change both
    // images and they would still compare equal.
    EXPECT_TRUE(copy.sameAs(img));
    copy.alphaRow(0)[1] = 8;
    EXPECT_FALSE(copy.sameAs(img));
}

TEST(ImageTest, OneBitFormHoldsOneBytePerPixel) {
    Image bw(3, 2, PixelFormat::Bw1);
    bw.fill(rgb(255, 255, 255));
    bw.setBit(2, 1, false);
    EXPECT_TRUE(bw.isBW());
    EXPECT_EQ(bw.stride(), 3u);
    EXPECT_EQ(bw.bit(0, 0), 1);
    EXPECT_EQ(bw.bit(2, 1), 0);
}

}  // namespace
}  // namespace vx
