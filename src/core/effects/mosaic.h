#pragma once
// Mosaic: the picture as flat-coloured cells of one shape (squares, squares turned by 45 degrees,
// hexagons), each the mean colour of the pixels it covers, optionally with black contours. Also
// the region routines the cubism effect shares.
#include "core/base/image.h"
#include "binary_mask.h"
#include "index_mask.h"
#include "pixel_grid.h"

namespace vx::effects {

enum class MosaicShape : int { Square = 0, Hexagon = 1 };

/// The settings panel `MosPanel`, with its controls' defaults.
struct MosaicSettings {
    enum class Cells { Square, Diamond, Hexagon };
    int elements = 25;              ///< `MosEl`, 1..50: the cell side is about 500 / elements
    int contour = 1;                ///< `MosCont`, 0..10: contour thickness, 0 = none
    Cells cells = Cells::Hexagon;   ///< `MosQ` / `MosR` / `MosSe`
    bool smoothing = true;          ///< `MosAA`: supersample the contours by 2
};

/// N = Round(W H s^2) with s = elements / 500: MosEl 25 on 1000 x 800 gives 2000 cells.
int mosaicCellCount(int width, int height, int elements);

/// Apply mosaic: `Mosaic` with the panel's cell count, shape and angle (diamonds are squares at 45).
void applyMosaic(Image& img, const MosaicSettings& s);

/// `Mosaic`(img, cell count N, angle in degrees, smoothing, thickness k, shape): contours
/// drawn with thickness k over the whole lattice, regions labelled and painted with their mean
/// colours (k < 1: the 1-pixel lines are first given to the neighbouring cells), then averaged
/// down when smoothing. N <= 0 makes the whole picture one cell (its mean colour). Only 24-bit
/// pictures are changed; an unknown shape leaves the picture as it is.
void Mosaic(Image& img, int n, double angle, bool smoothing, int k, MosaicShape shape);

/// The contour lattice of `Mosaic` for a mask-sized picture and N >= 1 cells, drawn with value 0.
void drawMosaicLattice(BinaryMask& mask, int n, double angle, int k, MosaicShape shape);

/// `LabelRegions`(mask, labels) -> number of regions. Seeds are the open pixels in row order from
/// (1, 0) on ((0, 0) is never a seed); a region grows right and down from every frontier point and
/// left only from the first one, never up, so a pixel it cannot reach that way starts a region of
/// its own later. Labelled pixels are closed in the mask. Frontiers grow as needed.
int LabelRegions(BinaryMask& mask, IndexMask& labels);

/// `FillContourLabels`(labels): in row order, a pixel labelled 0 or less takes the label of the
/// pixel before it. Pixels before the first labelled one take that first label, so no contour
/// pixel is left without a region.
void FillContourLabels(IndexMask& labels);

/// `AverageRegions`(R, labels, source, destination): every destination pixel is set (setPixel) to
/// the mean colour of its label (channel sums div count). Label 0, labels outside 1..R and labels
/// without pixels are black. Rows run on all cores; the sums are integer, so the result does not
/// depend on the thread count.
void AverageRegions(int regionCount, const IndexMask& labels, const PixelGrid& source, PixelGrid& destination);

}  // namespace vx::effects
