// Rebuild and apply on a document: the thumbnail reduction, the grid, the commits, the area and
// transparency merges, replacing one application by the next, Undo, and the failures that must
// leave the document alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <tuple>

#include "core/base/random.h"
#include "core/document/document.h"
#include "core/document/flatten.h"
#include "core/effects/drawing_effects.h"
#include "core/gallery/gallery.h"
#include "gallery_fixture.h"
#include "core/imageops/colour.h"
#include "support/test_support.h"

namespace vx::gallery {
namespace {

using document::Document;
using test::sameImage;

ApplyRequest request(int k, int m, int v) {
    ApplyRequest r;
    r.category = k;
    r.mode = m;
    r.variant = v;
    return r;
}

void open(Document& doc, const Image& img) {
    doc.setWorkingImage(img);
    doc.commitToBase();
}

Image fullRun(Image img, int k, int m, int v, const EffectSettings& s = {}) {
    RunContext ctx;
    ctx.settings = &s;
    EXPECT_TRUE(runVariant(img, k, m, v, ctx).ok());
    return img;
}

// E + ((w (O - E)) >> 8) per channel: the layer over the effect.
Image mixed(const Image& effect, const Image& unchanged, const Image* mask, int t) {
    Image out = effect;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const int w = mask ? mask->at(x, y).r : t;
            const Bgr e = effect.at(x, y), o = unchanged.at(x, y);
            out.set(x, y, Bgr{uint8_t(e.b + ((w * (o.b - e.b)) >> 8)), uint8_t(e.g + ((w * (o.g - e.g)) >> 8)),
                              uint8_t(e.r + ((w * (o.r - e.r)) >> 8))});
        }
    return out;
}

TEST(GalleryRebuild, ReducesTo200OnTheLongerSide) {
    const std::pair<std::pair<int, int>, std::pair<int, int>> cases[] = {
        {{300, 300}, {200, 200}}, {{300, 600}, {100, 200}}, {{600, 300}, {200, 100}}};
    for (auto [in, out] : cases) {
        const Image t = thumbnailSource(test::noiseImage(in.first, in.second, 3));
        EXPECT_EQ(t.width(), out.first);
        EXPECT_EQ(t.height(), out.second);
    }
    // The copy is the filter-8 reduction of the picture itself.
    const Image src = test::noiseImage(450, 300, 4);
    Image expected = src;
    imageops::Resample(expected, 200, -1, imageops::kFilterLinear);
    EXPECT_TRUE(sameImage(expected, thumbnailSource(src)));
}

TEST(GalleryRebuild, FillsEverySlotSelectsTheLastAndCommits) {
    Document doc;
    open(doc, test::noiseImage(300, 600, 8));
    Gallery g;
    g.category = 0;  // "Barva" -> "Odstín"
    std::vector<int> order;
    g.cellReady = [&](int k, int slot) {
        EXPECT_EQ(k, 0);
        order.push_back(slot);
    };
    doc.setWorkingImage(test::noiseImage(300, 600, 9));  // an applied effect not yet committed
    ASSERT_TRUE(g.rebuildCurrent(doc));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    const ThumbGrid& grid = g.grids[0];
    ASSERT_EQ(grid.cells.size(), 14u);
    EXPECT_EQ(grid.selected, 13);
    const Image source = thumbnailSource(doc.workingImage());
    for (int i = 0; i < 14; ++i) {
        Image expected = source;
        imageops::AdjustTint(expected, 30 * i - 195);
        EXPECT_TRUE(sameImage(expected, grid.cells[size_t(i)], "cell")) << i;
    }
    EXPECT_TRUE(doc.baseCopy().sameAs(doc.workingImage()));
    EXPECT_FALSE(g.settingsButtonEnabled());
    g.changeMode(doc, 0, 2);  // "Prolínání"
    EXPECT_TRUE(g.settingsButtonEnabled());
}

TEST(GalleryRebuild, PanelModesBuildNoGridAndTinyPicturesNothing) {
    Document doc;
    Gallery g;
    EXPECT_FALSE(g.rebuildCurrent(doc));  // the 1 x 1 start-up picture
    EXPECT_TRUE(g.grids[0].cells.empty());

    open(doc, test::noiseImage(40, 30, 1));
    g.category = 3;
    g.rebuildCurrent(doc);  // "Jas": 12 cells
    ASSERT_EQ(g.grids[3].cells.size(), 12u);
    const Image cell0 = g.grids[3].cells[0];
    g.changeMode(doc, 3, 3);  // "Efekt rozmazání": the blur panel covers the old cells
    EXPECT_EQ(g.panelShown(3), Panel::Blur);
    EXPECT_EQ(g.grids[3].cells.size(), 12u);
    EXPECT_TRUE(g.grids[3].cells[0].sameAs(cell0));
}

TEST(GalleryRebuild, NightThumbnailsReadPictures0To17) {
    setProgramDir(test::scratchDir("gallery_no_data"));
    Document doc;
    open(doc, test::smallPhoto());
    Gallery g;
    g.category = 1;  // "Noční osvětlení"
    std::vector<std::string> messages;
    g.rebuildCurrent(doc, &messages);
    ASSERT_EQ(messages.size(), 18u);
    EXPECT_NE(messages.front().find("Data/Small/Night/0.jpg"), std::string::npos) << messages.front();
    EXPECT_NE(messages.back().find("Data/Small/Night/17.jpg"), std::string::npos) << messages.back();
    EXPECT_TRUE(g.grids[1].cells[0].sameAs(thumbnailSource(test::smallPhoto())));  // left as it was

    test::galleryProgramDir();
    messages.clear();
    g.rebuildCurrent(doc, &messages);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(g.grids[1].cells[17].sameAs(thumbnailSource(test::smallPhoto())));
}

TEST(GalleryRebuild, TextureThumbnailsFollowTheNightSettingsAtTheNextRebuild) {
    test::galleryProgramDir();
    Document doc;
    open(doc, test::smallPhoto());
    Gallery g;
    g.category = 5;
    g.mode[5] = 2;  // "Efekty textur"
    g.rebuildCurrent(doc);
    const std::vector<Image> before = g.grids[5].cells;
    g.settings.nightDarkness = 100;
    EXPECT_TRUE(g.grids[5].cells[3].sameAs(before[3]));  // nothing recomputes by itself
    g.rebuildCurrent(doc);
    EXPECT_FALSE(g.grids[5].cells[3].sameAs(before[3]));
}

// ---- areas and transparency -------------------------------------------------------------------

TEST(GalleryAreas, FrameMaskOn1000x500) {
    EXPECT_EQ(frameMargin(1000), 70);
    const Image m = frameMask(1000, 500);
    const struct {
        int x, y;
        uint8_t v;
    } probes[] = {{70, 70, 255},  {930, 430, 255}, {69, 70, 0},  {70, 69, 0},  {931, 430, 0},
                  {930, 431, 0},  {500, 250, 255}, {0, 0, 0},    {999, 499, 0}, {500, 69, 0}};
    for (auto p : probes) EXPECT_EQ(m.at(p.x, p.y).r, p.v) << p.x << "," << p.y;
}

TEST(GalleryAreas, OutlineIsAWhiteLineOf4AroundTheKeptCentre) {
    // v = Round(0.05 * 70) = Round(3.5) = 4: the effect is white from (66, 66) to (934, 434).
    Image effect = Image::filled(1000, 500, rgb(10, 20, 30));
    drawFrameOutline(effect);
    EXPECT_EQ(effect.at(66, 66), rgb(255, 255, 255));
    EXPECT_EQ(effect.at(934, 434), rgb(255, 255, 255));
    EXPECT_EQ(effect.at(65, 250), rgb(10, 20, 30));
    EXPECT_EQ(effect.at(935, 250), rgb(10, 20, 30));
    EXPECT_EQ(effect.at(500, 435), rgb(10, 20, 30));

    // Through the document: the band outside keeps the effect, the 4-pixel line is white.
    Document doc;
    open(doc, Image::filled(1000, 500, rgb(200, 120, 40)));
    ApplyRequest req = request(0, 3, 0);  // "Nasycení" -100: grey
    req.area.area = kAreaOutlined;
    ASSERT_TRUE(applyVariant(doc, req).ok());
    const Image e = fullRun(doc.baseCopy(), 0, 3, 0);
    const Image& r = doc.workingImage();
    EXPECT_EQ(r.at(65, 250), e.at(65, 250));
    for (int x = 66; x < 70; ++x) EXPECT_EQ(r.at(x, 250), rgb(255, 255, 255)) << x;
    for (int x = 931; x <= 934; ++x) EXPECT_EQ(r.at(x, 250), rgb(255, 255, 255)) << x;
    EXPECT_EQ(r.at(935, 250), e.at(935, 250));
}

TEST(GalleryAreas, FrameAreaKeepsTheCentre) {
    Document doc;
    const Image photo = test::noiseImage(1000, 500, 21);
    open(doc, photo);
    ApplyRequest req = request(0, 0, 6);
    req.area.area = kAreaFrame;
    ASSERT_TRUE(applyVariant(doc, req).ok());
    const Image e = fullRun(photo, 0, 0, 6);
    const Image mask = frameMask(1000, 500);
    EXPECT_TRUE(sameImage(mixed(e, photo, &mask, 0), doc.workingImage(), "frame_area"));
}

TEST(GalleryAreas, MaskPicturesAreResampledWithoutFilter) {
    const std::string dir = test::galleryProgramDir();
    const Image photo = test::smallPhoto();
    const char* files[] = {"Down.jpg", "Up.jpg", "Edges.jpg", "VinMax.jpg"};
    for (int area = 1; area <= 4; ++area) {
        SCOPED_TRACE(area);
        EXPECT_STREQ(areaMaskFile(area), files[area - 1]);
        Image mask = document::readImage(dir + "/Area/" + files[area - 1]);
        imageops::Resample(mask, photo.width(), photo.height(), imageops::kFilterNearest);
        Document doc;
        open(doc, photo);
        ApplyRequest req = request(0, 0, 2);
        req.area.area = area;
        req.area.transparencyChecked = true;  // ignored while an area is chosen
        req.area.transparency = 200;
        ASSERT_TRUE(applyVariant(doc, req).ok());
        EXPECT_TRUE(sameImage(mixed(fullRun(photo, 0, 0, 2), photo, &mask, 0), doc.workingImage(), "area"));
    }
}

TEST(GalleryAreas, TransparencyMerge) {
    // Effect 0 under an unchanged 200 with transparency 128: 0 + (128 * 200 >> 8) = 100.
    document::LayerStack stack;
    stack.layer(0).assign(Image::filled(3, 2, rgb(0, 0, 0)));
    mergeWithTransparency(stack, Image::filled(3, 2, rgb(200, 200, 200)), 128);
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.picture().at(2, 1), rgb(100, 100, 100));

