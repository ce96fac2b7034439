// The settings panels over the category grids: their controls against the engine's control table,
// the edits reaching the settings, the paper choice, the texture chooser, the comics presets, the
// colour boxes and the wood picture grid.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <filesystem>
#include <vector>

#include "core/document/picture_io.h"
#include "core/gallery/effect_settings.h"
#include "gallery_ui_fixture.h"
#include "ui/gallery/colour_box.h"
#include "ui/gallery/effect_settings_panel.h"
#include "ui/widgets/thumb_grid.h"

using vx::gallery::ControlInfo;
using vx::gallery::ControlKind;
using vx::gallery::EffectSettings;
using vx::gallery::Panel;
using vx::ui::ColourBox;
using vx::ui::EffectSettingsPanel;
using vx::ui::ThumbGrid;

namespace {

using SettingsPanels = vx::ui::test::GalleryUiTest;

// The loops below visit just the panels listed here, so a new panel has to be added by hand to be
// covered by them.
const Panel kPanels[] = {Panel::Blur,   Panel::Noise, Panel::Mosaic, Panel::Cubism,
                         Panel::Pencil, Panel::Wood,  Panel::Comics, Panel::Glow};

// Collects a panel's entries in table order. The pointers refer to the entries of controls()
// themselves, so this relies on the table living on after the call and not being a temporary built
// for it.
std::vector<const ControlInfo*> controlsOf(Panel p) {
    std::vector<const ControlInfo*> out;
    for (const ControlInfo& c : vx::gallery::controls())
        if (c.panel == p) out.push_back(&c);
    return out;
}

QString u8(const char* s) { return QString::fromUtf8(s); }

// QColor takes red first while the engine's type is named for the opposite order, so the channels
// are passed by name and not by position.
QColor qcolour(vx::Bgr c) { return QColor(c.r, c.g, c.b); }

}  // namespace

// Every control of every panel, as the engine's table describes it: kind, range, default, caption.
TEST_F(SettingsPanels, EveryControlOfTheTableWithItsRangeDefaultAndCaption) {
    for (Panel kind : kPanels) {
        SCOPED_TRACE(vx::gallery::panelName(kind));
        // New settings for each panel, so the controls are compared with untouched defaults.
        EffectSettings settings;
        EffectSettingsPanel panel(kind, settings);
        EXPECT_EQ(panel.objectName(), QString::fromLatin1(vx::gallery::panelName(kind)));
        EXPECT_EQ(panel.kind(), kind);
        EXPECT_EQ(panel.size(), QSize(312, 322));
        EXPECT_TRUE(panel.autoFillBackground()) << "the panel covers the grid's old cells";
        const std::vector<const ControlInfo*> own = controlsOf(kind);
        // A panel with no entries in the table would otherwise pass the loop below without a
        // single check.
        ASSERT_FALSE(own.empty());
        for (const ControlInfo* c : own) {
            SCOPED_TRACE(c->name);
            const QString label = u8(c->label);
            switch (c->kind) {
            case ControlKind::Slider: {
                auto* s = panel.findChild<QSlider*>(c->name);
                ASSERT_NE(s, nullptr);
                EXPECT_EQ(s->minimum(), c->min);
                EXPECT_EQ(s->maximum(), c->max);
                EXPECT_EQ(s->value(), c->def);
                EXPECT_TRUE(vx::ui::test::showsText(panel, label));
                break;
            }
            case ControlKind::Check: {
                auto* b = panel.findChild<QCheckBox*>(c->name);
                ASSERT_NE(b, nullptr);
                EXPECT_EQ(b->isChecked(), c->def != 0);
                EXPECT_EQ(b->text(), label);
                break;
            }
            case ControlKind::Radio: {
                auto* b = panel.findChild<QRadioButton*>(c->name);
                ASSERT_NE(b, nullptr);
                // In the table a radio button's default is a flag: nonzero for the one chosen at
                // the start, zero for the ones that are not.
                EXPECT_EQ(b->isChecked(), c->def != 0);
                EXPECT_EQ(b->text(), label);
                break;
            }
            case ControlKind::List: {
                auto* b = panel.findChild<QComboBox*>(c->name);
                ASSERT_NE(b, nullptr);
                // The range includes both ends, so values 0 to 2 mean three items, and the default
                // is turned into a row by subtracting the minimum.
                EXPECT_EQ(b->count(), c->max - c->min + 1);
                EXPECT_EQ(b->currentIndex(), c->def - c->min);
                EXPECT_TRUE(vx::ui::test::showsText(panel, label));
                break;
            }
            case ControlKind::Colour: {
                auto* b = panel.findChild<ColourBox*>(c->name);
                ASSERT_NE(b, nullptr);
                // A colour is not compared with the entry's `def` but with what the engine looks
                // up in the settings under the control's name. This ties the box to the right
                // colour field.
                EXPECT_EQ(b->colour(), qcolour(*vx::gallery::colourControlValue(settings, c->name)));
                break;
            }
            // A text setting is represented by the button that chooses it, so its label is checked
            // here. The stored text has a test of its own.
            case ControlKind::Text: {
                auto* b = panel.findChild<QPushButton*>(c->name);
                ASSERT_NE(b, nullptr);
                EXPECT_EQ(b->text(), label);
                break;
            }
            case ControlKind::Cell: {
                auto* g = panel.findChild<ThumbGrid*>(c->name);
                ASSERT_NE(g, nullptr);
                // The program folder is empty in this test, so the selection is compared with the
                // default while the grid has no pictures.
                EXPECT_EQ(g->selectedIndex(), c->def);
                break;
            }
            }
        }
        // No control of another panel is built into this one.
        for (const ControlInfo& c : vx::gallery::controls()) {
            // This covers the controls of the settings dialog as well as those of the other
            // panels. It also means that a control name must be unique in the table, since two
            // panels sharing one would fail here.
            if (c.panel != kind) {
                EXPECT_EQ(panel.findChild<QWidget*>(c.name), nullptr) << c.name;
            }
        }
    }
}

