/*
 * Runs effect variants on pictures and documents and keeps the thumbnail grids they are chosen
 * from. A rebuild has two halves: beginRebuild commits the document, clears the grid and returns a
 * CellPlan, then buildCells computes the thumbnails and storeCell takes them in slot order. The
 * plan's rebuild number ties cells to their grid, so outdated ones are refused. Gallery::apply
 * hands the selected slot to applyVariant, which runs the effect at full size on the base copy
 * and, where asked, blends the unchanged picture back in by area mask or transparency.
 */
#include "gallery.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "core/base/arith.h"
#include "core/base/parallel.h"
#include "core/base/paths.h"
#include "core/document/flatten.h"
#include "core/document/picture_io.h"
#include "core/imageops/colour.h"
#include "core/imageops/geometry.h"

namespace vx::gallery {

using document::Document;
using document::Layer;
using document::LayerStack;
using effects::Outcome;

const char* areaCaption(int area) {
    static const char* const kCaptions[kAreaCount] = {"Celý obrázek",   "Horní oblast", "Spodní oblast",
                                                      "Střední oblast", "Centrální ovál", "Ohraničení",
                                                      "Okraje s obrysem"};
    return area >= 0 && area < kAreaCount ? kCaptions[area] : "";
}

// The empty name covers the whole picture and the two frame areas as well as unknown numbers.
// areaMask handles the frames before it asks, so there an empty name means an error.
const char* areaMaskFile(int area) {
    switch (area) {
        case kAreaTop: return "Down.jpg";
        case kAreaBottom: return "Up.jpg";
        case kAreaMiddle: return "Edges.jpg";
        case kAreaOval: return "VinMax.jpg";
        default: return "";
    }
}

Image pictureCopy(const Image& picture) {
    Image img;
    copyPicture(picture, img);
    return img;
}

// The longer side becomes kThumbnailSide and -1 leaves the other to Resample; a square picture
// takes the first branch.
Image thumbnailSource(Image&& working) {
    Image img = std::move(working);
    if (img.width() >= img.height()) imageops::Resample(img, kThumbnailSide, -1, imageops::kFilterLinear);
    else imageops::Resample(img, -1, kThumbnailSide, imageops::kFilterLinear);
    return img;
}

// Read straight from the working image: a copy of 24 megapixels would cost more than the reduction.
Image thumbnailSource(const Image& working) {
    if (working.width() >= working.height())
        return imageops::Resampled(working, kThumbnailSide, -1, imageops::kFilterLinear);
    return imageops::Resampled(working, -1, kThumbnailSide, imageops::kFilterLinear);
}

bool hasPictureForThumbnails(const Document& doc) { return doc.workingImage().width() >= 6; }

Image thumbnailCell(const Image& source, int category, int mode, int slot, const EffectSettings& settings,
                    Bgr background, std::string* message) {
    // The run works in place, so it gets a copy and the shared source stays fit for the other
    // slots. The cell is returned whatever the outcome; a failure shows in the message alone.
    Image cell = source;
    const RunContext ctx{.thumbnail = true, .settings = &settings, .progress = nullptr, .background = background,
                         .seeded = false};
    const Outcome o = runVariant(cell, category, mode, slot, ctx);
    if (message) *message = o.message;
    return cell;
}

namespace {

// Rectangle (x0, y0)-(x1, y1), both corners included, clipped to the picture.
void fillRect(Image& img, int x0, int y0, int x1, int y1, Bgr c) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, img.width() - 1);
    y1 = std::min(y1, img.height() - 1);
    if (x0 > x1 || y0 > y1) return;
    forEachRow(y1 - y0 + 1, [&](int k) {
        uint8_t* p = img.row(y0 + k) + size_t(x0) * 3;
        for (int x = x0; x <= x1; ++x, p += 3) {
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
        }
    });
}

}  // namespace

int frameMargin(int width) { return int(Round(0.07 * width)); }