    const Image photo = test::smallPhoto();
    const Image e = fullRun(photo, 0, 0, 3);
    const struct {
        bool checked;
        int t;
        bool merges;
    } cases[] = {{true, 128, true}, {true, 0, false}, {false, 128, false}, {true, 255, true}};
    for (auto c : cases) {
        Document doc;
        open(doc, photo);
        ApplyRequest req = request(0, 0, 3);
        req.area.transparencyChecked = c.checked;
        req.area.transparency = c.t;
        ASSERT_TRUE(applyVariant(doc, req).ok());
        // 255 is an opaque layer: the unchanged picture exactly.
        const Image expected = !c.merges ? e : (c.t == 255 ? photo : mixed(e, photo, nullptr, c.t));
        EXPECT_TRUE(sameImage(expected, doc.workingImage(), "transparency")) << c.checked << " " << c.t;
    }
    AreaSettings a;
    a.transparencyChecked = true;
    a.transparency = 10;
    a.area = kAreaTop;
    EXPECT_FALSE(a.transparencyCheckEnabled());
    EXPECT_FALSE(a.transparencySliderEnabled());
    EXPECT_FALSE(a.transparencyActive());
}

TEST(GalleryAreas, SizeChangingVariantsAreNotMerged) {
    // A quarter turn of an oblong picture: the effect alone, at its own size. A square picture
    // keeps its size and merges as usual.
    const Image oblong = test::noiseImage(40, 30, 2);
    Document doc;
    open(doc, oblong);
    ApplyRequest req = request(3, 2, 5);
    req.area.area = kAreaFrame;
    ASSERT_TRUE(applyVariant(doc, req).ok());
    EXPECT_TRUE(sameImage(fullRun(oblong, 3, 2, 5), doc.workingImage(), "turned"));
    EXPECT_EQ(doc.workingImage().width(), 30);

    const Image square = test::noiseImage(40, 40, 3);
    open(doc, square);
    ASSERT_TRUE(applyVariant(doc, req).ok());
    const Image mask = frameMask(40, 40);
    EXPECT_TRUE(sameImage(mixed(fullRun(square, 3, 2, 5), square, &mask, 0), doc.workingImage(), "square"));

    // Combination 0: twice as wide as high; the transparency is not laid over it either.
    open(doc, oblong);
    ApplyRequest comb = request(4, 2, 0);
    comb.area.transparencyChecked = true;
    comb.area.transparency = 128;
    ASSERT_TRUE(applyVariant(doc, comb).ok());
    EXPECT_TRUE(sameImage(fullRun(oblong, 4, 2, 0), doc.workingImage(), "combination"));
}

