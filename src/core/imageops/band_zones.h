#pragma once
// Bands of rows for the neighbourhood filters that write their result over their own input
// (Sharpen, the blur). A band reads up to `reach` rows beyond each of its ends, and those rows
// belong to the neighbouring bands, which overwrite them as they go. So before any band writes,
// the rows within `reach` of every boundary between two bands are kept in zones (the row itself or
// what the filter derives from it), and the bands take those rows from there. The band's other
// rows only the band itself reads: it keeps them in a ring of its own while its window passes over
// them. Beside the picture this costs the zones and the rings, not a second picture.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/image.h"
#include "core/base/parallel.h"

namespace vx::imageops {

class BandZones {
public:
    /// Rows [0, height) in `bands` bands of equal height (at least 1, at most `height`); rows of
    /// rowBytes bytes. Nothing is allocated until fill().
    BandZones(int height, int bands, int reach, size_t rowBytes)
        : height_(height), bands_(std::clamp(bands, 1, std::max(1, height))), reach_(reach), rowBytes_(rowBytes) {
        offsets_.assign(size_t(bands_) + 1, 0);
        for (int k = 1; k < bands_; ++k) offsets_[size_t(k) + 1] = offsets_[size_t(k)] + (zoneEnd(k) - zoneBegin(k));
    }

    int bands() const { return bands_; }
    /// First row of band b; bandBegin(bands()) is the height.
    int bandBegin(int b) const { return int(int64_t(height_) * b / bands_); }

    /// Rows of the boundaries' zones and of every band's ring together: what the bands keep
    /// beside the picture (a row near two boundaries counts twice).
    int64_t extraRows() const {
        int64_t rows = offsets_.back();
        for (int b = 0; b < bands_; ++b) rows += ringRows(b);
        return rows;
    }

    /// Allocates the zones and fills them in one parallel pass, before any band writes:
    /// rowFn(y, dst, scratch) writes the zone copy of picture row y (rowBytes bytes) to dst;
    /// scratch is what makeScratch() returned for the run of zone rows this thread took.
    template <class MakeScratch, class RowFn>
    void fill(MakeScratch&& makeScratch, RowFn&& rowFn) {
        const int total = offsets_.back();
        if (total == 0) return;
        rows_ = ByteBuffer(size_t(total) * rowBytes_);
        forEachBand(total, [&](int i0, int i1) {
            auto scratch = makeScratch();
            int k = zoneAt(i0);
            for (int i = i0; i < i1; ++i) {
                while (i >= offsets_[size_t(k) + 1]) ++k;
                rowFn(zoneBegin(k) + (i - offsets_[size_t(k)]), rows_.data() + size_t(i) * rowBytes_, scratch);
            }
        });
    }

    /// Row y as band b reads it from the zones: rows above the band's interior from the zone of
    /// its upper boundary, rows below from that of its lower one; nullptr for the band's interior,
    /// which the band keeps itself. y must lie within `reach` of the band.
    const uint8_t* fromZones(int b, int y) const {
        if (b > 0 && y < bandBegin(b) + reach_) return zoneRow(b, y);
        if (b + 1 < bands_ && y >= bandBegin(b + 1) - reach_) return zoneRow(b + 1, y);
        return nullptr;
    }

    /// The rows of band b that no zone holds: [interiorBegin, interiorEnd).
    int interiorBegin(int b) const { return b > 0 ? std::min(bandBegin(b) + reach_, bandBegin(b + 1)) : 0; }
    int interiorEnd(int b) const {
        return b + 1 < bands_ ? std::max(interiorBegin(b), bandBegin(b + 1) - reach_) : height_;
    }
    /// Rows of band b's ring: a window of 2 reach + 1 rows over the interior, or the whole interior
    /// when it is shorter. Interior row y goes to slot (y - interiorBegin) mod ringRows.
    int ringRows(int b) const { return std::min(2 * reach_ + 1, interiorEnd(b) - interiorBegin(b)); }

private:
    // The zone of boundary k (the first row Y of band k, 1 <= k < bands): rows [Y - reach, Y + reach)
    // within the picture.
    int zoneBegin(int k) const { return std::max(0, bandBegin(k) - reach_); }
    int zoneEnd(int k) const { return std::min(height_, bandBegin(k) + reach_); }
    int zoneAt(int i) const {
        return int(std::upper_bound(offsets_.begin() + 1, offsets_.end(), i) - offsets_.begin()) - 1;
    }
    const uint8_t* zoneRow(int k, int y) const {
        return rows_.data() + size_t(offsets_[size_t(k)] + (y - zoneBegin(k))) * rowBytes_;
    }

    int height_, bands_, reach_;
    size_t rowBytes_;
    std::vector<int> offsets_;  // offsets_[k]: the zone of boundary k starts at that zone row; back(): all
    ByteBuffer rows_;
};

}  // namespace vx::imageops
