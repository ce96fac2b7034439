/*
 * Turns the editor page's control values into pixels, either on a small preview or on the
 * document's working image. A slider change is clamped, stored in EditSettings and shown by
 * rolling the preview back to its snapshot and running that slider's tab operation. Applying has
 * two halves: editedPicture computes the result from a copy, then commitEdit or commitApply
 * records undo and replaces the working image. The halves must see the same settings and picture,
 * since the commit checks neither.
 */
#include "edit.h"

#include <algorithm>
#include <charconv>

#include "core/base/arith.h"
#include "core/imageops/colour.h"
#include "core/imageops/geometry.h"

namespace vx::editor {

using document::Document;
using imageops::Selection;

std::optional<double> cropAspectRatio(int item, bool portrait) {
    // A free item still returns -1, which is not the same as nullopt: applyProportion stores the
    // -1 and so lifts an earlier fixed ratio, while nullopt leaves that ratio in force.
    if (item < 0 || item >= kProportionCount) return std::nullopt;
    const Proportion& p = kProportions[size_t(item)];
    return portrait ? p.portrait : p.landscape;
}

int& sliderValue(EditSettings& s, Slider which) {
    switch (which) {
        case Slider::Brightness: return s.brightness;
        case Slider::Contrast: return s.contrast;
        case Slider::Saturation: return s.saturation;
        case Slider::Hue: return s.hue;
        case Slider::Lightness: return s.lightness;
        case Slider::Red: return s.red;
        case Slider::Green: return s.green;
        case Slider::Blue: return s.blue;
        case Slider::Angle: break;
    }
    return s.angle;
}

// Casting const away lets both overloads share one switch; the reference is only read here and the
// result leaves as a copy.
int sliderValue(const EditSettings& s, Slider which) { return sliderValue(const_cast<EditSettings&>(s), which); }

int angleFromText(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < text.size() && text[i] == '+') ++i;  // from_chars takes '-' but not '+'
    int v = 0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(first, last, v);
    // The number must reach the end of the text, so "45 " with a trailing blank gives 0, as does
    // an empty box.
    if (ec != std::errc() || end != last || first == last) v = 0;
    const SliderInfo& angle = sliderInfo(Slider::Angle);
    return std::clamp(v, angle.min, angle.max);
}

void runTabOperation(Image& img, const EditSettings& s, int tab, bool antialias, Bgr background) {
    switch (tab) {
        case kTabBasic: imageops::AdjustBrightnessContrastSaturation(img, s.brightness, s.contrast, s.saturation); break;
        case kTabHue: imageops::HSLvar(img, s.hue, 0, s.lightness); break;
        case kTabColours: imageops::IntensityRGBall(img, s.red, s.green, s.blue); break;
        case kTabRotate: imageops::Rotate(img, -s.angle, antialias, background); break;
        default: break;
    }
}

void renderEditPreview(const Image& snapshot, const EditSettings& s, int tab, Bgr background, Image& out) {
    out = snapshot;
    runTabOperation(out, s, tab, /*antialias=*/true, background);
}

void EditorPreview::build(const Image& source) {
    picture_ = source;
    run([](Image& img) { imageops::Resample(img, kPreviewWidth, -1, imageops::kFilterLinear); });
    // run stores the picture before the operation, so the first restore afterwards also drops this
    // contrast step and the sliders work from the plain resampled copy.
    run([](Image& img) { imageops::Contrast(img, 1); });
}

// ---- crop ----------------------------------------------------------------------------------------

namespace {

// One axis of the initial rectangle: corners in order, clipped to the picture, the whole side
// when nothing is left.
void orderedSpan(int a, int b, int size, int& start, int& length) {
    int lo = std::clamp(std::min(a, b), 0, size), hi = std::clamp(std::max(a, b), 0, size);
    // With width 1000 the margin is 50. Height 60 gives corners 50 and 10, ordered to 10..50;
    // height 100 gives 50 and 50, nothing left, so the span becomes 0..100.
    if (hi <= lo) lo = 0, hi = size;
    start = lo;
    length = hi - lo;
}

}  // namespace

Selection initialCropSelection(int width, int height, double fixedRatio) {
    const int c = int(Round(width * 0.05));
    int x = 0, y = 0, w = 0, h = 0;
    orderedSpan(c, width - c, width, x, w);
    orderedSpan(c, height - c, height, y, h);
    if (fixedRatio > 0) {
        // For 1000 x 600 the free rectangle is 900 wide from y 50. Ratio 0.5 wants height 450,
        // which fits; ratio 1 wants 900, passes the bottom, and the result is 550 x 550.
        const long wanted = Round(fixedRatio * w);
        if (y + wanted > height) {
            h = height - y;
            w = std::clamp(int(Round(h / fixedRatio)), 1, width - x);
        } else {
            h = std::max(1, int(wanted));
        }
    }
    return Selection::rect(x, y, w, h);
}

// ---- the page ------------------------------------------------------------------------------------