// ---- apply on the document ----------------------------------------------------------------------

TEST(GalleryApply, SecondApplyReplacesTheFirstAndUndoRestores) {
    const Image photo = test::smallPhoto();
    Document doc;
    open(doc, photo);
    Gallery g;
    g.rebuildCurrent(doc);  // "Barva" -> "Odstín"
    g.grids[0].selected = 3;
    ASSERT_TRUE(g.apply(doc).ok());
    EXPECT_TRUE(sameImage(fullRun(photo, 0, 0, 3), doc.workingImage(), "cell3"));
    g.grids[0].selected = 5;
    ASSERT_TRUE(g.apply(doc).ok());
    EXPECT_TRUE(sameImage(fullRun(photo, 0, 0, 5), doc.workingImage(), "cell5"));
    EXPECT_TRUE(doc.baseCopy().sameAs(photo));
    EXPECT_EQ(doc.history().undoCaption, "Undo Effects");
    ASSERT_TRUE(doc.undo());
    EXPECT_TRUE(sameImage(photo, doc.workingImage(), "undone"));
}

TEST(GalleryApply, APageChangeCommitsSoTheNextEffectStacks) {
    const Image photo = test::smallPhoto();
    Document doc;
    open(doc, photo);
    Gallery g;
    g.rebuildCurrent(doc);
    g.grids[0].selected = 3;
    ASSERT_TRUE(g.apply(doc).ok());
    const Image first = doc.workingImage();
    g.changePage(doc, 6);  // "Příroda" -> "Efekt noci"
    g.mode[6] = 3;
    g.rebuildCurrent(doc);
    g.grids[6].selected = 2;
    ASSERT_TRUE(g.apply(doc).ok());
    EXPECT_TRUE(sameImage(fullRun(first, 6, 3, 2), doc.workingImage(), "stacked"));
}