TEST_F(SettingsPanels, ColourBoxesStartNavyAndWhite) {
    EffectSettings settings;
    EffectSettingsPanel panel(Panel::Pencil, settings);
    // Written out as literals so that the starting colours are pinned down. The table test
    // compares the boxes with the settings and would follow a changed default without failing.
    EXPECT_EQ(panel.findChild<ColourBox*>("PenCola")->colour(), QColor(0, 0, 128));
    EXPECT_EQ(panel.findChild<ColourBox*>("ZalCola")->colour(), QColor(255, 255, 255));
}

struct ListCase {
    const char* name;
    Panel panel;
    QStringList items;
};

TEST_F(SettingsPanels, ListItemsInTheirOrder) {
    // The whole list is compared, because the position of an item has meaning: the comics panel
    // stores the chosen row itself in comicsPreset.
    const ListCase cases[] = {
        {"Pencils", Panel::Pencil, {u8("Jednotlivá tužka"), u8("6 Barev"), u8("12 Barev")}},
        {"ComixPreset",
         Panel::Comics,
         {u8("Standard"), u8("Jasný obrázek"), u8("Světlý obrázek"), u8("Šedá škála"), u8("Barvení")}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        EffectSettings settings;
        EffectSettingsPanel panel(c.panel, settings);
        auto* box = panel.findChild<QComboBox*>(c.name);
        ASSERT_NE(box, nullptr);
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        EXPECT_EQ(items, c.items);
    }
}

struct TextCase {
    Panel panel;
    const char* text;
};

TEST_F(SettingsPanels, HeadingsAndNotes) {
    // Each text is looked for as a part of what the panel shows, with rich text reduced to plain
    // text first, so a long note can be checked in several pieces.
    const TextCase cases[] = {
        {Panel::Blur, "Nastavení zastření"},
        {Panel::Noise, "Nastavení šumu"},
        {Panel::Mosaic, "Nastavení mozaiky"},
        {Panel::Mosaic, "Tvar buněk:"},
        {Panel::Mosaic, "Dodatečné"},
        {Panel::Mosaic, "Aby bylo možné odhadnout výsledek prosím o měřítko obrázku"},
        {Panel::Mosaic, "Skutečná velikost nebo použití plného náhledu obrazovky."},
        {Panel::Cubism, "Nastavení kubismu"},
        {Panel::Cubism, "Poznámka:"},
        {Panel::Cubism, "Pokaždé, když se obrázek generuje náhodně."},
        {Panel::Pencil, "Kreslení"},
        {Panel::Pencil, "Plátno"},
        {Panel::Pencil, "Poznámka:"},
        {Panel::Pencil, "Aby bylo možné odhadnout výsledek prosím o stupnici"},
        {Panel::Pencil, "Skutečná velikost obrázku (100%)"},
        {Panel::Comics, "Obrázek"},
        {Panel::Comics, "Okraje"},
        {Panel::Glow, "Nastavení kontury"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        EffectSettings settings;
        EffectSettingsPanel panel(c.panel, settings);
        EXPECT_TRUE(vx::ui::test::showsText(panel, u8(c.text)));
    }
}

TEST_F(SettingsPanels, CubismTrackBarTicksEveryFive) {
    EffectSettings settings;
    EffectSettingsPanel panel(Panel::Cubism, settings);
    auto* s = panel.findChild<QSlider*>("CubPos");
    ASSERT_NE(s, nullptr);
    // Both properties are needed: an interval alone draws nothing while the tick position is
    // NoTicks.
    EXPECT_NE(s->tickPosition(), QSlider::NoTicks);
    EXPECT_EQ(s->tickInterval(), 5);
}

// The user changes each numeric control of each panel to a value other than its default; the
// settings hold what the engine's table reads back, and the panel says so.
TEST_F(SettingsPanels, EveryControlChangeReachesTheSettingsAndIsReported) {
    for (Panel kind : kPanels) {
        for (const ControlInfo* c : controlsOf(kind)) {
            SCOPED_TRACE(c->name);
            EffectSettings settings;
            // Settings and panel are rebuilt for each control, so the reported change and the
            // stored value can only come from the control being edited.
            EffectSettingsPanel panel(kind, settings);
            QSignalSpy changed(&panel, &EffectSettingsPanel::settingsChanged);
            int expected = 0;
            switch (c->kind) {
            case ControlKind::Slider: {
                auto* s = panel.findChild<QSlider*>(c->name);
                // Takes the top of the range unless that is the default, and then the bottom. With
                // a range of 0 to 100, a default of 50 gives 100 and a default of 100 gives 0. The
                // value has to differ, because a slider given the value it already has sends no
                // signal.
                expected = c->def == c->max ? c->min : c->max;
                s->setValue(expected);
                break;
            }
            case ControlKind::Check:
                expected = c->def ? 0 : 1;
                // click() toggles the box as a user would, so starting from the default it ends on
                // the opposite state computed above.
                panel.findChild<QCheckBox*>(c->name)->click();
                break;
            case ControlKind::Radio:
                // Inside the switch, `continue` applies to the loop over the controls, so the
                // checks after the switch are skipped too.
                if (c->def) continue;  // already chosen: clicking it changes nothing
                expected = 1;
                panel.findChild<QRadioButton*>(c->name)->click();
                break;
            case ControlKind::List:
                expected = c->def == c->max ? c->min : c->max;
                // The list is set by row but the settings hold the value, so the minimum is
                // subtracted. For values 1 to 3, value 3 is row 2.
                panel.findChild<QComboBox*>(c->name)->setCurrentIndex(expected - c->min);
                break;
            default: continue;  // colours, the texture and the wood cells have tests of their own
            }
            // Reads the value back through the engine's lookup by control name, which shows that
            // the panel and the table agree on the field behind that name.
            EXPECT_EQ(vx::gallery::controlValue(settings, c->name), expected);
            // A lower bound is enough for this sweep. The exact number of reports is checked in
            // the tests for the texture, the presets, the colour box and the wood grid.
            EXPECT_GE(changed.count(), 1);
        }
    }
}

TEST_F(SettingsPanels, ChoosingARadioButtonUnchoosesTheOthersOfItsGroup) {
    EffectSettings settings;
    EffectSettingsPanel panel(Panel::Noise, settings);
    panel.findChild<QRadioButton*>("NoiseB")->click();
    EXPECT_EQ(settings.noise, vx::gallery::NoiseKind::Black);
    EXPECT_FALSE(panel.findChild<QRadioButton*>("NoiseW")->isChecked());
    // NoiseB is known to be chosen at this point, so finding it unchecked afterwards shows that
    // the group released it. The three buttons write to one field, and a second button left on
    // would contradict it.
    panel.findChild<QRadioButton*>("NoiseC")->click();
    EXPECT_EQ(settings.noise, vx::gallery::NoiseKind::Colour);
    EXPECT_FALSE(panel.findChild<QRadioButton*>("NoiseB")->isChecked());
}

TEST_F(SettingsPanels, ShowSettingsShowsValuesSetElsewhereWithoutReportingThem) {
    EffectSettings settings;
    EffectSettingsPanel panel(Panel::Mosaic, settings);
    QSignalSpy changed(&panel, &EffectSettingsPanel::settingsChanged);
    // These are plain writes to the settings object, which the panel does not notice by itself.
    // The controls are refreshed by the showSettings() call below.
    settings.mosaic.elements = 7;
    settings.mosaic.smoothing = false;
    settings.mosaic.cells = vx::effects::MosaicSettings::Cells::Square;
    panel.showSettings();
    EXPECT_EQ(panel.findChild<QSlider*>("MosEl")->value(), 7);
    EXPECT_FALSE(panel.findChild<QCheckBox*>("MosAA")->isChecked());
    EXPECT_TRUE(panel.findChild<QRadioButton*>("MosQ")->isChecked());
    EXPECT_FALSE(panel.findChild<QRadioButton*>("MosSe")->isChecked());
    // Changing a Qt control from code sends the same value signals as a user's edit, so the panel
    // has to hold its report back during a refresh. Otherwise a listener would take the refresh
    // for a new edit.
    EXPECT_EQ(changed.count(), 0);
    // The refresh must run in one direction only, from the settings to the controls.
    EXPECT_EQ(settings.mosaic.elements, 7);
}

// The two flags are the enabled states expected once `radio` has been clicked.
struct PaperCase {
    const char* radio;
    bool textureButton, paperColour;
};

TEST_F(SettingsPanels, PaperChoiceEnablesTheTextureButtonOrThePaperColour) {
    EffectSettings settings;
    EffectSettingsPanel panel(Panel::Pencil, settings);
    auto* load = panel.findChild<QPushButton*>("LoadPText");
    auto* paper = panel.findChild<ColourBox*>("ZalCola");
    EXPECT_FALSE(load->isEnabled());  // "Barva" is chosen at first
    EXPECT_TRUE(paper->isEnabled());
    // The clicks build on each other in one panel. "PenDSt" is the choice that needs neither a
    // texture nor a colour. Returning to "PenDText" at the end reaches it from another state than
    // at first, and makes the switch to Colour below a real change.
    const PaperCase cases[] = {
        {"PenDText", true, false}, {"PenDSt", false, false}, {"PenDColor", false, true}, {"PenDText", true, false}};
    for (const PaperCase& c : cases) {
        SCOPED_TRACE(c.radio);
        panel.findChild<QRadioButton*>(c.radio)->click();
        EXPECT_EQ(load->isEnabled(), c.textureButton);
        EXPECT_EQ(paper->isEnabled(), c.paperColour);
    }
    settings.pencil.paper = vx::effects::PencilPaper::Colour;  // changed elsewhere
    // The enabled states must follow the settings here as well, although no radio button was
    // clicked.
    panel.showSettings();
    EXPECT_FALSE(load->isEnabled());
    EXPECT_TRUE(paper->isEnabled());
}

TEST_F(SettingsPanels, TextureButtonStoresTheChosenFileAndKeepsItOnCancel) {
    EffectSettings settings;
    EffectSettingsPanel panel(Panel::Pencil, settings);
    QSignalSpy changed(&panel, &EffectSettingsPanel::settingsChanged);
    auto* load = panel.findChild<QPushButton*>("LoadPText");
    // click() does nothing on a disabled button, so the texture paper has to be chosen before the
    // button can be tried at all.
    panel.findChild<QRadioButton*>("PenDText")->click();
    ASSERT_TRUE(load->isEnabled());
    // Choosing the paper was itself a reported change. Clearing the spy lets the counts below
    // refer to the texture button alone.
    changed.clear();

    load->click();  // no chooser yet: nothing happens
    EXPECT_EQ(settings.pencil.texture, "");
    EXPECT_EQ(changed.count(), 0);

    QString answer = QStringLiteral("/textures/Plátno 2.jpg");
    int asked = 0;
    // The chooser captures `answer` by reference, so changing that variable later changes what the
    // next click gets, without installing a new chooser.
    panel.setTextureChooser([&] {
        ++asked;
        return answer;
    });
    load->click();
    EXPECT_EQ(asked, 1);
    // toStdString() gives UTF-8, so the accented letter in the path also shows that the name is
    // stored in that encoding.
    EXPECT_EQ(settings.pencil.texture, answer.toStdString());
    EXPECT_EQ(changed.count(), 1);

    answer.clear();  // the chooser was cancelled
    load->click();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(settings.pencil.texture, "/textures/Plátno 2.jpg");
    // The count has not moved since the first choice: a cancelled chooser is neither stored nor
    // reported.
    EXPECT_EQ(changed.count(), 1);
}

struct PresetCase {
    const char* item;
    int brightness, saturation;
    bool grey;
    int edgeSaturation;
    bool outline;
};

// The preset table as the comics panel is meant to fill its controls.
TEST_F(SettingsPanels, ComicsPresetSetsTheFiveControlsAndSlidersLeaveTheListAlone) {
    // "Standard" comes last on purpose for the check: the row before it leaves brightness at 70
    // and the outline on, so its zeros can only appear if the preset really resets the controls.
    // At the start of the test they could have been mere defaults.
    const PresetCase cases[] = {
        {"Jasný obrázek", 30, 80, false, 0, false}, {"Světlý obrázek", 80, -80, false, 80, false},
        {"Šedá škála", 80, 0, true, -100, false},   {"Barvení", 70, 0, false, 0, true},
        {"Standard", 0, 0, false, 0, false},
    };
    EffectSettings settings;
    EffectSettingsPanel panel(Panel::Comics, settings);
    QSignalSpy changed(&panel, &EffectSettingsPanel::settingsChanged);
    auto* presets = panel.findChild<QComboBox*>("ComixPreset");
    for (const PresetCase& c : cases) {
        SCOPED_TRACE(c.item);
        // Items are found by their text, so the rows above need not follow the order of the list.
        // They must not name the same item twice in a row, though, because setCurrentIndex() sends
        // no signal when the row stays the same.
        const int item = presets->findText(u8(c.item));
        ASSERT_GE(item, 0);
        changed.clear();
        presets->setCurrentIndex(item);
        // One choice can move five controls, yet it must arrive as a single report, so that a
        // listener reacts once and with the complete preset.
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(settings.comicsPreset, item);
        EXPECT_EQ(panel.findChild<QSlider*>("ComxBrid")->value(), c.brightness);
        // Go by the fields and not by the object names here: "ComxHue" carries the saturation, and
        // "ComxCont" further down carries the saturation of the edges.
        EXPECT_EQ(panel.findChild<QSlider*>("ComxHue")->value(), c.saturation);
        EXPECT_EQ(panel.findChild<QCheckBox*>("ComxMono")->isChecked(), c.grey);
        EXPECT_EQ(panel.findChild<QSlider*>("ComxCont")->value(), c.edgeSaturation);
        EXPECT_EQ(panel.findChild<QCheckBox*>("ComxObvod")->isChecked(), c.outline);
        EXPECT_EQ(settings.comics.brightness, c.brightness);
        EXPECT_EQ(settings.comics.outline, c.outline);
    }

    presets->setCurrentIndex(presets->findText(u8("Barvení")));
    // The preset has just set brightness to 70. Moving the slider by hand replaces that one value,
    // while the list keeps naming the last preset chosen and the outline from it stays on. The
    // list therefore does not promise that the controls still match the preset.
    panel.findChild<QSlider*>("ComxBrid")->setValue(-20);
    EXPECT_EQ(presets->currentText(), u8("Barvení"));
    EXPECT_EQ(settings.comicsPreset, presets->currentIndex());
    EXPECT_EQ(settings.comics.brightness, -20);
    EXPECT_TRUE(settings.comics.outline);
}

TEST_F(SettingsPanels, ColourBoxOffersNamedColoursAndACustomOneFromTheColourDialog) {
    EffectSettings settings;
    EffectSettingsPanel panel(Panel::Pencil, settings);
    QSignalSpy changed(&panel, &EffectSettingsPanel::settingsChanged);
    auto* box = panel.findChild<ColourBox*>("PenCola");
    ASSERT_NE(box, nullptr);
    EXPECT_GE(box->customIndex(), 16);  // the standard sixteen at least, then the custom entry

    // Keys are used because QComboBox sends activated() for a user's choice, which
    // setCurrentIndex() does not do.
    QTest::keyClick(box, Qt::Key_Home);  // the first named colour
    const QColor first = box->itemData(0).value<QColor>();
    ASSERT_TRUE(first.isValid());
    EXPECT_EQ(qcolour(settings.pencil.pencilColour), first);
    EXPECT_EQ(changed.count(), 1);

    int asked = 0;
    QColor answer(10, 20, 30);
    // Takes the place of the real colour dialog, which would wait for a user. The fixture puts the
    // prompts table back after the test, so this does not leak into the next one.
    vx::ui::prompts().colour = [&](QWidget*, const QColor& start) {
        ++asked;
        EXPECT_EQ(start, first);  // the dialog starts on the box's colour
        return answer;
    };
    // End jumps to the last row, which is where the custom entry has to be for this to open the
    // prompt.
    QTest::keyClick(box, Qt::Key_End);  // "Vlastní..."
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(settings.pencil.pencilColour, vx::rgb(10, 20, 30));
    EXPECT_EQ(box->colour(), answer);
    EXPECT_EQ(changed.count(), 2);

    // Back to the named colour first, so that the cancelled prompt has a known colour and row to
    // return to. This step is a change of its own and brings the count to three.
    QTest::keyClick(box, Qt::Key_Home);
    // An invalid QColor is how the colour prompt says that nothing was picked.
    answer = QColor();  // cancelled
    vx::ui::prompts().colour = [&](QWidget*, const QColor&) { return answer; };
    QTest::keyClick(box, Qt::Key_End);
    EXPECT_EQ(qcolour(settings.pencil.pencilColour), first);
    EXPECT_EQ(box->colour(), first);
    EXPECT_EQ(box->currentIndex(), 0);  // back on the colour it showed
    // Three reports in total: the first named colour, the custom one, and the named one again. The
    // cancelled prompt adds none.
    EXPECT_EQ(changed.count(), 3);

    // The paper colour box is the other field.
    settings.pencil.paperColour = vx::rgb(1, 2, 3);
    panel.showSettings();
    EXPECT_EQ(panel.findChild<ColourBox*>("ZalCola")->colour(), QColor(1, 2, 3));
    // Changing the paper colour and refreshing must leave the pencil colour alone, which shows
    // that the two boxes are bound to separate fields.
    EXPECT_EQ(qcolour(settings.pencil.pencilColour), first);
}

namespace {

// Puts a picture of one colour into the folder under the program directory from which the wood
// panel fills its grid. It can be called repeatedly, since create_directories() accepts a folder
// that already exists. The tests write their pictures before they build the panel and do nothing
// further to load them.
void writeWood(const std::string& home, const std::string& name, vx::Bgr colour) {
    const std::filesystem::path dir = std::filesystem::path(home) / "Data" / "Small" / "Wood";
    std::filesystem::create_directories(dir);
    // 69 by 45 is half of the grid's 138 by 90 cell in both directions, so the pictures have the
    // cell's proportions.
    vx::document::writeImage((dir / name).string(), vx::Image::filled(69, 45, colour));
}

}  // namespace

TEST_F(SettingsPanels, WoodGridHoldsTheSmallWoodPicturesInNumberOrder) {
    // Neither the order of writing nor an alphabetical sort gives the expected result: by text,
    // "10.jpg" would come before "2.jpg". Only comparing the names as numbers yields 1, 2, 10.
    writeWood(home, "10.jpg", vx::rgb(200, 0, 0));
    writeWood(home, "2.jpg", vx::rgb(0, 200, 0));
    writeWood(home, "1.jpg", vx::rgb(0, 0, 200));
    EffectSettings settings;
    EffectSettingsPanel panel(Panel::Wood, settings);
    auto* grid = panel.findChild<ThumbGrid*>("WoodBase");
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->count(), 3);
    const char* const order[] = {"1.jpg", "2.jpg", "10.jpg"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(QFileInfo(grid->path(i)).fileName(), QString::fromLatin1(order[i])) << i;
        // The cells show the picture alone, so the file name must not turn up as a caption.
        EXPECT_EQ(grid->caption(i), QString());
    }
    EXPECT_EQ(grid->cellSize(), QSize(138, 90));
    EXPECT_EQ(grid->horizontalGap(), 5);
    EXPECT_EQ(grid->verticalGap(), 7);
    EXPECT_EQ(grid->background(), QColor(Qt::white));
    EXPECT_EQ(grid->frameShape(), QFrame::NoFrame);
}

TEST_F(SettingsPanels, WoodCellSelectionReachesTheSettingsAndADoubleClickAsksToApply) {
    // The files are numbered from zero, so a file's number is also its cell index, and four of
    // them fill two rows of two.
    for (int n = 0; n < 4; ++n) writeWood(home, std::to_string(n) + ".jpg", vx::rgb(40 * n, 100, 50));
    EffectSettings settings;
    EffectSettingsPanel panel(Panel::Wood, settings);
    QSignalSpy changed(&panel, &EffectSettingsPanel::settingsChanged);
    QSignalSpy apply(&panel, &EffectSettingsPanel::applyRequested);
    panel.show();
    // The number of columns and the cell rectangles depend on the grid's real width, so the panel
    // has to be on screen before they are read or clicked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    auto* grid = panel.findChild<ThumbGrid*>("WoodBase");
    // Two cells and the gap take 2 * 138 + 5 = 281 of the panel's 312 pixels. Three would need 3 *
    // 138 + 2 * 5 = 424.
    EXPECT_EQ(grid->columns(), 2);  // two cells side by side fit the panel's width

    // The cells are drawn in the scroll area's viewport, so the click is sent there and not to the
    // grid widget itself.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(2).center());
    EXPECT_EQ(settings.wood.cell, 2);
    EXPECT_EQ(changed.count(), 1);
    // Selecting a cell changes the settings but must not start the effect. That is left to the
    // double click.
    EXPECT_EQ(apply.count(), 0);

    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(1).center());
    // The double click also selects the cell under it, so the request to apply refers to the
    // picture that was clicked and not to cell 2 from before.
    EXPECT_EQ(settings.wood.cell, 1);
    EXPECT_EQ(apply.count(), 1);

    changed.clear();
    // The selection stands on cell 1 here, so a refresh that did nothing would be noticed.
    settings.wood.cell = 3;
    panel.showSettings();
    EXPECT_EQ(grid->selectedIndex(), 3);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(SettingsPanels, WoodGridIsEmptyWithoutAWoodFolder) {
    EffectSettings settings;
    EffectSettingsPanel panel(Panel::Wood, settings);
    // The fixture's program folder is new and empty, so building the panel has to cope with a
    // missing picture folder and leave the grid without cells.
    EXPECT_EQ(panel.findChild<ThumbGrid*>("WoodBase")->count(), 0);
}

// Every panel's controls lie inside the panel at its fixed size, none under another.
TEST_F(SettingsPanels, EveryControlFitsInsideThePanel) {
    for (Panel kind : kPanels) {
        SCOPED_TRACE(vx::gallery::panelName(kind));
        EffectSettings settings;
        EffectSettingsPanel panel(kind, settings);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        // The panel keeps its fixed 312 by 322 size, so a layout that needs more would squeeze or
        // cut off its controls.
        EXPECT_LE(panel.layout()->minimumSize().height(), panel.height());
        EXPECT_LE(panel.layout()->minimumSize().width(), panel.width());
        // Holds the rectangles of the controls already visited. Comparing each new one with these
        // tests every pair exactly once.
        std::vector<QRect> taken;
        for (const ControlInfo* c : controlsOf(kind)) {
            auto* w = panel.findChild<QWidget*>(c->name);
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(w->isVisible()) << c->name;
            // Controls can sit inside group boxes and have positions relative to them. Mapping to
            // the panel gives them one coordinate system in which they can be compared.
            const QRect r(w->mapTo(&panel, QPoint(0, 0)), w->size());
            EXPECT_TRUE(panel.rect().contains(r)) << c->name;
            // A control can lie inside the panel and still be too low for its text, which the
            // rectangle test alone would not show.
            EXPECT_GE(w->height(), w->minimumSizeHint().height()) << c->name;
            // Rectangles that merely touch are allowed, since intersects() needs a shared pixel:
            // columns 0 to 9 and 10 to 19 do not overlap.
            for (const QRect& other : taken) EXPECT_FALSE(r.intersects(other)) << c->name;
            // Added after the comparison, because a rectangle already in the list would be found
            // to overlap itself.
            taken.push_back(r);
        }
    }
}
