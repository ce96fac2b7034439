/*
 * Blends a photo, shrunk inside a margin, with a montage picture stretched to the photo's size.
 * The layer modes stack the photo over the montage picture and flatten the two; the relief modes
 * first set the photo in a grey frame and then use its brightness to lighten or darken the montage
 * picture. Settings arrive by name through a table of controls that holds their ranges. The
 * document entry point loads the files and computes the result before it touches the document, so
 * a read error cannot leave it half changed.
 */
#include "core/montage/blend_montage.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "core/base/arith.h"
#include "core/base/parallel.h"
#include "core/base/paths.h"
#include "core/decor/template_library.h"
#include "core/document/flatten.h"
#include "core/document/picture_io.h"
#include "core/effects/overlay_effects_layers.h"
#include "core/imageops/colour.h"
#include "core/imageops/geometry.h"

namespace vx::montage {

namespace {

using document::BlendOp;
using document::Layer;
using document::LayerStack;

// The channel value that gives offset 0 in the relief modes: brighter photo pixels lighten the
// montage picture, darker ones darken it.
constexpr int kReliefPivot = 180;
// At strength 100 this surround adds 192 - 180 = 12 to the montage picture, while the grey one
// below takes away 52.
constexpr Bgr kLightSurround = rgb(192, 192, 192);
constexpr Bgr kGreySurround = rgb(128, 128, 128);

// a / b rounded to the nearest integer, halves to the even neighbour; b > 0.
long long roundedQuotient(long long a, long long b) {
    long long q = a / b, r = a % b;
    if (r < 0) {  // floor division, so the remainder lies in [0, b)
        --q;
        r += b;
    }
    if (2 * r > b || (2 * r == b && (q & 1))) ++q;
    return q;
}

BlendOp layerOp(BlendMode m) {
    switch (m) {
        case BlendMode::Screen: return BlendOp::Screen;
        case BlendMode::Darken: return BlendOp::Darken;
        case BlendMode::Lighten: return BlendOp::Lighten;
        // blendMontage handles the relief modes elsewhere, so what arrives here without a case of
        // its own is laid on plainly.
        default: return BlendOp::Normal;
    }
}

// The photo's layer in its frame: shrunk into the rectangle inside the margin and clipped to the
// canvas, so a margin that leaves no room (a panorama's height with a wide margin) can never grow
// the result beyond the photo's size. Null when nothing of it would show.
std::optional<Layer> shrunkPhotoLayer(Image photo, int w, int h, int margin, BlendOp op) {
    Layer l(std::move(photo), margin, margin);
    l.width = w - 2 * margin;
    l.height = h - 2 * margin;
    // The margin comes from the width but is taken off the height too: a 1000 x 200 photo at 15
    // percent has margin 150, and 200 - 300 leaves nothing.
    if (l.width <= 0 || l.height <= 0) return std::nullopt;
    l.op = op;
    l.clippedToCanvas = true;
    return l;
}

Image as24Bit(const Image& img) {
    Image out = img;
    imageops::ConvertTo24Bit(out);
    return out;
}

// The red channel of `oval` becomes the photo's alpha, so dark parts of the mask let the ground
// show through. blendMontage passes a mask already resampled to the photo's size.
Image photoWithEdges(const Image& photo, const Image* oval) {
    Image p = as24Bit(photo);
    if (oval) effects::layers::setAlphaFromRed(p, *oval);
    return p;
}

}  // namespace

const char* blendModeCaption(int mode) {
    // Indexed by the mode number, so the order must match the values that blendMontage casts to
    // BlendMode.
    static const char* const kCaptions[kBlendModeCount] = {"Nalepování povrchu", "Barevné nalepování", "Směr míchání",
                                                           "Měké světlo",        "Tmavé splývání",     "Světlé splývání"};
    return mode >= 0 && mode < kBlendModeCount ? kCaptions[mode] : "";
}

const std::array<MontageControl, 5>& montageControls() {
    // Each row sets exactly one of the two member pointers. setMontageControl relies on this:
    // without an int field it writes through the bool field unchecked.
    static const std::array<MontageControl, 5> kControls = {{
        {"MixMethod", 0, kBlendModeCount - 1, 0, &MontageSettings::mode, nullptr},
        {"MixOp", 30, 200, 100, &MontageSettings::strength, nullptr},
        {"MixPole", 0, 15, 3, &MontageSettings::marginPercent, nullptr},
        {"MixBlur", 0, 1, 1, nullptr, &MontageSettings::softEdges},
        {"MixLa", 0, 1, 1, nullptr, &MontageSettings::lightSurround},
    }};
    return kControls;
}

// Returns an empty string on success, else the reason, with `s` unchanged.
std::string setMontageControl(MontageSettings& s, const std::string& name, const std::string& text) {
    for (const MontageControl& c : montageControls()) {
        if (name != c.name) continue;
        int v = 0;
        const char* end = text.data() + text.size();
        const auto [p, ec] = std::from_chars(text.data(), end, v);
        // The whole text must be a number, so "12.5", "5 " and "+5" are refused, as is a value too
        // large for an int. MixOp with "250" fails on its maximum of 200.
        if (text.empty() || ec != std::errc() || p != end || v < c.min || v > c.max)
            return name + " needs a whole number from " + std::to_string(c.min) + " to " + std::to_string(c.max) +
                   ", got '" + text + "'";
        if (c.intField) s.*c.intField = v;
        else s.*c.boolField = v != 0;
        return {};
    }
    std::string known;
    for (const MontageControl& c : montageControls()) known.append(known.empty() ? "" : ", ").append(c.name);
    return "unknown setting '" + name + "' (the montage has " + known + ")";
}

// A width of 1250 at 3 percent is 37.5 and gives 38; 1150 is 34.5 and gives 34, since halves go to
// the even side.
int montageMargin(int photoWidth, int marginPercent) {
    return int(roundedQuotient(static_cast<long long>(photoWidth) * marginPercent, 100));
}

// At strength 200 the offsets run from -360 for channel 0 to 150 for 255, so the sum with a
// montage pixel has to be clamped.
int reliefOffset(int channel, int strength) {
    return int(roundedQuotient(static_cast<long long>(channel - kReliefPivot) * strength, 100));
}

Image framedPhoto(const Image& photo, const Image* oval, int margin, bool lightSurround) {
    const int w = photo.width(), h = photo.height();
    LayerStack stack;
    stack.layer(0).assign(Image::filled(w, h, lightSurround ? kLightSurround : kGreySurround));
    // Without a layer, when the margin leaves no room, the result is the plain surround.
    if (auto l = shrunkPhotoLayer(photoWithEdges(photo, oval), w, h, margin, BlendOp::Normal)) stack.add(std::move(*l));
    document::flatten(stack);
    return std::move(stack.picture());
}

Image blendMontage(const Image& photo, const Image& montagePicture, const Image* oval, const MontageSettings& s,
                   effects::Progress* progress) {
    effects::ProgressScope scope(progress);
    const int w = photo.width(), h = photo.height();
    if (w <= 0 || h <= 0) return photo;
    const int margin = montageMargin(w, s.marginPercent);
    // setMontageControl checks the range, but a caller can fill the settings directly, so the mode
    // is clamped before the cast.
    const BlendMode mode = static_cast<BlendMode>(std::clamp(s.mode, 0, kBlendModeCount - 1));

    Image m = as24Bit(montagePicture);
    m.dropAlpha();  // the montage picture is the opaque ground of the result
    imageops::Resample(m, w, h, imageops::kFilterBilinear);
    std::optional<Image> mask;
    if (oval && s.softEdges) {
        mask = as24Bit(*oval);
        mask->dropAlpha();
        imageops::Resample(*mask, w, h, imageops::kFilterBilinear);
    }
    // Points into `mask`, which must live as long as `edges` is used. Null means the photo keeps
    // hard edges.
    const Image* edges = mask ? &*mask : nullptr;

    if (!isReliefMode(mode)) {
        // No rows to count here: the three whole-picture steps move the bar instead, so the
        // window repaints between them on a large photo.
        constexpr int kSteps = 3;
        if (progress) progress->rows(1, kSteps);
        LayerStack stack;
        // This moves `m` away; the branch returns below, so the relief code never sees the emptied
        // picture.
        stack.layer(0).assign(std::move(m));
        if (auto l = shrunkPhotoLayer(photoWithEdges(photo, edges), w, h, margin, layerOp(mode))) stack.add(std::move(*l));
        if (progress) progress->rows(2, kSteps);
        document::flatten(stack);
        if (progress) progress->rows(kSteps, kSteps);
        return std::move(stack.picture());
    }

    const Image framed = framedPhoto(photo, edges, margin, s.lightSurround);
    // Offsets by table: 256 values per channel instead of a division per pixel.
    int offset[256];
    for (int c = 0; c < 256; ++c) offset[c] = reliefOffset(c, s.strength);
    // Pixels are stored blue, green, red. Plain relief takes the offset of the photo's red channel
    // for all three, so the photo's colours do not tint the result; colour relief gives each
    // channel its own offset.
    const bool perChannel = mode == BlendMode::ColourRelief;
    effects::forEachRowReporting(h, progress, [&](int y) {
        const uint8_t* f = framed.row(y);
        uint8_t* p = m.row(y);
        for (int x = 0; x < w; ++x, f += 3, p += 3) {
            const int dr = offset[f[2]];
            const int dg = perChannel ? offset[f[1]] : dr;
            const int db = perChannel ? offset[f[0]] : dr;
            p[0] = uint8_t(clamp255(p[0] + db));
            p[1] = uint8_t(clamp255(p[1] + dg));
            p[2] = uint8_t(clamp255(p[2] + dr));
        }
    });
    return m;
}

// With too few pictures for the preferred cell the answer is -1, which readyMontagePicture turns
// into the fallback picture.
int initialChooserCell(int pictureCount) { return pictureCount > kInitialChooserCell ? kInitialChooserCell : -1; }

std::string readyMontagePicture(int cell) {
    if (cell >= 0) {
        const std::vector<std::string> cells = decor::listGallery(decor::TemplateKind::MontagePicture);
        // A cell past the end of the gallery, which may hold fewer pictures than the caller
        // assumed, also ends in the fallback.
        if (size_t(cell) < cells.size()) return cells[size_t(cell)];
    }
    return programPath(kFallbackMontagePicture);
}

MontageOutcome applyBlendMontage(document::Document& doc, const MontageSettings& s, const std::string& picturePath,
                                 effects::Progress* progress) {
    MontageOutcome out;
    Image result;
    std::error_code ec;
    // The error_code form does not throw, so a path that cannot be examined counts as missing. A
    // ready picture skips this test and goes straight to readImage.
    if (!s.readyPicture && !std::filesystem::is_regular_file(picturePath, ec)) {
        out.message = kMissingPictureMessage;
    } else {
        try {
            const Image picture = document::readImage(picturePath);
            std::optional<Image> oval;
            // The oval file is read just for soft edges, so its absence does not matter when they
            // are off.
            if (s.softEdges) oval = document::readImage(programPath(kOvalMaskFile));
            result = blendMontage(doc.baseCopy(), picture, oval ? &*oval : nullptr, s, progress);
            out.applied = true;
        } catch (const document::ImageIoError& e) {
            out.message = e.what();
            out.file = e.path();
        }
    }
    // All pixel work is done: the document changes here, in one step.
    if (doc.layers().count() > 1) {
        doc.layers().removeAbove0();
        doc.notifyLayersChanged();
    }
    doc.setWorkingImage(doc.baseCopy());
    doc.beginUndoable(kUndoCaption);
    if (out.applied) doc.setWorkingImage(std::move(result));
    doc.requestRepaint();
    return out;
}

}  // namespace vx::montage
