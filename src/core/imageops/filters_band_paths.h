#pragma once
// The ways Sharpen and the blur spread their rows, which the tests hold against each other and
// against the per-pixel definitions. Every one gives the same bytes.
#include "core/base/image.h"

namespace vx::imageops::detail {

/// The order in which the bands start. On one thread they run one after the other, so a band
/// that read a row its neighbour had already overwritten would show in the result: with the top
/// band first for rows above a band, with the bottom band first for rows below it.
enum class BandOrder { TopFirst, BottomFirst };

/// `Sharpen` over `bands` bands of equal height (at most one per row), each band working in
/// place; 0 means every band reading from one whole copy of the picture. Sharpen picks the bands
/// from the thread count.
void SharpenInBands(Image& img, int intensity, int neighbourhood, int bands, BandOrder order = BandOrder::TopFirst);

/// `Blur` over `bands` bands of equal height, each band running both passes in place over a ring
/// of rows; 0 means the horizontal pass over the whole picture into an intermediate one, then the
/// vertical pass. Blur picks the bands from the thread count.
void BlurInBands(Image& img, double sigma, int bands, BandOrder order = BandOrder::TopFirst);

}  // namespace vx::imageops::detail
