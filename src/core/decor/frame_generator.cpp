/*
 * Builds a frame in two scales. The layout is worked out first from the photo, the piece side and
 * the thickness; the map is then drawn with the piece at its own size, and one stretch brings it
 * to the size of the result. The layout's blended flag must agree between the map and the final
 * composition, since it decides both what the map holds inside and whether photo or map is drawn
 * last. The document is touched only once the framed picture is complete.
 */
#include "frame_generator.h"

#include <algorithm>
#include <cstdlib>

#include "core/base/arith.h"
#include "core/document/document.h"
#include "core/document/picture_io.h"
#include "core/imageops/colour.h"
#include "core/imageops/filters.h"
#include "core/imageops/registry.h"
#include "raster32.h"

namespace vx::decor {

FrameLayout frameLayout(int pw, int ph, int piece, int thicknessPercent, bool keepProportions) {
    FrameLayout L;
    const double s = piece;
    const double o = thicknessPercent / 100.0 * pw;
    if (!keepProportions) {
        // A 600 x 400 photo at 7 percent with a piece of 50 gives v = w = 42, a map of 814 x 576
        // and a result of 684 x 484.
        L.v = L.w = std::max(1, int(Round(o)));
        L.mapWidth = int(Round(s / L.v * (pw + 2 * L.v)));
        L.mapHeight = int(Round(s / L.v * (ph + 2 * L.v)));
        L.resultWidth = pw + 2 * L.v;
        L.resultHeight = ph + 2 * L.v;
        L.photoX = L.photoY = L.v;
    } else if (pw < ph) {
        // Portrait: the sides get thinner so the top and bottom, scaled by the proportions, stay sensible.
        L.v = std::max(1, int(Round(double(Round(o)) / 1.3)));
        L.w = std::max(1, int(Round(double(L.v) * ph / pw)));
        // The map is scaled by w, the thicker band here. The side bands therefore come out about w
        // wide on the result, wider than v, and reach over the photo's edge; this works because a
        // blended map is drawn on top.
        L.mapWidth = int(Round(s / L.w * (pw + 2 * L.v)));
        L.mapHeight = int(Round(s / L.w * (ph + 2 * L.w)));
        L.resultWidth = pw + 2 * L.v;
        L.resultHeight = ph + 2 * L.w;
        L.photoX = L.v - 1;
        L.photoY = L.w;
    } else {
        // Here v is the thicker band and sets the map scale. A 600 x 400 photo at 7 percent gives
        // v = 42, w = 28 and a result 682 wide; with photoX = 41, 41 columns stay free on either
        // side of the photo.
        L.v = std::max(1, int(Round(o)));
        L.w = int(Round(double(L.v) * ph / pw));
        L.mapWidth = int(Round(s / L.v * (pw + 2 * L.v)));
        L.mapHeight = int(Round(s / L.v * (ph + 2 * L.w)));
        L.resultWidth = pw + 2 * L.v - 2;
        L.resultHeight = ph + 2 * L.w;
        L.photoX = L.v - 1;
        L.photoY = L.w;
    }
    L.mapWidth = std::max(L.mapWidth, 1);
    L.mapHeight = std::max(L.mapHeight, 1);
    L.resultWidth = std::max(L.resultWidth, 1);
    // The count is taken over the full map length, corners included, but the strip is later
    // squeezed between the corners: a map 814 wide with a piece of 50 gets 16 copies, 800 pixels
    // shrunk to 714.
    L.across = piece > 0 ? int(Round(double(L.mapWidth) / piece)) : 0;
    L.down = piece > 0 ? int(Round(double(L.mapHeight) / piece)) : 0;
    L.blended = keepProportions;
    return L;
}

Image preparePiece(const Image& piece, int saturation, int hue) {
    Image p = piece;
    if (p.empty()) return p;
    imageops::ConvertTo24Bit(p);
    p.dropAlpha();
    if (p.width() != p.height()) {
        const int side = std::min(p.width(), p.height());
        Image sq(side, side);
        for (int y = 0; y < side; ++y) std::copy(p.row(y), p.row(y) + size_t(side) * 3, sq.row(y));
        p = std::move(sq);
    }
    // The limit itself is still inside the dead zone: 10 changes nothing, 11 does, and so the
    // default of 7 leaves the colours alone.
    if (std::abs(saturation) > FrameGeneratorSettings::kColourShiftDeadZone) imageops::AdjustSaturation(p, saturation);
    if (std::abs(hue) > FrameGeneratorSettings::kColourShiftDeadZone) imageops::AdjustTint(p, hue);
    return p;
}

namespace {

// n copies of `copy` side by side (horizontal) or stacked (vertical).
Raster32 repeated(const Raster32& copy, int n, bool horizontal) {
    Raster32 strip(horizontal ? copy.width() * n : copy.width(), horizontal ? copy.height() : copy.height() * n);
    for (int k = 0; k < n; ++k)
        draw(strip, horizontal ? k * copy.width() : 0, horizontal ? 0 : k * copy.height(), copy, DrawMode::Opaque);
    return strip;
}

}  // namespace

Raster32 frameMap(const Raster32& T, const FrameLayout& L) {
    // The inside is hidden under the photo without blending; with blending the photo shows through it.
    const Pixel32 inside = L.blended ? Pixel32{} : Pixel32{0, 0, 0, 255};
    const int s = T.width();
    const Raster32 B = flippedVertically(T), R = turnedClockwise(T), Lc = turnedCounterClockwise(T);
    // Either length can be zero or negative. A 600 x 100 photo at 25 percent with a piece of 50
    // gives a map 50 high, so t is -50 and the side bands are skipped.
    const int Dw = L.mapWidth, Dh = L.mapHeight, u = Dw - 2 * s, t = Dh - 2 * s;
    Raster32 D(Dw, Dh, inside);
    const DrawMode mode = L.blended ? DrawMode::Blend : DrawMode::Opaque;
    if (u > 0 && L.across > 0) {
        stretchDraw(D, {s, 0, s + u, s}, repeated(T, L.across, true), mode);
        stretchDraw(D, {s, Dh - s, s + u, Dh}, repeated(B, L.across, true), mode);
    }
    if (t > 0 && L.down > 0) {
        stretchDraw(D, {Dw - s, s, Dw, Dh - s}, repeated(R, L.down, false), mode);
        stretchDraw(D, {0, s, s, Dh - s}, repeated(Lc, L.down, false), mode);
    }
    // Mitred corners: each half of a corner square takes the pixel of the band it adjoins.
    auto corner = [&](int ox, int oy, auto pick) {
        // Raster32::set does no range check, so pixels of a corner square that fall outside a
        // small map must be skipped here.
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x)
                if (ox + x >= 0 && ox + x < Dw && oy + y >= 0 && oy + y < Dh) D.set(ox + x, oy + y, pick(x, y));
    };
    // With s = 50, pixel (30, 10) comes from the top band and (10, 30) from the left one; the
    // diagonal itself goes to the top band.
    corner(0, 0, [&](int x, int y) { return x >= y ? T.at(x, y) : Lc.at(x, y); });
    corner(Dw - s, 0, [&](int x, int y) { return x <= s - 1 - y ? T.at(x, y) : R.at(x, y); });
    corner(Dw - s, Dh - s, [&](int x, int y) { return x >= y ? R.at(x, y) : B.at(x, y); });
    corner(0, Dh - s, [&](int x, int y) { return x <= s - 1 - y ? Lc.at(x, y) : B.at(x, y); });
    return D;
}