// White marks where the unchanged picture will lie, black where the effect stays. The margin comes
// from the width on all four sides: at 1000 x 800 it is 70, and white covers columns 70 to 930 and
// rows 70 to 730. In a picture too flat for two margins, such as 1000 x 100, fillRect draws
// nothing and the mask stays black.
Image frameMask(int width, int height) {
    Image m = Image::filled(width, height, rgb(0, 0, 0));
    const int e = frameMargin(width);
    fillRect(m, e, e, width - e, height - e, rgb(255, 255, 255));
    return m;
}

// Fills a white rectangle slightly larger than the frame mask's white part; the merge then covers
// its inside, and just the rim is left as a line. At width 2000 the margin is 140 and v is 7, so
// white starts at 133 and the picture at 140. At width 100 v rounds to 0 and no line remains.
void drawFrameOutline(Image& effect) {
    const int W = effect.width(), H = effect.height();
    const int e = frameMargin(W);
    const int v = int(Round(0.05 * e));
    fillRect(effect, e - v, e - v, W - e + v, H - e + v, rgb(255, 255, 255));
}

// File masks are stretched to the requested size without regard to their proportions. The output
// mask is assigned on success alone, so a failure leaves it as it was.
Outcome areaMask(int area, int width, int height, Image& mask) {
    if (area == kAreaFrame || area == kAreaOutlined) {
        mask = frameMask(width, height);
        return Outcome::done();
    }
    const std::string file = areaMaskFile(area);
    if (file.empty()) return Outcome::failed("No such effect area: " + std::to_string(area) + ".");
    const std::string path = programPath("Area/" + file);
    Image m;
    try {
        m = document::readImage(path);
    } catch (const document::ImageIoError& e) {
        return Outcome::unreadable(path, e.what());
    }
    imageops::ConvertTo24Bit(m);
    imageops::Resample(m, width, height, imageops::kFilterNearest);
    mask = std::move(m);
    return Outcome::done();
}

// Lays the unchanged picture over the effect with the mask as its alpha, then flattens the stack.
// The mask must be 24-bit, as the red byte is read at offset 2 of three. Sizes may differ: the
// loop stays within the part both share.
void mergeThroughMask(LayerStack& stack, const Image& unchanged, const Image& mask) {
    Layer o(unchanged);
    o.image.ensureAlpha();
    const int W = std::min(unchanged.width(), mask.width());
    forEachRow(std::min(unchanged.height(), mask.height()), [&](int y) {
        const uint8_t* m = mask.row(y);
        uint8_t* a = o.image.alphaRow(y);
        for (int x = 0; x < W; ++x) a[x] = m[size_t(x) * 3 + 2];  // only the red channel is read
    });
    stack.add(std::move(o));
    document::flatten(stack);
}

void mergeWithTransparency(LayerStack& stack, const Image& unchanged, int t) {
    Layer o(unchanged);
    o.transparency = std::clamp(t, 0, 255);
    stack.add(std::move(o));
    document::flatten(stack);
}

namespace {

Outcome runFullSize(Image& picture, const ModeInfo& mode, const EffectSettings& settings, const ApplyRequest& req,
                    Bgr background) {
    const RunContext ctx{.thumbnail = false, .settings = &settings, .progress = req.progress,
                         .background = background, .seeded = req.seeded};
    // A mode without slots runs as variant 0, so the leftover or -1 selection that Gallery::apply
    // may pass for a panel mode does no harm.
    return runVariant(picture, req.category, req.mode, mode.slotCount > 0 ? req.variant : 0, ctx);
}

}  // namespace

Outcome applyVariantInPlace(Image& picture, const ApplyRequest& req, Bgr background) {
    const ModeInfo* mode = findMode(req.category, req.mode);
    if (!mode) return Outcome::failed("No such effect mode.");
    static const EffectSettings kDefaults;
    return runFullSize(picture, *mode, req.settings ? *req.settings : kDefaults, req, background);
}