namespace {

void livePreview(EditorState& st, int tab) {
    // Restoring first makes slider values absolute: brightness 10 and then 20 shows 20, not 30. It
    // also means the preview holds one tab's operation at a time, so moving a slider of another
    // tab drops the earlier effect from view, though its value stays in the settings.
    st.preview.restore();
    st.preview.run([&](Image& img) { runTabOperation(img, st.settings, tab, /*antialias=*/true, st.preview.background); });
    if (tab == kTabRotate) st.angleText = std::to_string(st.settings.angle);
}

}  // namespace

bool setSlider(EditorState& st, Slider which, int value) {
    const SliderInfo& info = sliderInfo(which);
    value = std::clamp(value, info.min, info.max);
    int& v = sliderValue(st.settings, which);
    // The comparison uses the clamped value: asking for 150 when brightness is already 100 returns
    // false and runs no preview.
    if (v == value) return false;
    v = value;
    livePreview(st, info.tab);
    return true;
}

void resetSliders(EditorState& st) {
    // The cast relies on the Slider enumerators running from 0 to kSliderCount - 1 without gaps.
    for (int i = 0; i < kSliderCount; ++i) setSlider(st, static_cast<Slider>(i), 0);
}

void refreshEditorPreview(EditorState& st, const Document& doc) { st.preview.build(doc.layers().current().image); }

void enterEditor(EditorState& st, Document& doc) {
    doc.settleOnModeChange();
    // Reset before build, because each slider that was not 0 still runs a live preview on the old
    // snapshot; the build then replaces both pictures. The proportion and the fixed ratio survive
    // from the last visit.
    resetSliders(st);
    st.preview.build(doc.layers().layer(0).image);
    st.settings.tab = kTabBasic;
    st.crop.selection.reset();
}

void applyProportion(EditorState& st) {
    const std::optional<double> r = cropAspectRatio(st.settings.proportion, st.settings.portrait);
    if (r) st.crop.aspectRatio = *r;
}

void selectTab(EditorState& st, const Document& doc, int tab) {
    st.settings.tab = tab;
    if (tab != kTabCrop) {
        st.crop.selection.reset();
        return;
    }
    const Image& pic = doc.layers().layer(0).image;
    // The rectangle is shaped by the ratio left from before this call; the proportion list is
    // applied only afterwards. Swapping the two steps would make the first visit, where the ratio
    // is still 0, start with a proportioned rectangle instead of the plain margins.
    st.crop.selection = initialCropSelection(pic.width(), pic.height(), st.crop.aspectRatio);
    applyProportion(st);
}

void setProportion(EditorState& st, int item) {
    st.settings.proportion = item;
    applyProportion(st);
}

void setPortrait(EditorState& st, bool portrait) {
    st.settings.portrait = portrait;
    applyProportion(st);
}

// The pointer leads into st.crop.selection, so it must not be used after the selection is reset or
// st is gone.
const Selection* cropScope(const EditorState& st) {
    return st.settings.tab == kTabCrop && st.crop.selection ? &*st.crop.selection : nullptr;
}

Image editedPicture(Image img, const EditSettings& s, const std::optional<Selection>& cropSelection, Bgr background) {
    if (s.tab == kTabCrop) {
        std::optional<imageops::CropSelection> cut;
        if (cropSelection) cut = imageops::CropSelection{cropSelection->x, cropSelection->y, cropSelection->w,
                                                         cropSelection->h, cropSelection->mask};
        imageops::CropSel(img, cut, background);
        return img;
    }
    if (s.tab >= kTabBasic && s.tab <= kTabRotate) runTabOperation(img, s, s.tab, /*antialias=*/false, background);
    return img;
}

void applyEdit(Document& doc, const EditSettings& s, const std::optional<Selection>& cropSelection) {
    // The pixels are computed as an argument, before commitEdit starts, and from a copy, so the
    // undo step still records the untouched working image.
    commitEdit(doc, s, editedPicture(doc.workingImage(), s, cropSelection, doc.background()));
}

void commitEdit(Document& doc, const EditSettings& s, Image edited) {
    doc.beginUndoable(kUndoEdit);
    if (s.tab == kTabCrop) {
        doc.beginUndoable(kUndoCrop);
        doc.setWorkingImage(std::move(edited));  // layer 0's display size follows the new size
        doc.requestRepaint();
        return;
    }
    if (s.tab < kTabBasic || s.tab > kTabRotate) return;
    doc.setWorkingImage(std::move(edited));
    doc.requestRepaint();
}

void pressApply(EditorState& st, Document& doc) {
    commitApply(st, doc, editedPicture(doc.workingImage(), st.settings, st.crop.selection, doc.background()));
}

void commitApply(EditorState& st, Document& doc, Image edited) {
    commitEdit(doc, st.settings, std::move(edited));
    // The selection's coordinates belong to the picture before the cut and would not fit the new
    // one.
    if (st.settings.tab == kTabCrop) st.crop.selection.reset();
    refreshEditorPreview(st, doc);
    // The sliders may be reset only after commitEdit has read the settings and the preview has
    // been rebuilt: an angle of 30 going back to 0 then previews on the new picture's snapshot,
    // not on the old one.
    resetSliders(st);
    doc.commitToBase();
}

}  // namespace vx::editor