TEST(GalleryApply, PanelModesIgnoreTheSelectedCell) {
    // "Základní" -> "Efekt rozmazání": "ANO" blurs with the panel's settings whatever cell was
    // selected in the grid left behind the panel.
    const Image photo = test::smallPhoto();
    Document doc;
    open(doc, photo);
    Gallery g;
    g.category = 3;
    g.rebuildCurrent(doc);  // "Jas", last cell selected
    g.changeMode(doc, 3, 3);
    g.settings.blurLevel = 6;
    ASSERT_TRUE(g.apply(doc).ok());
    Image expected = photo;
    effects::SoftBlur(expected, 6, 0);  // `DeFoc` checked: the soft lens
    EXPECT_TRUE(sameImage(expected, doc.workingImage(), "blur_panel"));
}

TEST(GalleryApply, FailuresLeaveTheDocumentAsItWas) {
    const std::string empty = test::scratchDir("gallery_empty_program");
    setProgramDir(empty);  // no Area folder, no data pictures
    const Image photo = test::smallPhoto();
    Document doc;
    open(doc, photo);
    ApplyRequest withMask = request(0, 0, 1);
    withMask.area.area = kAreaTop;
    const effects::Outcome o = applyVariant(doc, withMask);
    EXPECT_FALSE(o.ok());
    EXPECT_NE(o.message.find("Down.jpg"), std::string::npos);
    ApplyRequest withData = request(1, 0, 1);  // Data/Full/Night/1.jpg
    EXPECT_FALSE(applyVariant(doc, withData).ok());
    EXPECT_TRUE(doc.workingImage().sameAs(photo));
    EXPECT_FALSE(doc.canUndo());

    Gallery g;  // no grid built yet: nothing to apply
    EXPECT_FALSE(g.apply(doc).ok());
    EXPECT_FALSE(doc.canUndo());
    test::galleryProgramDir();
}

