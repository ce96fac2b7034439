#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/parallel.h"
#include "core/base/paths.h"
#include "core/base/random.h"
#include "core/document/picture_io.h"
#include "core/effects/effect_registry.h"
#include "core/effects/overlay_effects.h"
#include "core/imageops/colour.h"
#include "support/test_support.h"

namespace vx::effects {
namespace {

using test::noiseImage;
using test::sameImage;

// A picture from a row of pixels (W x 1).
Image rowOf(std::initializer_list<Bgr> px) {
    Image img(int(px.size()), 1);
    int x = 0;
    for (Bgr p : px) img.set(x++, 0, p);
    return img;
}

struct Recorder : Progress {
    std::vector<std::pair<int, int>> calls;
    int finishedCount = 0;
    void rows(int done, int total) override { calls.push_back({done, total}); }
    void finished() override { ++finishedCount; }
};

// A program folder of its own with flat grey data pictures (JPEG at quality 100 keeps a flat
// grey exactly), restored afterwards.
class ProgramFolder {
public:
    explicit ProgramFolder(const std::string& name) : dir_(test::scratchDir(name)) { setProgramDir(dir_); }
    ~ProgramFolder() { setProgramDir(""); }
    void put(const std::string& relative, const Image& img) const {
        const std::filesystem::path p = std::filesystem::path(dir_) / relative;
        std::filesystem::create_directories(p.parent_path());
        document::writeImage(p.string(), img, document::JpegParams{100, 0, false});
    }
    // 6 x 4: the fits to 3 x 2 and 2 x 2 below are whole-pixel area averages.
    void putGrey(const std::string& relative, int v, int w = 6, int h = 4) const {
        put(relative, Image::filled(w, h, rgb(v, v, v)));
    }

private:
    std::string dir_;
};

// ---- the mixing rules, given the data picture ----

TEST(OverlayMix, GradientTintScalesThePictureByTheBrightness) {
    Image img = rowOf({rgb(200, 200, 200), rgb(100, 100, 100), rgb(0, 0, 0)});
    GradientTint(img, Image::filled(3, 1, rgb(255, 128, 0)));
    // S = 1: the picture's colour; S = 0.5: 127.5 rounds to the even 128; S = 0: black.
    EXPECT_TRUE(sameImage(rowOf({rgb(255, 128, 0), rgb(128, 64, 0), rgb(0, 0, 0)}), img));
}

TEST(OverlayMix, ColorLightTintGainOnlyBeyondFive) {
    struct Case {
        int b;
        int expected;
    };
    // Photo sum 600, picture 100: gain 1 for |b| <= 5, 1.06 for 6, 0.2 for -80.
    for (Case c : {Case{0, 100}, Case{5, 100}, Case{-5, 100}, Case{6, 106}, Case{-80, 20}}) {
        Image img = Image::filled(1, 1, rgb(200, 200, 200));
        ColorLightTint(img, Image::filled(1, 1, rgb(100, 100, 100)), c.b);
        EXPECT_EQ(img.at(0, 0), rgb(c.expected, c.expected, c.expected)) << "b = " << c.b;
    }
}

TEST(OverlayMix, NaturalTintOffsetsEachChannelFrom180) {
    Image img = Image::filled(1, 1, rgb(100, 100, 100));
    // s = 80: (200 - 180) 0.8 = 16, (180 - 180) = 0, (0 - 180) 0.8 = -144.
    NaturalTint(img, Image::filled(1, 1, rgb(200, 180, 0)), 80);
    EXPECT_EQ(img.at(0, 0), rgb(116, 100, 0));
}

TEST(OverlayMix, GainRuleStartsAbove30) {
    EXPECT_EQ(overlayGain(1), 1.0);
    EXPECT_EQ(overlayGain(30), 1.0);
    EXPECT_EQ(overlayGain(31), 1.31);
    EXPECT_EQ(overlayGain(100), 2.0);
}

TEST(OverlayMix, NightLightNeutral180AndTheGain) {
    const Image neutral = Image::filled(2, 1, rgb(180, 180, 180));
    Image img = rowOf({rgb(100, 50, 200), rgb(10, 20, 30)});
    const Image before = img;
    NightLight(img, neutral, 30, 80);  // g0 = 30: no gain, picture 180: no offset
    EXPECT_TRUE(sameImage(before, img));
    NightLight(img, neutral, 31, 80);  // gain 1.31: 131, 65.5 -> 66 (even), 262 -> 255
    EXPECT_EQ(img.at(0, 0), rgb(131, 66, 255));
    EXPECT_EQ(img.at(1, 0), rgb(13, 26, 39));  // 13.1, 26.2, 39.3

    // Only the red of the picture counts: (0 - 180) 0.8 = -144 on every channel.
    Image dark = Image::filled(1, 1, rgb(100, 100, 250));
    NightLight(dark, Image::filled(1, 1, rgb(0, 255, 255)), 1, 80);
    EXPECT_EQ(dark.at(0, 0), rgb(0, 0, 106));
}

TEST(OverlayMix, SpotLightCrossesGreenAndBlue) {
    Image img = Image::filled(1, 1, rgb(100, 100, 100));
    // Picture (R 200, G 180, B 220), k = 100: R +20, G +40 (from the blue), B 0 (from the green).
    SpotLight(img, Image::filled(1, 1, rgb(200, 180, 220)), 1, 100);
    EXPECT_EQ(img.at(0, 0), rgb(120, 140, 100));
}

TEST(OverlayMix, TextureTintNeutralValueByPictureNumber) {
    struct Case {
        int n, neutral;
    };
    for (Case c : {Case{0, 190}, Case{3, 190}, Case{4, 120}, Case{5, 190}, Case{6, 170}, Case{7, 120},
                   Case{9, 120}, Case{11, 120}})
        EXPECT_EQ(textureNeutral(c.n), c.neutral) << "picture " << c.n;

    const Image pic = Image::filled(1, 1, rgb(170, 0, 0));
    Image img = Image::filled(1, 1, rgb(100, 100, 100));
    TextureTint(img, pic, 6, 25, 100);  // 170 is neutral for picture 6
    EXPECT_EQ(img.at(0, 0), rgb(100, 100, 100));
    TextureTint(img, pic, 5, 25, 100);  // 170 - 190 = -20 for picture 5
    EXPECT_EQ(img.at(0, 0), rgb(80, 80, 80));
    img = Image::filled(1, 1, rgb(100, 100, 100));
    TextureTint(img, pic, 9, 25, 50);  // (170 - 120) 0.5 = 25 for picture 9
    EXPECT_EQ(img.at(0, 0), rgb(125, 125, 125));
}

TEST(OverlayMix, LightOverlayMode0AddsTheScaledRed) {
    Image img = rowOf({rgb(10, 20, 30), rgb(200, 0, 250)});
    // c = 50, red 255: round(127.5) = 128 on every channel; red 0 adds nothing.
    LightOverlay(img, rowOf({rgb(255, 0, 0), rgb(0, 255, 255)}), 0, 50);
    EXPECT_TRUE(sameImage(rowOf({rgb(138, 148, 158), rgb(200, 0, 250)}), img));
}

TEST(OverlayMix, LightOverlayBlendModesMaskedByRed) {
    // c = 0 leaves the copy unbrightened, so s = d = 100. With mask 128:
    //   lighten X = 100 -> 100; hard light X = (100 100) >> 7 = 78 -> 100 + ((128 -22) >> 8) = 89;
    //   screen X = 255 - ((155 155) >> 8) = 162 -> 100 + ((128 62) >> 8) = 131;
    //   colour dodge X = 25600 div 155 = 165 -> 100 + ((128 65) >> 8) = 132. Mask 0 keeps 100.
    struct Case {
        int mode, expected;
    };
    const Image mask = rowOf({rgb(128, 0, 0), rgb(0, 0, 0)});
    for (Case c : {Case{1, 100}, Case{2, 89}, Case{3, 131}, Case{4, 132}}) {
        Image img = Image::filled(2, 1, rgb(100, 100, 100));
        LightOverlay(img, mask, c.mode, 0);
        EXPECT_EQ(img.at(0, 0), rgb(c.expected, c.expected, c.expected)) << "mode " << c.mode;
        EXPECT_EQ(img.at(1, 0), rgb(100, 100, 100)) << "mode " << c.mode;
    }
}

TEST(OverlayMix, ScreenMembersDarkenByTheirRules) {
    // Screen with black: 255 - (((255 - a) 255) >> 8): a = 100 gives 101, a = 96 gives 97.
    const Image black = Image::filled(1, 1, rgb(0, 0, 0));
    struct Case {
        bool fire, thumbnail;
        int b, expected;
    };
    for (Case c : {Case{false, false, 3, 101}, Case{false, false, 4, 97}, Case{false, true, 4, 101},
                   Case{true, false, 3, 101}, Case{true, false, 4, 97}, Case{true, true, 4, 97}}) {
        Image img = Image::filled(1, 1, rgb(100, 100, 100));
        if (c.fire) FireLightScreen(img, black, c.thumbnail, c.b);
        else AtmosScreen(img, black, c.thumbnail, c.b);
        EXPECT_EQ(img.at(0, 0), rgb(c.expected, c.expected, c.expected))
            << (c.fire ? "FireLightScreen" : "AtmosScreen") << " thumbnail " << c.thumbnail << " b " << c.b;
    }
}

TEST(OverlayMix, AncientPhotoFadesToWhiteThenColourises) {
    // Mask 128 over white: 255 + ((128 (100 - 255)) >> 8) = 255 - 78 = 177, then Colorize by parity.
    for (int n : {2, 5}) {
        Image img = Image::filled(2, 2, rgb(100, 100, 100));
        AncientPhoto(img, Image::filled(2, 2, rgb(128, 7, 7)), n, true);
        Image expected = Image::filled(2, 2, rgb(177, 177, 177));
        if (n % 2) imageops::Colorize(expected, 40, 45, 1.2);
        else imageops::Colorize(expected, 35, 50, 1.1);
        EXPECT_TRUE(sameImage(expected, img, "ancient" + std::to_string(n)));
    }
}

TEST(OverlayMix, AncientPhotoGrainOnlyAtFullSizeOfPicture3) {
    const Image photo = Image::filled(16, 16, rgb(120, 120, 120));
    const Image mask = Image::filled(16, 16, rgb(255, 255, 255));
    auto run = [&](int n, bool thumbnail) {
        Image img = photo;
        seedRandom(7);
        AncientPhoto(img, mask, n, thumbnail);
        return img;
    };
    EXPECT_TRUE(sameImage(run(3, true), run(1, true)));  // no grain in the thumbnail: 3 and 1 alike
    EXPECT_TRUE(sameImage(run(1, true), run(1, false)));
    EXPECT_FALSE(run(3, false).sameAs(run(1, false)));  // grain
}

TEST(OverlayMix, DataPictureIsStretchedToThePhoto) {
    // A 2 x 1 picture over a 4 x 2 photo: the bilinear fit keeps a flat picture flat.
    Image img = Image::filled(4, 2, rgb(200, 200, 200));
    GradientTint(img, Image::filled(2, 1, rgb(10, 20, 30)));
    EXPECT_TRUE(sameImage(Image::filled(4, 2, rgb(10, 20, 30)), img));
}

TEST(OverlayMix, ParallelAndSerialGiveTheSameBytes) {
    const Image photo = noiseImage(257, 129, 1);
    const Image pic = noiseImage(100, 60, 2);
    auto all = [&] {
        std::vector<Image> out;
        auto add = [&](auto fn) {
            Image img = photo;
            fn(img);
            out.push_back(std::move(img));
        };
        add([&](Image& i) { GradientTint(i, pic); });
        add([&](Image& i) { ColorLightTint(i, pic, 40); });
        add([&](Image& i) { NaturalTint(i, pic, 80); });
        add([&](Image& i) { NightLight(i, pic, 60, 80); });
        add([&](Image& i) { SpotLight(i, pic, 40, 110); });
        add([&](Image& i) { TextureTint(i, pic, 6, 50, 80); });
        add([&](Image& i) { LightOverlay(i, pic, 0, 50); });
        add([&](Image& i) { LightOverlay(i, pic, 3, 30); });
        add([&](Image& i) { AtmosScreen(i, pic, false, 20); });
        add([&](Image& i) { AncientPhoto(i, pic, 2, false); });
        return out;
    };
    const int saved = threadCount();
    setThreadCount(1);
    const std::vector<Image> serial = all();
    setThreadCount(8);
    const std::vector<Image> parallel = all();
    setThreadCount(saved);
    for (size_t k = 0; k < serial.size(); ++k) EXPECT_TRUE(sameImage(serial[k], parallel[k], "member" + std::to_string(k)));
}

TEST(OverlayMix, FullSizeRunsReportRows) {
    Recorder rec;
    const Image pic = noiseImage(7, 9, 4);
    Image img = noiseImage(20, 100, 3), quiet = img;
    NightLight(img, pic, 40, 80, &rec);
    NightLight(quiet, pic, 40, 80);
    EXPECT_TRUE(sameImage(quiet, img));  // reporting between bands does not change the result
    ASSERT_FALSE(rec.calls.empty());
    EXPECT_EQ(rec.calls.back(), std::make_pair(100, 100));
    for (size_t k = 1; k < rec.calls.size(); ++k) EXPECT_GT(rec.calls[k].first, rec.calls[k - 1].first);
    EXPECT_EQ(rec.finishedCount, 1);
}

// ---- the file forms: data pictures from the program folder ----

TEST(OverlayFiles, ThumbnailsReadSmallAndFullSizeRunsReadFull) {
    ProgramFolder home("overlay_small_full");
    home.putGrey("Data/Small/Night/2.jpg", 180);  // neutral
    home.putGrey("Data/Full/Night/2.jpg", 0);     // -144 at d = 80
    Recorder rec;
    Image thumb = Image::filled(3, 2, rgb(200, 200, 200));
    ASSERT_TRUE(NightLight(thumb, 2, true, 1, 80, &rec).ok());
    EXPECT_TRUE(sameImage(Image::filled(3, 2, rgb(200, 200, 200)), thumb));
    EXPECT_TRUE(rec.calls.empty());  // thumbnails report nothing
    EXPECT_EQ(rec.finishedCount, 0);

    Image full = Image::filled(3, 2, rgb(200, 200, 200));
    ASSERT_TRUE(NightLight(full, 2, false, 1, 80, &rec).ok());
    EXPECT_TRUE(sameImage(Image::filled(3, 2, rgb(56, 56, 56)), full));
    EXPECT_FALSE(rec.calls.empty());
    EXPECT_EQ(rec.finishedCount, 1);
}

TEST(OverlayFiles, EachMemberReadsItsKind) {
    // Every folder holds a grey of its own: the Small picture of kind i (in the order below) is
    // 100 + 6 i, the Full one 166 + 6 i. On a grey-100 photo (channel sum 300) each member gives
    // a value no other folder's grey would give it, so reading another kind, or Small where Full
    // is meant (or the reverse), fails here.
    ProgramFolder home("overlay_kinds");
    const std::string kinds[] = {"Gradients", "ColorLights", "Night", "Lights",    "SpecLights", "Spot",
                                 "Stars",     "Atmos",       "FireLight", "Ancient", "Textures"};
    for (int i = 0; i < 11; ++i) {
        home.putGrey("Data/Small/" + kinds[i] + "/1.jpg", 100 + 6 * i);
        home.putGrey("Data/Full/" + kinds[i] + "/1.jpg", 166 + 6 * i);
    }
    using Member = Outcome (*)(Image&, bool);
    struct Case {
        const char* member;
        Member fn;
        Bgr small, full;  // the result of the thumbnail run and of the full-size run
    };
    auto grey = [](int v) { return rgb(v, v, v); };
    const Case cases[] = {
        // Gradients 100 / 166, S = 0.5: 50, 83.
        {"GradientTint", [](Image& i, bool t) { return GradientTint(i, 1, t); }, grey(50), grey(83)},
        // ColorLights 106 / 172, b = 40: m = 300 1.4 / 600 = 0.7: 74.2, 120.4.
        {"ColorLightTint", [](Image& i, bool t) { return ColorLightTint(i, 1, t, 40); }, grey(74), grey(120)},
        // Night 112 / 178, d = 80: 100 + round(-54.4) = 46, 100 + round(-1.6) = 98.
        {"NightLight", [](Image& i, bool t) { return NightLight(i, 1, t, 1, 80); }, grey(46), grey(98)},
        // Lights 118 / 184, c = 50: 100 + 59, 100 + 92.
        {"LightOverlay Lights", [](Image& i, bool t) { return LightOverlay(i, 0, 1, 50, 1, t); }, grey(159), grey(192)},
        // SpecLights 124 / 190: 100 + 62, 100 + 95.
        {"LightOverlay SpecLights", [](Image& i, bool t) { return LightOverlay(i, 0, 1, 50, 2, t); }, grey(162),
         grey(195)},
        // Spot 130 / 196, k = 100: 100 - 50, 100 + 16.
        {"SpotLight", [](Image& i, bool t) { return SpotLight(i, 1, t, 1, 100); }, grey(50), grey(116)},
        // Stars 136 / 202: 100 - 44, 100 + 22.
        {"StarsLight", [](Image& i, bool t) { return StarsLight(i, 1, t, 1, 100); }, grey(56), grey(122)},
        // Atmos 142 / 208, screen over 100: 255 - ((155 113) >> 8) = 255 - 68, 255 - ((155 47) >> 8) = 255 - 28.
        {"AtmosScreen", [](Image& i, bool t) { return AtmosScreen(i, 1, t, 0); }, grey(187), grey(227)},
        // FireLight 148 / 214: 255 - ((155 107) >> 8) = 255 - 64, 255 - ((155 41) >> 8) = 255 - 24.
        {"FireLightScreen", [](Image& i, bool t) { return FireLightScreen(i, 1, t, 0); }, grey(191), grey(231)},
        // Textures 160 / 226, picture 1 neutral 190, c = 100: 100 - 30, 100 + 36.
        {"TextureTint", [](Image& i, bool t) { return TextureTint(i, 1, t, 25, 100); }, grey(70), grey(136)},
        // Ancient 154: 255 + ((154 (-155)) >> 8) = 161; Colorize(40, 45, 1.2): (100 161) >> 8 = 62,
        // V = trunc(74.4) = 74, rising 74 - 66600 div 5940 = 63, low 74 - 3330 div 99 = 41, bytes
        // round(74 / 99 255) = 191, 162, 106. Ancient 220: 255 - 134 = 121, 47, V = 56, 56 - 8 = 48,
        // 56 - 25 = 31: 144, 124, 80.
        {"AncientPhoto", [](Image& i, bool t) { return AncientPhoto(i, 1, t); }, rgb(191, 162, 106),
         rgb(144, 124, 80)},
    };
    const Image photo = Image::filled(2, 2, rgb(100, 100, 100));
    for (const Case& c : cases)
        for (bool thumbnail : {true, false}) {
            Image img = photo;
            const Outcome o = c.fn(img, thumbnail);
            EXPECT_TRUE(o.ok()) << c.member << ": " << o.message;
            EXPECT_TRUE(sameImage(Image::filled(2, 2, thumbnail ? c.small : c.full), img,
                                  std::string("kind_") + c.member + (thumbnail ? "_small" : "_full")))
                << c.member << (thumbnail ? " thumbnail" : " full size");
        }

    // NaturalTint reads the Full picture of its source kind in both runs, s = 80:
    // Gradients 166: 100 + round(-11.2) = 89; ColorLights 172: 100 + round(-6.4) = 94.
    struct Natural {
        int source, expected;
    };
    for (Natural c : {Natural{0, 89}, Natural{1, 94}}) {
        Image img = photo;
        const Outcome o = NaturalTint(img, 1, c.source, 80);
        EXPECT_TRUE(o.ok()) << o.message;
        EXPECT_TRUE(sameImage(Image::filled(2, 2, grey(c.expected)), img)) << "NaturalTint source " << c.source;
    }
}

TEST(OverlayFiles, MissingPictureLeavesThePhotoAndSaysWhich) {
    ProgramFolder home("overlay_missing");
    home.putGrey("Data/Small/Night/0.jpg", 0);
    const Image photo = noiseImage(5, 4, 9);
    Recorder rec;
    Image img = photo;
    const Outcome o = NightLight(img, 7, false, 1, 80, &rec);
    EXPECT_FALSE(o.ok());
    EXPECT_NE(o.message.find("Data/Full/Night/7.jpg"), std::string::npos) << o.message;
    EXPECT_NE(o.file.find("7.jpg"), std::string::npos);
    EXPECT_TRUE(sameImage(photo, img));
    EXPECT_EQ(rec.finishedCount, 1);  // the bar is still reset

    // Unreadable (not a picture) is the same.
    {
        std::filesystem::create_directories(programPath("Data/Small/Stars"));
        std::ofstream f(programPath("Data/Small/Stars/0.jpg"), std::ios::binary);
        f << "not a picture";
    }
    img = photo;
    const Outcome bad = StarsLight(img, 0, true, 1, 80);
    EXPECT_FALSE(bad.ok());
    EXPECT_TRUE(sameImage(photo, img));

    img = photo;
    EXPECT_FALSE(NaturalTint(img, 0, 1, 80).ok());  // ColorLights under Full only
    EXPECT_TRUE(sameImage(photo, img));
}

TEST(OverlayRegistry, MembersByNameReadTheProgramFolder) {
    std::vector<std::string> names;
    for (const imageops::OpInfo& op : overlayOps()) names.push_back(op.name);
    for (const char* n : {"GradientTint", "ColorLightTint", "NaturalTint", "NightLight", "LightOverlay", "SpotLight",
                          "StarsLight", "AtmosScreen", "FireLightScreen", "AncientPhoto", "TextureTint"})
        EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;

    const imageops::OpInfo* night = nullptr;
    for (const imageops::OpInfo& op : overlayOps())
        if (std::string(op.name) == "NightLight") night = &op;
    ASSERT_NE(night, nullptr);
    std::vector<imageops::ArgValue> args(night->args.size());
    for (size_t k = 0; k < args.size(); ++k)
        ASSERT_TRUE(imageops::parseArg(night->args[k], std::vector<const char*>{"0", "1", "1", "80"}[k], args[k]));

    ProgramFolder home("overlay_registry");
    Image img = Image::filled(3, 2, rgb(200, 200, 200));
    // No picture: a file error naming it, the picture untouched.
    EXPECT_THROW(night->fn(img, args, imageops::OpContext{}), document::ImageIoError);
    EXPECT_TRUE(sameImage(Image::filled(3, 2, rgb(200, 200, 200)), img));
    home.putGrey("Data/Small/Night/0.jpg", 0);
    night->fn(img, args, imageops::OpContext{});
    EXPECT_TRUE(sameImage(Image::filled(3, 2, rgb(56, 56, 56)), img));
}

}  // namespace
}  // namespace vx::effects