Image generateFrame(const Image& photo, const Image& piece, const FrameGeneratorSettings& s,
                    effects::Progress* progress) {
    effects::ProgressScope scope(progress);
    const Image S = preparePiece(piece, s.saturation, s.hue);
    if (S.empty() || photo.empty()) return photo;
    const int pw = photo.width(), ph = photo.height();
    const FrameLayout L = frameLayout(pw, ph, S.width(), s.thickness, s.keepProportions);
    // A wide frame around a photo near the readers' limit would be a picture no reader accepts.
    imageops::requireResultSize(L.resultWidth, L.resultHeight);
    imageops::requireResultSize(L.mapWidth, L.mapHeight);  // a thin frame on a long strip of a photo

    // A black-and-white picture is framed in colour: it becomes 24-bit first.
    Image own;
    // P points either at the caller's photo or at the local copy, so the photo is copied only when
    // it must be converted or shaded.
    const Image* P = &photo;
    if (!photo.is24Bit() || (s.innerShadow && !s.keepProportions)) {
        own = photo;
        imageops::ConvertTo24Bit(own);
        if (s.innerShadow && !s.keepProportions) {
            imageops::AddInnerShadow(own, double(Round(pw / 90.0)), 0, 0, rgb(0, 0, 0));
            own.dropAlpha();
        }
        P = &own;
    }

    const Raster32 D = frameMap(Raster32::fromImage(S), L);
    Raster32 F(L.resultWidth, L.resultHeight, Pixel32{0, 0, 0, 255});
    const Rect32 whole{0, 0, F.width(), F.height()};
    // Without blending the map is solid, black inside, so the photo must go on last to cover that
    // black. With blending the map goes last, its transparent inside leaving the photo visible
    // while its bands cover the photo's edge.
    if (!L.blended) {
        stretchDraw(F, whole, D, DrawMode::Opaque, progress);
        drawImage(F, L.photoX, L.photoY, *P);
    } else {
        drawImage(F, L.photoX, L.photoY, *P);
        stretchDraw(F, whole, D, DrawMode::Blend, progress);
    }
    return F.toImage();
}

Image loadFramePiece(const std::string& path) { return document::readImage(path); }

void applyFrameGenerator(document::Document& doc, const Image& piece, const FrameGeneratorSettings& s,
                         effects::Progress* progress) {
    // Without this return, generateFrame would hand back the plain photo and the document would
    // still be reverted and given an undo step.
    if (piece.empty()) return;
    // Computed from the base copy before anything changes, so the document moves in one step.
    Image framed = generateFrame(doc.baseCopy(), piece, s, progress);
    doc.revertToBase();
    // Recorded after the revert and before the new image is set, so the step begins from the base
    // picture and not from an earlier result.
    doc.beginUndoable(kFrameUndoCaption);
    doc.setWorkingImage(std::move(framed));
    doc.requestRepaint();
    doc.requestFit();
}

}  // namespace vx::decor