// "Umělecký" -> "Kreslící tužka" with texture paper ("Textura").
struct PencilOnTexture {
    Gallery gallery;
    PencilOnTexture(Document& doc, const std::string& texture) {
        gallery.changePage(doc, categoryIndex("Umělecký"));
        gallery.changeMode(doc, gallery.category, modeIndex(gallery.category, "Kreslící tužka"));
        EXPECT_EQ(gallery.panelShown(gallery.category), Panel::Pencil);
        setControl(gallery.settings, "PenDText", 1);
        gallery.settings.pencil.texture = texture;
    }
};

TEST(GalleryApply, PencilOnTexturePaperWithoutTextureAppliesTheDrawingAndSaysSo) {
    const Image photo = test::smallPhoto();
    Document doc;
    open(doc, photo);
    PencilOnTexture pencil(doc, "");
    ASSERT_FALSE(doc.canUndo());  // the page change and the mode change record nothing
    const effects::Outcome o = pencil.gallery.apply(doc);
    EXPECT_TRUE(o.ok());
    EXPECT_EQ(o.message, "Please select texture.");
    // The drawing on the photo itself as paper, recorded as one step of its own.
    Image expected = photo;
    EXPECT_TRUE(effects::PencilDrawing(expected, pencil.gallery.settings.pencil).isNotice());
    EXPECT_FALSE(expected.sameAs(photo));
    EXPECT_TRUE(sameImage(expected, doc.workingImage(), "pencil_no_texture"));
    EXPECT_EQ(doc.history().undoCaption, "Undo Effects");
    ASSERT_TRUE(doc.undo());
    EXPECT_TRUE(sameImage(photo, doc.workingImage(), "undone"));
    EXPECT_FALSE(doc.canUndo());
}

