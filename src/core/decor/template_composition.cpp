#include "template_composition.h"

#include <algorithm>
#include <utility>

#include "core/base/arith.h"
#include "core/base/file_util.h"
#include "core/base/ini.h"
#include "core/base/parallel.h"
#include "core/decor/template_library.h"
#include "core/document/flatten.h"
#include "core/document/picture_io.h"
#include "core/imageops/colour.h"
#include "core/imageops/geometry.h"

namespace vx::decor {

using document::Document;
using document::Layer;
using document::Rect;
using imageops::ConvertTo24Bit;
using imageops::Resample;
using imageops::ResampleFilter;
using imageops::Rotate;

namespace {

// A description file is hand-written text: sizes beyond any picture the readers accept, or a
// window without area, would only overflow the placing arithmetic, so they count as malformed.
constexpr int kMaxCoordinate = 1 << 20;

int readCoordinate(const IniFile& ini, const char* key, int def, bool isSize) {
    const int v = ini.readInteger("Frame", key, def);
    const int lo = isSize ? 1 : -kMaxCoordinate;
    return v < lo || v > kMaxCoordinate ? def : v;
}

// A photo far narrower or wider than its window or template (a 1 x 60000 strip) would get a side
// beyond what int holds; at least one pixel and at most 2^30 keeps every edge representable.
int side(double v) { return int(Round(std::clamp(v, 1.0, double(1 << 30)))); }

Image toColour(Image img) {
    ConvertTo24Bit(img);
    return img;
}

// The template's alpha is the mask's red channel; the library's masks match their templates,
// another one is scaled to it so every template pixel has a value.
void setAlphaFromMask(Image& tmpl, Image mask) {
    if (mask.width() != tmpl.width() || mask.height() != tmpl.height())
        Resample(mask, tmpl.width(), tmpl.height(), ResampleFilter::Bilinear);
    tmpl.dropAlpha();
    tmpl.ensureAlpha(255);
    forEachRow(tmpl.height(), [&](int y) {
        const uint8_t* m = mask.row(y);
        uint8_t* a = tmpl.alphaRow(y);
        for (int x = 0; x < tmpl.width(); ++x) a[x] = m[size_t(x) * 3 + 2];
    });
}

// The three layers over the working image: canvas, photo (a copy of the base copy), template.
void compose(Document& doc, Image tmpl, Image mask) {
    setAlphaFromMask(tmpl, std::move(mask));
    // Layer 0 is replaced right away, so clearing it first would only cost a fill.
    doc.layers().removeAbove0();
    doc.layers()[0].resetSettings();
    doc.layers()[0].assign(Image::filled(tmpl.width(), tmpl.height(), rgb(255, 255, 255)));
    Layer photo(doc.baseCopy());
    photo.clippedToCanvas = true;
    doc.layers().add(std::move(photo));
    Layer frame(std::move(tmpl));
    frame.selectable = false;
    frame.locked = true;
    frame.transparency = kTemplatePreviewTransparency;
    doc.layers().add(std::move(frame));
    doc.layers().setCurrentIndex(kPhotoLayer);
}

void finishPreview(Document& doc) {
    doc.notifyImageChanged();
    doc.notifyLayersChanged();
    doc.requestRepaint();
    doc.requestFit();
}

}  // namespace

PhotoWindow parseDescription(std::string_view text) {
    const IniFile ini = IniFile::parse(text);
    const PhotoWindow d;
    return {readCoordinate(ini, "x0", d.x0, false), readCoordinate(ini, "y0", d.y0, false),
            readCoordinate(ini, "x1", d.x1, true), readCoordinate(ini, "y1", d.y1, true)};
}

PhotoWindow readDescriptionFile(const std::string& path) {
    std::string text;
    // Description files are a few lines; anything far larger is not one.
    if (!readFileBytes(path, text, size_t(1) << 20)) return {};
    return parseDescription(text);
}

Rect fitPhotoRect(int photoWidth, int photoHeight, int templateWidth, int templateHeight) {
    const double p = double(photoWidth) / photoHeight;
    const double t = double(templateWidth) / templateHeight;
    int w, h;
    if (t > p) {
        h = side(0.9 * templateHeight);
        w = side(h * p);
    } else {
        w = side(0.9 * templateWidth);
        h = side(w / p);
    }
    return {int(Round((templateWidth - w) / 2.0)), int(Round((templateHeight - h) / 2.0)), w, h};
}

Rect coverPhotoRect(int photoWidth, int photoHeight, const PhotoWindow& win) {
    const double p = double(photoWidth) / photoHeight;
    const double w = double(win.x1) / win.y1;
    if (w >= p) {
        const int h = side(win.x1 / p);
        return {win.x0, win.y0 - int(Round((h - win.y1) / 2.0)), win.x1, h};
    }
    const int pw = side(win.y1 * p);
    return {win.x0 - int(Round((pw - win.x1) / 2.0)), win.y0, pw, win.y1};
}

void previewCardTemplate(Document& doc, const CardTemplateSettings& s) {
    Image tmpl = toColour(document::readImage(s.templatePath));
    Image mask = toColour(document::readImage(cardMaskPath(s.templatePath)));
    if (s.portrait) {
        Rotate(tmpl, 90, true, doc.background());
        Rotate(mask, 90, true, doc.background());
    }
    if (!doc.templateFlag()) doc.commitToBase();
    compose(doc, std::move(tmpl), std::move(mask));
    const Layer& frame = doc.layers()[kTemplateLayer];
    placePhoto(doc, fitPhotoRect(doc.baseCopy().width(), doc.baseCopy().height(), frame.width, frame.height));
    doc.disableHistoryMenuItems();
    doc.setTemplateFlag(true);
    finishPreview(doc);
}

void previewCollage(Document& doc, const CollageSettings& s) {
    Image tmpl = toColour(document::readImage(s.templatePath));
    Image mask = toColour(document::readImage(collageMaskPath(s.templatePath)));
    const PhotoWindow win = readDescriptionFile(descriptionFilePath(s.templatePath));
    compose(doc, std::move(tmpl), std::move(mask));
    placePhoto(doc, coverPhotoRect(doc.baseCopy().width(), doc.baseCopy().height(), win));
    finishPreview(doc);
}

bool placePhoto(Document& doc, const Rect& r) {
    if (doc.layers().count() < 3) return false;
    Layer& photo = doc.layers()[kPhotoLayer];
    photo.x = r.x;
    photo.y = r.y;
    photo.width = r.w;
    photo.height = r.h;
    doc.notifyLayersChanged();
    return true;
}

ApplyResult applyTemplate(Document& doc) {
    // The undo copy is the base copy (the photo before the template), not the white canvas that
    // layer 0 holds during the preview: swap the base in just for the recording.
    Layer& l0 = doc.layers()[0];
    Image shown = std::exchange(l0.image, doc.baseCopy());
    doc.beginUndoable(kUndoCollage);
    l0.image = std::move(shown);
    if (doc.layers().count() < 3) return ApplyResult::NoTemplate;
    doc.layers()[kTemplateLayer].transparency = 255;
    document::flatten(doc.layers());
    doc.layers()[0].selectable = false;
    doc.setTemplateFlag(true);
    doc.notifyImageChanged();
    doc.notifyLayersChanged();
    doc.requestRepaint();
    return ApplyResult::Applied;
}

void cancelTemplate(Document& doc) { doc.cancelPreview(); }

}  // namespace vx::decor
