// The effect catalogue's buttons: layout, captions and where each one leads, and the pictures on
// them: each category's own thumbnail run on the sample photo, and the montage laid out.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/base/paths.h"
#include "core/document/document.h"
#include "core/document/picture_io.h"
#include "core/gallery/catalogue.h"
#include "core/gallery/gallery.h"
#include "core/gallery/variant_table.h"
#include "core/imageops/geometry.h"
#include "gallery_fixture.h"
#include "support/test_support.h"

namespace vx::gallery {
namespace {

TEST(Catalogue, EightPictureButtonsThenClose) {
    struct Row {
        int row, column;
        const char* caption;
        CatalogueTarget target;
        int category;
    };
    using T = CatalogueTarget;
    const Row expected[] = {
        {1, 1, "Osvětlení", T::EffectsCategory, 1}, {1, 2, "Barva", T::EffectsCategory, 0},
        {1, 3, "Základní", T::EffectsCategory, 3},  {1, 4, "Geometrické", T::EffectsCategory, 2},
        {2, 1, "Celek", T::EffectsCategory, 4},     {2, 2, "Umělecký", T::EffectsCategory, 5},
        {2, 3, "Příroda", T::EffectsCategory, 6},   {2, 4, "Montáž", T::Montage, -1},
        {3, 4, "Zavřít", T::Close, -1},
    };
    const auto buttons = catalogueButtons();
    ASSERT_EQ(buttons.size(), std::size(expected));
    for (size_t i = 0; i < buttons.size(); ++i) {
        const CatalogueButton& b = buttons[i];
        EXPECT_EQ(b.row, expected[i].row);
        EXPECT_EQ(b.column, expected[i].column);
        EXPECT_STREQ(b.caption, expected[i].caption);
        EXPECT_EQ(b.target, expected[i].target);
        EXPECT_EQ(b.category, expected[i].category);
        // A category button carries its category's caption.
        if (b.target == T::EffectsCategory) {
            EXPECT_EQ(categoryIndex(b.caption), b.category);
        }
    }
}

// More than one colour in the picture.
bool hasDetail(const Image& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.at(x, y) != img.at(0, 0)) return true;
    return false;
}

// A program folder holding only the files given, relative path -> picture (JPEG at quality 100).
std::string programWith(const std::string& name, std::initializer_list<std::pair<const char*, Image>> files) {
    const std::string dir = test::scratchDir(name);
    for (const auto& [rel, img] : files) {
        const std::filesystem::path p = std::filesystem::path(dir) / rel;
        std::filesystem::create_directories(p.parent_path());
        document::writeImage(p.string(), img, document::JpegParams{100, 0, false});
    }
    setProgramDir(dir);
    return dir;
}

TEST(CatalogueExamples, EveryCategoryShowsOneOfItsThumbnails) {
    for (int k = 0; k < kCategoryCount; ++k) {
        const CatalogueExample e = catalogueExample(k);
        const ModeInfo* mode = findMode(k, e.mode);
        ASSERT_NE(mode, nullptr) << k;
        EXPECT_NE(mode->thumbnail, nullptr) << mode->caption;  // a grid mode, not a panel
        EXPECT_GE(e.variant, 0) << mode->caption;
        EXPECT_LT(e.variant, mode->slotCount) << mode->caption;
    }
    for (int k : {-1, kCategoryCount}) {
        EXPECT_EQ(catalogueExample(k).mode, -1) << k;
        EXPECT_EQ(catalogueExample(k).variant, -1) << k;
    }
}

TEST(CataloguePictures, ACategoryPictureIsTheCellItsGalleryShows) {
    test::galleryProgramDir();
    const Image sample = thumbnailSource(paintedLandscape(300, 225));
    for (int k = 0; k < kCategoryCount; ++k) {
        const CatalogueExample e = catalogueExample(k);
        document::Document doc;
        doc.setWorkingImage(sample);
        doc.commitToBase();
        Gallery g;
        g.changeMode(doc, k, e.mode);
        ASSERT_GT(g.grids[size_t(k)].cells.size(), size_t(e.variant)) << k;
        EXPECT_TRUE(test::sameImage(g.grids[size_t(k)].cells[size_t(e.variant)], categoryButtonPicture(k, sample),
                                    "catalogue_category"))
            << k;
    }
    setProgramDir("");
}

TEST(CataloguePictures, EightDifferentPicturesWithDetailAndNothingForClose) {
    test::galleryProgramDir();  // every data picture the example runs read
    const Image sample = paintedLandscape(200, 150);
    std::vector<Image> pictures;
    for (const CatalogueButton& b : catalogueButtons()) {
        const Image pic = catalogueButtonPicture(b, sample);
        if (b.target == CatalogueTarget::Close) {
            EXPECT_TRUE(pic.empty());
            continue;
        }
        EXPECT_EQ(pic.width(), 200) << b.caption;
        EXPECT_EQ(pic.height(), 150) << b.caption;
        EXPECT_TRUE(hasDetail(pic)) << b.caption;
        EXPECT_FALSE(pic.sameAs(sample)) << b.caption;
        for (size_t i = 0; i < pictures.size(); ++i)
            EXPECT_FALSE(pic.sameAs(pictures[i])) << b.caption << " looks like " << catalogueButtons()[i].caption;
        pictures.push_back(pic);
    }
    EXPECT_EQ(pictures.size(), 8u);
    setProgramDir("");
}

TEST(CataloguePictures, TheSampleIsTheShippedPhotoReducedLikeTheWorkingImage) {
    const Image photo = test::noiseImage(400, 300, 21);
    const std::string dir = programWith("catalogue_sample", {{kCatalogueSamplePhoto, photo}});
    const Image expected = thumbnailSource(document::readImage(dir + "/" + kCatalogueSamplePhoto));
    EXPECT_TRUE(test::sameImage(expected, catalogueSample(), "catalogue_sample"));

    // Without it: the painted landscape, 200 x 150, with something to show.
    setProgramDir(test::scratchDir("catalogue_no_sample"));
    const Image painted = catalogueSample();
    EXPECT_TRUE(test::sameImage(paintedLandscape(200, 150), painted, "catalogue_painted"));
    EXPECT_TRUE(hasDetail(painted));
    setProgramDir("");
}

TEST(CataloguePictures, MontageInsetsTheOvalPhotoInTheMontagePicture) {
    // A flat photo (grey 200) over a flat montage picture (grey 40) resampled to the photo's
    // size, G below. The ground shows in the margin of round(0.03 x 200) = 6 and where the oval
    // mask is black; where it is white (its middle third) the photo at alpha 255 through the
    // flattening: G + ((255 (200 - G)) >> 8).
    Image oval = Image::filled(200, 150, rgb(0, 0, 0));
    for (int y = 50; y < 100; ++y)
        for (int x = 66; x < 134; ++x) oval.set(x, y, rgb(255, 255, 255));
    const std::string dir = programWith("catalogue_montage", {{kCatalogueMontagePicture, Image::filled(320, 240, rgb(40, 40, 40))},
                                                              {"Area/Center.jpg", oval}});
    Image ground = document::readImage(dir + "/" + kCatalogueMontagePicture);
    imageops::Resample(ground, 200, 150, imageops::kFilterBilinear);
    const Image sample = Image::filled(200, 150, rgb(200, 200, 200));
    const Image pic = montageButtonPicture(sample);
    ASSERT_EQ(pic.width(), 200);
    ASSERT_EQ(pic.height(), 150);
    struct Probe {
        int x, y;
        bool photo;
    };
    const Probe probes[] = {{0, 0, false},   {5, 75, false},  {100, 2, false}, {194, 75, false}, {199, 149, false},  // margin
                            {10, 10, false}, {20, 75, false}, {180, 130, false},                               // black
                            {100, 75, true}, {90, 70, true},  {130, 96, true}};                                // white
    for (const Probe& p : probes) {
        const int g = ground.at(p.x, p.y).r;
        const int v = p.photo ? g + ((255 * (200 - g)) >> 8) : g;
        EXPECT_EQ(pic.at(p.x, p.y), rgb(v, v, v)) << p.x << "," << p.y;
    }

    // No mask and no montage picture: the photo with hard edges on silver.
    setProgramDir(test::scratchDir("catalogue_montage_bare"));
    const Image bare = montageButtonPicture(sample);
    // The photo covers (6, 6) to (193, 143), both included.
    for (const Probe& p : {Probe{0, 0, false}, Probe{5, 75, false}, Probe{6, 6, true}, Probe{100, 75, true},
                           Probe{193, 143, true}, Probe{194, 143, false}, Probe{193, 144, false}}) {
        const int v = p.photo ? 200 : 192;
        EXPECT_EQ(bare.at(p.x, p.y), rgb(v, v, v)) << p.x << "," << p.y;
    }
    setProgramDir("");
}

}  // namespace
}  // namespace vx::gallery