TEST(GalleryApply, PencilOnTexturePaperTilesTheSelectedTexture) {
    // A flat photo has no edges, so the drawing shows only its paper: the 3 x 2 texture repeated
    // from the top-left corner, cut by the right and bottom edges (7 x 5: 2 1/3 by 2 1/2 copies).
    const std::string dir = test::scratchDir("gallery_pencil_texture");
    Image texture(3, 2);
    const Bgr texels[6] = {rgb(10, 20, 30), rgb(200, 100, 50), rgb(90, 90, 90),
                           rgb(255, 0, 128), rgb(40, 160, 220), rgb(0, 0, 0)};
    for (int i = 0; i < 6; ++i) texture.set(i % 3, i / 3, texels[i]);
    const std::string file = dir + "/paper.png";
    document::writeImage(file, texture);
    const Image photo = Image::filled(7, 5, rgb(120, 130, 140));
    Document doc;
    open(doc, photo);
    PencilOnTexture pencil(doc, file);
    const effects::Outcome o = pencil.gallery.apply(doc);
    EXPECT_TRUE(o.ok());
    EXPECT_EQ(o.message, "");
    Image expected(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) expected.set(x, y, texels[(y % 2) * 3 + x % 3]);
    EXPECT_TRUE(sameImage(expected, doc.workingImage(), "pencil_texture"));
    EXPECT_EQ(doc.history().undoCaption, "Undo Effects");
}

TEST(GalleryApply, PencilWithAnUnreadableTextureLeavesTheDocument) {
    const std::string missing = test::scratchDir("gallery_pencil_missing") + "/none.png";
    const Image photo = test::smallPhoto();
    Document doc;
    open(doc, photo);
    PencilOnTexture pencil(doc, missing);
    const effects::Outcome o = pencil.gallery.apply(doc);
    EXPECT_FALSE(o.ok());
    EXPECT_EQ(o.file, missing);
    EXPECT_TRUE(doc.workingImage().sameAs(photo));
    EXPECT_FALSE(doc.canUndo());
}

TEST(GalleryApply, FullSizeRunsReportProgress) {
    struct Counter : effects::Progress {
        int calls = 0, last = 0, total = 0, finishedCalls = 0;
        void rows(int done, int t) override {
            ++calls;
            last = done;
            total = t;
        }
        void finished() override { ++finishedCalls; }
    } progress;
    const Image photo = test::noiseImage(64, 200, 5);
    Document doc;
    open(doc, photo);
    ApplyRequest req = request(2, 0, 4);  // "Rybí oko"
    req.progress = &progress;
    ASSERT_TRUE(applyVariant(doc, req).ok());
    EXPECT_GT(progress.calls, 0);
    EXPECT_EQ(progress.last, 200);
    EXPECT_EQ(progress.total, 200);
    EXPECT_EQ(progress.finishedCalls, 1);
}

// ---- every mode, every control -----------------------------------------------------------------

struct RunResult {
    Image img;
    std::string message;
    bool operator==(const RunResult& o) const { return img.sameAs(o.img) && message == o.message; }
};

RunResult runSeeded(const Image& photo, int k, int m, int v, bool thumb, const EffectSettings& s) {
    RunResult r{photo, {}};
    RunContext ctx;
    ctx.thumbnail = thumb;
    ctx.settings = &s;
    ctx.seeded = true;
    seedRandom(7);  // grain and cubism draw numbers: the same draws for both settings
    r.message = runVariant(r.img, k, m, v, ctx).message;
    return r;
}

TEST(GalleryModes, EveryFullSizeVariantChangesThePicture) {
    test::galleryProgramDir();
    const Image photo = test::smallPhoto();
    const EffectSettings s;
    for (int k = 0; k < kCategoryCount; ++k)
        for (int m = 0; m < int(categories()[size_t(k)].modes.size()); ++m) {
            const ModeInfo& mode = categories()[size_t(k)].modes[size_t(m)];
            for (int v = 0; v < std::max(mode.slotCount, 1); ++v) {
                const RunResult r = runSeeded(photo, k, m, v, false, s);
                EXPECT_EQ(r.message, "") << mode.caption << " " << v;
                // "Nasycení" variant 5 is AdjustSaturation(20 * 5 - 100 = 0): no change by its table.
                const bool identity = k == 0 && m == 3 && v == 5;
                EXPECT_EQ(r.img.sameAs(photo), identity) << mode.caption << " variant " << v;
            }
        }
}