Outcome applyVariant(Document& doc, const ApplyRequest& req) {
    const ModeInfo* mode = findMode(req.category, req.mode);
    if (!mode) return Outcome::failed("No such effect mode.");
    static const EffectSettings kDefaults;
    const EffectSettings& settings = req.settings ? *req.settings : kDefaults;
    const Image& base = doc.baseCopy();

    // Everything that can fail happens before the document is touched.
    Image mask;
    if (req.area.area != kAreaWhole) {
        const Outcome o = areaMask(req.area.area, base.width(), base.height(), mask);
        if (!o.ok()) return o;
    }
    // The effect runs on a copy because base is needed again as the unchanged layer of the merge.
    Image result = base;
    // A notice (texture paper with no texture) still brings a result: it is applied like any
    // other, and the notice goes back to the caller to be shown.
    Outcome run = runFullSize(result, *mode, settings, req, doc.background());
    if (!run.ok()) return run;

    doc.beginUndoableReplacingBase("Undo Effects");
    if (doc.layers().count() > 1) doc.removeUpperLayers();
    LayerStack& stack = doc.layers();
    stack.layer(0).assign(std::move(result));
    const Image& effect = stack.picture();
    // The mask was made for the size of the base, so an effect that changes the size is applied
    // whole, without area or transparency. Where both are set, the area wins and the transparency
    // is not used.
    const bool sameSize = effect.width() == base.width() && effect.height() == base.height();
    if (sameSize && req.area.area != kAreaWhole) {
        // The outline has to be drawn before the merge, which covers all of it but the rim.
        if (req.area.area == kAreaOutlined) drawFrameOutline(stack.picture());
        mergeThroughMask(stack, base, mask);
    } else if (sameSize && req.area.transparencyActive()) {
        mergeWithTransparency(stack, base, req.area.transparency);
    }
    doc.notifyImageChanged();
    doc.requestRepaint();
    return run;
}

// ---- Gallery --------------------------------------------------------------------------------

Panel Gallery::panelShown(int k) const {
    const ModeInfo* m = findMode(k, k >= 0 && k < kCategoryCount ? mode[size_t(k)] : -1);
    return m ? m->panel : Panel::None;
}

std::optional<CellPlan> Gallery::beginRebuildCurrent(Document& doc) {
    // Checked before beginRebuild, which commits even without a usable picture; here such a
    // document is left untouched.
    if (!hasPictureForThumbnails(doc)) return std::nullopt;
    return beginRebuild(doc, category);
}

// Commits first, since apply later starts from the base copy. A grid mode then empties its grid
// and raises the rebuild count, which makes storeCell refuse cells of earlier plans. A panel mode,
// or a picture too small for thumbnails, returns a plan with slotCount 0 and leaves the grid as it
// was.
std::optional<CellPlan> Gallery::beginRebuild(Document& doc, int k) {
    const ModeInfo* m = findMode(k, k >= 0 && k < kCategoryCount ? mode[size_t(k)] : -1);
    if (!m) return std::nullopt;
    settingsButton_ = m->setupPage >= 0;
    doc.commitToBase();
    CellPlan plan{.category = k, .mode = mode[size_t(k)], .slotCount = 0, .rebuild = 0, .settings = settings,
                  .background = doc.background()};
    if (m->slotCount > 0 && hasPictureForThumbnails(doc)) {
        ThumbGrid& g = grids[size_t(k)];
        g.cells.clear();
        g.cells.reserve(size_t(m->slotCount));
        g.selected = -1;
        plan.slotCount = m->slotCount;
        plan.rebuild = ++g.rebuilds;
    }
    return plan;
}

std::optional<CellPlan> Gallery::beginChangePage(Document& doc, int k) {
    if (k < 0 || k >= kCategoryCount) return std::nullopt;
    category = k;
    // The page change commits; the rebuild would commit the same picture again, so one copy does.
    if (!hasPictureForThumbnails(doc)) {
        doc.commitToBase();
        return std::nullopt;
    }
    return beginRebuild(doc, k);
}

std::optional<CellPlan> Gallery::beginChangeMode(Document& doc, int k, int m) {
    if (!findMode(k, m)) return std::nullopt;
    mode[size_t(k)] = m;
    return beginRebuild(doc, k);
}

