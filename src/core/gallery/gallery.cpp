#include "gallery.h"

#include <algorithm>
#include <cstring>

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

const char* areaMaskFile(int area) {
    switch (area) {
        case kAreaTop: return "Down.jpg";
        case kAreaBottom: return "Up.jpg";
        case kAreaMiddle: return "Edges.jpg";
        case kAreaOval: return "VinMax.jpg";
        default: return "";
    }
}

Image thumbnailSource(const Image& working) {
    // The copy runs on all cores: on a 24-megapixel photo a plain copy costs about as much as
    // the reduction itself.
    Image img(working.width(), working.height(), working.format());
    if (working.hasAlpha()) img.ensureAlpha();
    const size_t n = working.stride();
    forEachRow(working.height(), [&](int y) {
        std::memcpy(img.row(y), working.row(y), n);
        if (working.hasAlpha()) std::memcpy(img.alphaRow(y), working.alphaRow(y), size_t(working.width()));
    });
    if (working.width() >= working.height()) imageops::Resample(img, kThumbnailSide, -1, imageops::kFilterLinear);
    else imageops::Resample(img, -1, kThumbnailSide, imageops::kFilterLinear);
    return img;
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

Image frameMask(int width, int height) {
    Image m = Image::filled(width, height, rgb(0, 0, 0));
    const int e = frameMargin(width);
    fillRect(m, e, e, width - e, height - e, rgb(255, 255, 255));
    return m;
}

void drawFrameOutline(Image& effect) {
    const int W = effect.width(), H = effect.height();
    const int e = frameMargin(W);
    const int v = int(Round(0.05 * e));
    fillRect(effect, e - v, e - v, W - e + v, H - e + v, rgb(255, 255, 255));
}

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
    Image result = base;
    const RunContext ctx{.thumbnail = false, .settings = &settings, .progress = req.progress,
                         .background = doc.background(), .seeded = req.seeded};
    // A notice (texture paper with no texture) still brings a result: it is applied like any
    // other, and the notice goes back to the caller to be shown.
    Outcome run = runVariant(result, req.category, req.mode, mode->slotCount > 0 ? req.variant : 0, ctx);
    if (!run.ok()) return run;

    doc.revertToBase();
    doc.beginUndoable("Undo Effects");
    if (doc.layers().count() > 1) doc.removeUpperLayers();
    LayerStack& stack = doc.layers();
    stack.layer(0).assign(std::move(result));
    const Image& effect = stack.picture();
    const bool sameSize = effect.width() == base.width() && effect.height() == base.height();
    if (sameSize && req.area.area != kAreaWhole) {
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

bool Gallery::rebuildCurrent(Document& doc, std::vector<std::string>* messages) {
    if (doc.workingImage().width() < 6) return false;
    return rebuild(doc, category, messages);
}

bool Gallery::rebuild(Document& doc, int k, std::vector<std::string>* messages) {
    const ModeInfo* m = findMode(k, k >= 0 && k < kCategoryCount ? mode[size_t(k)] : -1);
    if (!m) return false;
    settingsButton_ = m->setupPage >= 0;
    bool built = false;
    if (m->slotCount > 0 && doc.workingImage().width() >= 6) {
        ThumbGrid& g = grids[size_t(k)];
        // Reduced once, then copied: N variants cost N small runs.
        const Image source = thumbnailSource(doc.workingImage());
        g.cells.assign(size_t(m->slotCount), source);
        const RunContext ctx{.thumbnail = true, .settings = &settings, .progress = nullptr,
                             .background = doc.background(), .seeded = false};
        for (int i = 0; i < m->slotCount; ++i) {
            const Outcome o = m->thumbnail(g.cells[size_t(i)], i, ctx);
            if (!o.message.empty() && messages) messages->push_back(o.message);
            if (cellReady) cellReady(k, i);
        }
        g.selected = m->slotCount - 1;
        built = true;
    }
    doc.commitToBase();
    return built || m->slotCount == 0;
}

void Gallery::changePage(Document& doc, int k, std::vector<std::string>* messages) {
    if (k < 0 || k >= kCategoryCount) return;
    category = k;
    doc.commitToBase();
    rebuildCurrent(doc, messages);
}

void Gallery::changeMode(Document& doc, int k, int m, std::vector<std::string>* messages) {
    if (!findMode(k, m)) return;
    mode[size_t(k)] = m;
    rebuild(doc, k, messages);
}

Outcome Gallery::apply(Document& doc, effects::Progress* progress, bool seeded) {
    const ModeInfo* m = findMode(category, mode[size_t(category)]);
    if (!m) return Outcome::failed("No such effect mode.");
    const ThumbGrid& g = grids[size_t(category)];
    // Nothing to apply before the grid of this mode was built (no picture yet, no cell).
    if (m->slotCount > 0 && (int(g.cells.size()) != m->slotCount || g.selected < 0))
        return Outcome::failed("No effect selected.");
    return applyVariant(doc, {.category = category, .mode = mode[size_t(category)], .variant = g.selected,
                              .settings = &settings, .area = area, .progress = progress, .seeded = seeded});
}

}  // namespace vx::gallery
