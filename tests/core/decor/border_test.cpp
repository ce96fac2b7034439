/*
 * Checks the border put around a photo: its widths, its colour or tiled texture, the white
 * outline, and the shadow or glow. borderedPicture is tested on plain images, with pixel positions
 * worked out from the border widths, while applyBorder is tested on a Document, which adds undo,
 * locking and refused settings. The widths scale with the photo's width, and they decide the size
 * of the canvas and where the photo lands on it. With a shadow or glow the photo arrives through a
 * layer with alpha, which shifts some colours by one step.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/decor/border.h"
#include "core/document/document.h"
#include "core/document/picture_io.h"
#include "support/test_support.h"

namespace vx::decor {
namespace {

constexpr Bgr kBlue = kBorderDefaultColour;

// A layer with an alpha plane is merged as a + ((w (X - a)) >> 8) even where w is 255, so an
// opaque pixel of the shadowed photo lands one step short of its value over a darker canvas.
Bgr overWithAlpha255(Bgr below, Bgr x) {
    // With a = 0 and v = 100 the shift gives 25500 >> 8 = 99, one short. With a = 100 and v = 0 it
    // rounds down from -99.6 to -100, so a photo darker than the canvas keeps its exact value.
    auto m = [](int a, int v) { return uint8_t(a + ((255 * (v - a)) >> 8)); };
    return rgb(m(below.r, x.r), m(below.g, x.g), m(below.b, x.b));
}

// Pixel (x, y) of `out` is the photo's (x - px, y - py) inside the photo's rectangle and `outside`
// elsewhere (sampled along the two middle lines and the corners).
void expectPhotoAt(const Image& out, const Image& photo, int px, int py, Bgr outside) {
    const int W = photo.width(), H = photo.height();
    // ASSERT_EQ leaves only this lambda, so the remaining samples are still checked after a
    // mismatch.
    auto check = [&](int x, int y) {
        const bool in = x >= px && x < px + W && y >= py && y < py + H;
        const Bgr want = in ? photo.at(x - px, y - py) : outside;
        ASSERT_EQ(out.at(x, y), want) << "at " << x << "," << y;
    };
    for (int x = 0; x < out.width(); ++x) check(x, py + H / 2), check(x, 0), check(x, out.height() - 1);
    for (int y = 0; y < out.height(); ++y) check(px + W / 2, y), check(0, y), check(out.width() - 1, y);
    // The samples one pixel outside the corners need a border of at least one pixel on each side;
    // otherwise they would fall outside the picture.
    check(px, py), check(px - 1, py - 1), check(px + W - 1, py + H - 1), check(px + W, py + H);
}

TEST(BorderWidths, FollowThePhotosWidthOnEverySide) {
    // Each side is setting x W / 400, so the default of 30 gives 30 x 800 / 400 = 60.
    EXPECT_EQ(borderWidths(BorderSettings{}, 800), (BorderWidths{60, 60, 60, 60}));
    BorderSettings s;
    s.top = 95;
    s.bottom = 5;
    // The top and bottom follow the width (800), not the height.
    EXPECT_EQ(borderWidths(s, 800), (BorderWidths{60, 60, 190, 10}));
    // 100 x 30 / 400 = 7.5 rounds to the even 8; 50 x 30 / 400 = 3.75 -> 4; 60 x 5 / 400 = 0.75 -> 1.
    EXPECT_EQ(borderWidths(BorderSettings{}, 100).left, 8);
    EXPECT_EQ(borderWidths(BorderSettings{}, 50).left, 4);
    s.left = 5;
    EXPECT_EQ(borderWidths(s, 60).left, 1);
}

TEST(BorderedPicture, ColourCanvasHoldsThePhotoAtItsPlace) {
    const Image photo = test::rampImage(800, 600);
    // The empty image stands for no texture. The grey argument is the background, which must not
    // show when the canvas covers the whole picture.
    const Image out = borderedPicture(photo, BorderSettings{}, Image(), rgb(128, 128, 128));
    ASSERT_EQ(out.width(), 920);
    ASSERT_EQ(out.height(), 720);
    EXPECT_FALSE(out.hasAlpha());
    expectPhotoAt(out, photo, 60, 60, kBlue);
}

TEST(BorderedPicture, TopAndBottomWidthsFromTheWidth) {
    BorderSettings s;
    s.top = 95;
    s.bottom = 5;
    s.colour = rgb(1, 2, 3);
    // The photo is taller than it is wide, so a top border taken from the height would show up as
    // 95 x 1200 / 400 = 285 instead of 190.
    const Image photo = test::rampImage(800, 1200);
    const Image out = borderedPicture(photo, s, Image(), rgb(128, 128, 128));
    ASSERT_EQ(out.width(), 920);
    ASSERT_EQ(out.height(), 1200 + 190 + 10);
    expectPhotoAt(out, photo, 60, 190, rgb(1, 2, 3));
}

struct OutlineCase {
    int width, thickness;
};
class OutlineCases : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(OutlineCases, IsRoundOfWidthOver800PlusOnePixelsThick) {
    const OutlineCase& c = GetParam();
    EXPECT_EQ(outlineThickness(c.width), c.thickness);
    // Forty rows leave a black middle even with the thickest outline tested, 4 pixels from the top
    // and 4 from the bottom.
    Image photo = Image::filled(c.width, 40, rgb(0, 0, 0));
    drawOutline(photo);
    const int t = c.thickness;
    for (int i = 0; i < t; ++i) {
        EXPECT_EQ(photo.at(i, 20), rgb(255, 255, 255));
        EXPECT_EQ(photo.at(c.width - 1 - i, 20), rgb(255, 255, 255));
        EXPECT_EQ(photo.at(c.width / 2, i), rgb(255, 255, 255));
        EXPECT_EQ(photo.at(c.width / 2, 39 - i), rgb(255, 255, 255));
    }
    // The next pixel inwards must still be black on all four sides, which sets the upper limit of
    // the thickness.
    EXPECT_EQ(photo.at(t, 20), rgb(0, 0, 0));
    EXPECT_EQ(photo.at(c.width - 1 - t, 20), rgb(0, 0, 0));
    EXPECT_EQ(photo.at(c.width / 2, t), rgb(0, 0, 0));
    EXPECT_EQ(photo.at(c.width / 2, 39 - t), rgb(0, 0, 0));
}

// n = Round(W / 800) with halves to even: 400 -> 0, 1200 -> 2, 2000 -> 2.
INSTANTIATE_TEST_SUITE_P(Border, OutlineCases,
                         ::testing::Values(OutlineCase{300, 1}, OutlineCase{400, 1}, OutlineCase{401, 2},
                                           OutlineCase{1200, 3}, OutlineCase{1600, 3}, OutlineCase{2000, 3},
                                           OutlineCase{2001, 4}));

TEST(DrawOutline, PhotoThinnerThanTheOutlineTurnsWhite) {
    // Ring 0 takes rows 0 and 2, ring 1 takes row 1, and ring 2 would have its top below its
    // bottom. Drawing has to cope with that.
    Image photo = Image::filled(2000, 3, rgb(0, 0, 0));  // 3 rings on a 3-row photo
    drawOutline(photo);
    EXPECT_TRUE(photo.sameAs(Image::filled(2000, 3, rgb(255, 255, 255))));
}

TEST(BorderedPicture, OutlineGoesOntoThePhotoNotTheCanvas) {
    BorderSettings s;
    s.outline = true;
    const Image photo = Image::filled(300, 200, rgb(0, 0, 0));
    const Image out = borderedPicture(photo, s, Image(), rgb(128, 128, 128));
    const int p = borderWidths(s, 300).left;  // Round(22.5) = 22
    ASSERT_EQ(p, 22);
    // At width 300 the outline is one pixel thick, so a single white pixel lies between the canvas
    // and the black photo.
    EXPECT_EQ(out.at(p - 1, 100), kBlue);
    EXPECT_EQ(out.at(p, 100), rgb(255, 255, 255));
    EXPECT_EQ(out.at(p + 1, 100), rgb(0, 0, 0));
}

TEST(BorderedPicture, TextureIsTiledFromTheCanvasCorner) {
    BorderSettings s;
    s.texture = true;
    // The canvas of 116 x 66 is not a multiple of 7 x 5, so the tiles at the right and bottom are
    // cut off. The pattern counts from the canvas corner, not from the photo's.
    const Image tex = test::noiseImage(7, 5, 21);
    const Image photo = Image::filled(100, 50, rgb(0, 0, 0));
    const Image out = borderedPicture(photo, s, tex, rgb(128, 128, 128));
    ASSERT_EQ(out.width(), 116);
    ASSERT_EQ(out.height(), 66);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const bool inPhoto = x >= 8 && x < 108 && y >= 8 && y < 58;
            ASSERT_EQ(out.at(x, y), inPhoto ? rgb(0, 0, 0) : tex.at(x % 7, y % 5)) << x << "," << y;
        }
}

TEST(BorderedPicture, TextureLargerThanTheCanvasIsDrawnOnceAndClipped) {
    BorderSettings s;
    s.texture = true;
    const Image tex = test::noiseImage(1000, 800, 5);
    const Image photo = Image::filled(100, 50, rgb(0, 0, 0));
    const Image out = borderedPicture(photo, s, tex, rgb(128, 128, 128));
    ASSERT_EQ(out.width(), 116);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(out.at(x, y), tex.at(x, y));
    // The last pixel of the canvas still maps to the same position in the texture, so the texture
    // is neither scaled nor centred.
    EXPECT_EQ(out.at(115, 65), tex.at(115, 65));
}

TEST(BorderShadow, RadiusOffsetAndPlacement) {
    // The last value is how far the shadowed layer is moved up and left from the border's inner
    // corner; the placement tests below subtract it from the border width.
    EXPECT_EQ(borderShadow(BorderEffect::RightShadow, 1200, 600), (BorderShadow{15, 12, 45}));
    // x = Round(1800 / 80) = Round(22.5) = 22; Round(2.5 x) = 55.
    EXPECT_EQ(borderShadow(BorderEffect::Glow, 1200, 600), (BorderShadow{22, 0, 55}));
    // x = Round(2000 / 80) = 25; Round(62.5) = 62 (halves to even).
    EXPECT_EQ(borderShadow(BorderEffect::Glow, 1200, 800), (BorderShadow{25, 0, 62}));
    EXPECT_EQ(borderShadow(BorderEffect::Plain, 1200, 600), (BorderShadow{0, 0, 0}));
}

TEST(BorderedPicture, RightShadowPlacesTheShadowedPhoto) {
    BorderSettings s;
    s.effect = int(BorderEffect::RightShadow);
    const Image photo = test::rampImage(1200, 600);
    const Image out = borderedPicture(photo, s, Image(), rgb(128, 128, 128));
    // Lp = Tp = 90; the shadowed layer grows by 2 x 12 + 75 = 99 (photo at 49 in it) and goes to
    // 90 - 45: the photo lands at 94, and the layer stays inside the 1380 x 780 canvas.
    ASSERT_EQ(out.width(), 1380);
    ASSERT_EQ(out.height(), 780);
    EXPECT_EQ(out.at(94, 94), overWithAlpha255(kBlue, photo.at(0, 0)));
    EXPECT_EQ(out.at(94 + 1199, 94 + 599), overWithAlpha255(kBlue, photo.at(1199, 599)));
    // The layer starts at 90 - 45 = 45, so this pixel is bare canvas.
    EXPECT_EQ(out.at(2, 2), kBlue);
    // The shadow darkens the canvas below the photo, not above it.
    const Bgr below = out.at(700, 94 + 600 + 5), above = out.at(700, 94 - 5);
    EXPECT_LT(below.b, kBlue.b / 2);
    EXPECT_GT(above.b, below.b);
}

TEST(BorderedPicture, ShadowReachingPastNarrowBordersGrowsThePictureOverTheBackground) {
    BorderSettings s;
    s.top = s.bottom = s.right = s.left = 5;
    s.effect = int(BorderEffect::RightShadow);
    const Image photo = test::rampImage(1200, 600);
    const Image out = borderedPicture(photo, s, Image(), rgb(1, 2, 3));
    // Lp = 15, the layer at 15 - 45 = -30 spans 1299 x 699: more than the 1230 x 630 canvas.
    ASSERT_EQ(out.width(), 1299);
    ASSERT_EQ(out.height(), 699);
    // The canvas begins at (30, 30) of the grown picture, so this corner has only the background
    // under it.
    EXPECT_EQ(out.at(0, 0), rgb(1, 2, 3));
    // The photo sits at 49 in the layer: at (19, 19) of the canvas, (49, 49) of the picture.
    EXPECT_EQ(out.at(49, 49), overWithAlpha255(kBlue, photo.at(0, 0)));
}

TEST(BorderedPicture, GlowSurroundsThePhotoEvenly) {
    BorderSettings s;
    s.effect = int(BorderEffect::Glow);
    s.colour = rgb(255, 255, 255);
    const Image photo = Image::filled(1200, 600, rgb(0, 0, 0));
    const Image out = borderedPicture(photo, s, Image(), rgb(128, 128, 128));
    // x = 22: growth 110, photo at 55 in the layer, layer at 90 - 55: the photo stays at (90, 90).
    ASSERT_EQ(out.width(), 1380);
    // Black over white comes out exact here, because the downward shift gives 255 - 255 = 0.
    EXPECT_EQ(out.at(90, 90), rgb(0, 0, 0));
    // Columns 89 and 1290 are the direct neighbours of the photo, which covers 90 to 1289.
    EXPECT_EQ(out.at(89, 300), out.at(1290, 300));
    EXPECT_LT(out.at(89, 300).r, 255);
}

class BorderApply : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::scratchDir("border_apply");
        photo_ = test::rampImage(80, 60);
        doc_.setWorkingImage(photo_);
        doc_.commitToBase();
        // Setting up the photo must not count as an edit, since a later test checks that refused
        // settings leave the document unmodified.
        doc_.setModified(false);
    }
    std::string dir_;
    Image photo_;
    document::Document doc_;
};

TEST_F(BorderApply, StartsFromTheBaseRecordsUndoAndLocksTheResult) {
    // Grey replaces the working image without a commit, so the photo's pixels in the result can
    // only come from the base copy.
    doc_.workingImage().fill(rgb(9, 9, 9));
    ASSERT_TRUE(applyBorder(doc_, BorderSettings{}));
    ASSERT_TRUE(applyBorder(doc_, BorderSettings{}));  // replaces, does not add a second border
    EXPECT_EQ(doc_.workingImage().width(), 92);        // 80 + 2 x 6
    EXPECT_EQ(doc_.workingImage().at(6, 6), photo_.at(0, 0));
    EXPECT_EQ(doc_.layers().count(), 1);
    EXPECT_TRUE(doc_.layers().layer(0).locked);
    EXPECT_FALSE(doc_.layers().layer(0).selectable);
    EXPECT_EQ(doc_.history().undoCaption, "Undo Borders");
    EXPECT_TRUE(doc_.baseCopy().sameAs(photo_));
    // A single undo skips both borders and the grey fill, and returns to the photo.
    ASSERT_TRUE(doc_.undo());
    EXPECT_TRUE(test::sameImage(photo_, doc_.workingImage(), "border_undo"));
}

TEST_F(BorderApply, TextureFromTheFile) {
    const std::string tex = dir_ + "/t.png";
    // A texture of one colour makes the expected corner independent of how the tiles are laid.
    document::writeImage(tex, Image::filled(3, 3, rgb(7, 8, 9)));
    BorderSettings s;
    s.texture = true;
    s.textureFile = tex;
    ASSERT_TRUE(applyBorder(doc_, s));
    EXPECT_EQ(doc_.workingImage().at(0, 0), rgb(7, 8, 9));
}

TEST_F(BorderApply, NothingChangesWithoutATextureOrWithBadSettings) {
    BorderSettings s;
    s.texture = true;
    // A missing choice of texture is a quiet false, while a chosen file that cannot be read
    // throws.
    EXPECT_FALSE(applyBorder(doc_, s));
    s.textureFile = dir_ + "/missing.png";
    EXPECT_THROW(applyBorder(doc_, s), document::ImageIoError);
    // Takes a pointer to a member, so each case spoils exactly one field of otherwise default
    // settings.
    const auto with = [](int BorderSettings::*field, int value) {
        BorderSettings b;
        b.*field = value;
        return b;
    };
    // 4 and 96 lie just outside the widths 5 and 95 used in the tests above.
    for (const BorderSettings& bad : {with(&BorderSettings::top, 4), with(&BorderSettings::bottom, 96),
                                      with(&BorderSettings::right, 0), with(&BorderSettings::left, 100),
                                      with(&BorderSettings::effect, 3), with(&BorderSettings::effect, -1)}) {
        EXPECT_FALSE(borderSettingsError(bad).empty());
        EXPECT_THROW(applyBorder(doc_, bad), std::invalid_argument);
    }
    // Checked after all the refusals together: none of them may leave an undo step, a modified
    // mark or a changed pixel.
    EXPECT_FALSE(doc_.canUndo());
    EXPECT_FALSE(doc_.modified());
    EXPECT_TRUE(doc_.workingImage().sameAs(photo_));
}

}  // namespace
}  // namespace vx::decor