// Cells must arrive in order without gaps: slot has to equal the number already stored, so a
// repeated or skipped slot is refused. The selection follows the newest cell, so a finished grid
// of 9 has slot 8 selected.
bool Gallery::storeCell(const CellPlan& plan, int slot, Image cell) {
    if (plan.category < 0 || plan.category >= kCategoryCount || plan.slotCount <= 0) return false;
    ThumbGrid& g = grids[size_t(plan.category)];
    if (plan.rebuild != g.rebuilds || slot != int(g.cells.size()) || slot >= plan.slotCount) return false;
    g.cells.push_back(std::move(cell));
    g.selected = slot;
    return true;
}

void Gallery::buildCells(const Image& working, const CellPlan& plan, std::vector<std::string>* messages) {
    if (plan.slotCount <= 0) return;
    // Reduced once, then copied: N variants cost N small runs. The runs are independent (see
    // thumbnail_job.h), so they are shared out over the pool, one cell per band with its rows
    // serial, and stored and reported afterwards in slot order.
    const Image source = thumbnailSource(working);
    const size_t n = size_t(plan.slotCount);
    std::vector<Image> cells(n);
    std::vector<std::string> cellMessages(n);
    std::vector<std::exception_ptr> failures(n);
    forEachRow(plan.slotCount, [&](int i) {
        // Exceptions are caught per slot and kept until the loop is over. The first in slot order
        // is then rethrown before a cell is stored, so a failed build adds nothing to the grid.
        try {
            cells[size_t(i)] = thumbnailCell(source, plan.category, plan.mode, i, plan.settings, plan.background,
                                             &cellMessages[size_t(i)]);
        } catch (...) {
            failures[size_t(i)] = std::current_exception();
        }
    });
    for (const std::exception_ptr& e : failures)
        if (e) std::rethrow_exception(e);
    for (int i = 0; i < plan.slotCount; ++i) {
        storeCell(plan, i, std::move(cells[size_t(i)]));
        std::string& message = cellMessages[size_t(i)];
        if (!message.empty() && messages) messages->push_back(std::move(message));
        if (cellReady) cellReady(plan.category, i);
    }
}

bool Gallery::finishSerially(Document& doc, const std::optional<CellPlan>& plan, std::vector<std::string>* messages) {
    if (!plan) return false;
    // The later findMode result can be used without a null check because beginRebuild returns a
    // plan just for modes it has found.
    buildCells(doc.workingImage(), *plan, messages);
    // A panel mode counts as rebuilt; a grid mode only when its cells were built.
    return plan->slotCount > 0 || findMode(plan->category, plan->mode)->slotCount == 0;
}

bool Gallery::rebuildCurrent(Document& doc, std::vector<std::string>* messages) {
    return finishSerially(doc, beginRebuildCurrent(doc), messages);
}

bool Gallery::rebuild(Document& doc, int k, std::vector<std::string>* messages) {
    return finishSerially(doc, beginRebuild(doc, k), messages);
}

void Gallery::changePage(Document& doc, int k, std::vector<std::string>* messages) {
    finishSerially(doc, beginChangePage(doc, k), messages);
}

void Gallery::changeMode(Document& doc, int k, int m, std::vector<std::string>* messages) {
    finishSerially(doc, beginChangeMode(doc, k, m), messages);
}

Outcome Gallery::apply(Document& doc, effects::Progress* progress, bool seeded) {
    const ModeInfo* m = findMode(category, mode[size_t(category)]);
    if (!m) return Outcome::failed("No such effect mode.");
    // With no picture there is no grid, so nothing is selected; the panel modes get the same answer.
    if (!hasPictureForThumbnails(doc)) return Outcome::failed("No effect selected.");
    // A grid counts when it is complete: a half-filled one, whose selection is merely the newest
    // cell, is refused.
    const ThumbGrid& g = grids[size_t(category)];
    // Nothing to apply before the grid of this mode was built (no picture yet, no cell).
    if (m->slotCount > 0 && (int(g.cells.size()) != m->slotCount || g.selected < 0))
        return Outcome::failed("No effect selected.");
    return applyVariant(doc, {.category = category, .mode = mode[size_t(category)], .variant = g.selected,
                              .settings = &settings, .area = area, .progress = progress, .seeded = seeded});
}

}  // namespace vx::gallery