// A value far from the default: the other end of the range (WoodBase: the first wood picture;
// a radio button: chosen).
int otherValue(const ControlInfo& c) {
    if (c.kind == ControlKind::Cell) return 0;
    if (c.kind == ControlKind::Radio) return 1;
    return c.def == c.max ? c.min : c.max;
}

TEST(GalleryModes, SettingsAreReadOnlyByTheRunsThatReadThem) {
    test::galleryProgramDir();
    const Image photo = test::smallPhoto();  // thumbnail runs take whatever picture the cell holds
    // Results with the default settings, per mode, run kind and variant (first and last).
    struct Key {
        int k, m;
        bool thumb;
        int v;
    };
    std::vector<std::pair<Key, RunResult>> base;
    for (int k = 0; k < kCategoryCount; ++k)
        for (int m = 0; m < int(categories()[size_t(k)].modes.size()); ++m) {
            const ModeInfo& mode = categories()[size_t(k)].modes[size_t(m)];
            for (bool thumb : {true, false}) {
                if (thumb && !mode.thumbnail) continue;
                for (int v : {0, std::max(mode.slotCount, 1) - 1})
                    base.push_back({{k, m, thumb, v}, runSeeded(photo, k, m, v, thumb, EffectSettings{})});
            }
        }
    for (const ControlInfo& c : controls()) {
        // Colours and files have no range to move along; the preset list sets other controls.
        if (c.kind == ControlKind::Colour || c.kind == ControlKind::Text) continue;
        if (std::string(c.name) == "ComixPreset") continue;
        if (c.kind == ControlKind::Radio && c.def == 1) continue;  // already chosen
        EffectSettings changed;
        setControl(changed, c.name, otherValue(c));
        std::map<std::tuple<int, int, bool>, bool> differs;
        for (const auto& [key, expected] : base)
            differs[{key.k, key.m, key.thumb}] |= !(runSeeded(photo, key.k, key.m, key.v, key.thumb, changed) == expected);
        for (const auto& [key, d] : differs) {
            const auto [k, m, thumb] = key;
            const ModeInfo& mode = *findMode(k, m);
            const auto reads = readsList(thumb ? mode.thumbReads : mode.fullReads);
            const bool read = std::find(reads.begin(), reads.end(), c.name) != reads.end();
            EXPECT_EQ(d, read) << c.name << " in " << mode.caption << (thumb ? " thumbnail" : " full");
        }
    }
}


// Without a document (the command line): the same bytes, size and outcome as applying on a
// document whose base is the picture, for the first two variants of every category's first mode,
// with a background of the document's own choosing.
TEST(GalleryApplyInPlace, GivesWhatTheDocumentApplyGives) {
    const Image photo = test::noiseImage(64, 40, 5);
    const Bgr background = rgb(30, 160, 90);
    for (int k = 0; k < kCategoryCount; ++k)
        for (int v = 0; v < 2; ++v) {
            Document doc;
            doc.setBackground(background);
            open(doc, photo);
            seedRandom(11);
            const effects::Outcome viaDoc = applyVariant(doc, request(k, 0, v));
            Image inPlace = photo;
            seedRandom(11);  // random effects draw the same numbers for both
            const effects::Outcome direct = applyVariantInPlace(inPlace, request(k, 0, v), background);
            ASSERT_EQ(viaDoc.ok(), direct.ok()) << k << "." << v;
            EXPECT_EQ(viaDoc.message, direct.message) << k << "." << v;
            if (viaDoc.ok()) {
                EXPECT_TRUE(sameImage(doc.workingImage(), inPlace, "in_place")) << k << "." << v;
            }
        }
    Image unknown = photo;
    EXPECT_FALSE(applyVariantInPlace(unknown, request(0, 999, 0), background).ok());
}

}  // namespace
}  // namespace vx::gallery
