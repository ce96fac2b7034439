// The border page: its controls, the texture button's enable rule, the apply with its undo step,
// and the texture picker's "ANO" applying at once in the decoration mode.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "decor_ui_fixture.h"
#include "ui/decor/border_page.h"
#include "ui/gallery/colour_box.h"
#include "ui/widgets/texture_picker_dialog.h"
#include "ui/widgets/thumb_grid.h"

namespace vx::ui::test {
namespace {

// Adds widget lookup and a way to answer the picker on top of DecorUiTest, from which the tests
// also take `doc`, `photo`, `errors` and `putPicture`. The photo is 80 x 60, the base of the sizes
// worked out below.
struct BorderPageTest : DecorUiTest {
    template <class T>
    T* child(QWidget& w, const char* name) {
        // An unknown name is recorded as a failure, but the null is still returned, so a test
        // which goes on to use the widget after a doubtful lookup stops with ASSERT_NE first.
        T* c = w.findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Presses "ANO" (or, with ok false, "Zrušit") of the picker once it shows.
    static void answerPicker(TexturePickerDialog& picker, bool ok) {
        // Queue this before the click on "LoadTe": the timer fires from the event loop that runs
        // while the picker is open. With the picker as context object, the call is dropped if the
        // picker is destroyed first.
        QTimer::singleShot(0, &picker, [&picker, ok] {
            if (QTest::qWaitForWindowExposed(&picker))
                if (auto* b = picker.findChild<QPushButton*>(ok ? "sButton32" : "CancelButton")) b->click();
            // The way out if the window was not exposed in time or the button was not found:
            // without it the picker would stay open and the test would wait for it.
            if (picker.isVisible()) picker.reject();
        });
    }
};

TEST_F(BorderPageTest, ControlsStartAtTheirDefaults) {
    BorderPage page(nullptr, doc);
    // The four side sliders share one range and one start value; the name in the message tells
    // which of them failed.
    for (const char* name : {"BRTop", "BRBot", "BRR", "BRL"}) {
        QSlider* s = child<QSlider>(page, name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->minimum(), 5) << name;
        EXPECT_EQ(s->maximum(), 95) << name;
        EXPECT_EQ(s->tickInterval(), 10) << name;
        EXPECT_EQ(s->value(), 30) << name;
    }
    EXPECT_TRUE(child<QRadioButton>(page, "BRSolid")->isChecked());
    EXPECT_EQ(child<QRadioButton>(page, "BRSolid")->text(), QString::fromUtf8("Pevná barva"));
    EXPECT_FALSE(child<QRadioButton>(page, "BRTexture")->isChecked());
    EXPECT_EQ(child<ColourBox>(page, "BRSO")->colour(), QColor(155, 201, 247));
    QComboBox* effects = child<QComboBox>(page, "BorderProc");
    ASSERT_EQ(effects->count(), 3);
    EXPECT_EQ(effects->currentIndex(), 0);
    EXPECT_EQ(effects->itemText(0), QString::fromUtf8("Jednoduché okraje"));
    EXPECT_EQ(effects->itemText(2), QString::fromUtf8("Směr stínu"));
    EXPECT_FALSE(child<QCheckBox>(page, "BordCont")->isChecked());
    EXPECT_EQ(child<QCheckBox>(page, "BordCont")->text(), QString::fromUtf8("Přidejte bílý obrys"));
    EXPECT_EQ(child<QPushButton>(page, "sButton20")->text(), QStringLiteral("Ano"));
    EXPECT_EQ(child<QPushButton>(page, "sButton21")->text(), QString::fromUtf8("Zrušit"));
    EXPECT_EQ(child<QPushButton>(page, "LoadTe")->text(), QString::fromUtf8("Nahrát..."));
    const vx::decor::BorderSettings s = page.settings();
    // settings() is checked next to the widgets, so the untouched page must also hand the default
    // colour and a plain fill to the apply.
    EXPECT_EQ(s.colour, vx::decor::kBorderDefaultColour);
    EXPECT_FALSE(s.texture);
}

TEST_F(BorderPageTest, TextureButtonIsEnabledExactlyWhileTextureIsChecked) {
    BorderPage page(nullptr, doc);
    page.show();
    QPushButton* load = child<QPushButton>(page, "LoadTe");
    EXPECT_FALSE(load->isEnabled());
    QTest::mouseClick(child<QRadioButton>(page, "BRTexture"), Qt::LeftButton);
    EXPECT_TRUE(load->isEnabled());
    EXPECT_TRUE(page.settings().texture);
    // Going back to the solid colour matters as much as the first switch: the button must be
    // disabled again, not just enabled once.
    QTest::mouseClick(child<QRadioButton>(page, "BRSolid"), Qt::LeftButton);
    EXPECT_FALSE(load->isEnabled());
    EXPECT_FALSE(page.settings().texture);
}

TEST_F(BorderPageTest, ApplyMakesOneUndoStepFromTheBase) {
    BorderPage page(nullptr, doc);
    // 95 is the top of the slider's range. The other three sliders stay at 30, which gives 80 x 30
    // / 400 = 6 for each of their sides.
    child<QSlider>(page, "BRTop")->setValue(95);
    child<QCheckBox>(page, "BordCont")->setChecked(true);
    QTest::mouseClick(child<QPushButton>(page, "sButton20"), Qt::LeftButton);
    // Top Round(80 x 95 / 400) = 19, the other sides Round(6) = 6.
    EXPECT_EQ(doc.workingImage().width(), 92);
    // Photo height 60, top 19 and bottom 6 make 85; the width above is 80 + 6 + 6 = 92.
    EXPECT_EQ(doc.workingImage().height(), 60 + 19 + 6);
    // With 6 columns to the left and 19 rows above, (6, 19) is where the photo's own top left
    // corner lands. The outline is drawn there without making the picture larger.
    EXPECT_EQ(doc.workingImage().at(6, 19), vx::rgb(255, 255, 255));  // the outline
    EXPECT_EQ(doc.workingImage().at(0, 0), vx::decor::kBorderDefaultColour);
    EXPECT_EQ(doc.history().undoCaption, "Undo Borders");
    // "Ano" again replaces the border.
    QTest::mouseClick(child<QPushButton>(page, "sButton20"), Qt::LeftButton);
    // Still 92, so the second press started from the base; a border put around the bordered
    // picture would have made it wider.
    EXPECT_EQ(doc.workingImage().width(), 92);
    // One undo is enough to reach the photo although the button was pressed twice.
    ASSERT_TRUE(doc.undo());
    EXPECT_TRUE(vx::test::sameImage(photo, doc.workingImage(), "border_page_undo"));
}

TEST_F(BorderPageTest, CancelGoesBackToTheBase) {
    BorderPage page(nullptr, doc);
    ProgressRecorder progress;
    page.setProgress(&progress);
    // Called directly instead of through the button, with a recorder that must see at least one
    // report and exactly one end.
    page.applyBorder();
    EXPECT_GT(progress.reports, 0);
    EXPECT_EQ(progress.finishedCount, 1);
    ASSERT_EQ(doc.workingImage().width(), 92);
    // The width check before this proves that there is a border to take away, so the comparison
    // with the photo means something.
    QTest::mouseClick(child<QPushButton>(page, "sButton21"), Qt::LeftButton);
    EXPECT_TRUE(doc.workingImage().sameAs(photo));
}

TEST_F(BorderPageTest, PickersAnoAppliesTheTextureBorderAtOnceInTheDecorationMode) {
    putPicture("Textures/a.png", vx::Image::filled(4, 4, vx::rgb(7, 8, 9)));
    putPicture("Textures/b.png", vx::Image::filled(4, 4, vx::rgb(90, 80, 70)));
    TexturePickerDialog picker;
    // Index 1 is b.png. Choosing the second picture lets the colour check at the end tell the
    // user's selection from the first texture in the folder.
    picker.findChild<ThumbGrid*>("MV1")->setSelectedIndex(1);
    BorderPage page(nullptr, doc);
    page.setTexturePicker(&picker);
    page.show();
    QTest::mouseClick(child<QRadioButton>(page, "BRTexture"), Qt::LeftButton);

    // Outside the decoration mode "ANO" only closes the picker.
    page.setDecorationModeActive(false);
    // The answer is queued anew before each press of "LoadTe", since one call serves one opening
    // of the picker.
    answerPicker(picker, true);
    QTest::mouseClick(child<QPushButton>(page, "LoadTe"), Qt::LeftButton);
    EXPECT_FALSE(doc.canUndo());
    EXPECT_TRUE(doc.workingImage().sameAs(photo));

    // "Zrušit" applies nothing either.
    page.setDecorationModeActive(true);
    answerPicker(picker, false);
    QTest::mouseClick(child<QPushButton>(page, "LoadTe"), Qt::LeftButton);
    EXPECT_FALSE(doc.canUndo());

    // The decoration mode is still active from the step before, so this time the same "ANO"
    // applies the border without a press of "sButton20".
    answerPicker(picker, true);
    QTest::mouseClick(child<QPushButton>(page, "LoadTe"), Qt::LeftButton);
    EXPECT_EQ(doc.history().undoCaption, "Undo Borders");
    EXPECT_EQ(doc.workingImage().width(), 92);
    // The texture is a single colour, so the corner has this value wherever the tiling starts.
    EXPECT_EQ(doc.workingImage().at(0, 0), vx::rgb(90, 80, 70));
    // At the default 30 the left and top sides are 6 wide, so the photo's pixel (0, 0) is found at
    // (6, 6). No outline is switched on here to cover it.
    EXPECT_EQ(doc.workingImage().at(6, 6), photo.at(0, 0));
}

TEST_F(BorderPageTest, TextureFillUsesThePickersFirstTextureBeforeItWasEverOpened) {
    putPicture("Textures/a.png", vx::Image::filled(4, 4, vx::rgb(7, 8, 9)));
    BorderPage page(nullptr, doc);  // no shared picker: the page makes its own
    // Only the radio button is set; "LoadTe" is never pressed, so the texture must come from the
    // picker's initial selection.
    child<QRadioButton>(page, "BRTexture")->setChecked(true);
    QTest::mouseClick(child<QPushButton>(page, "sButton20"), Qt::LeftButton);
    EXPECT_EQ(doc.workingImage().at(0, 0), vx::rgb(7, 8, 9));
}

TEST_F(BorderPageTest, TextureFillWithoutATextureTellsTheUserAndKeepsThePicture) {
    TexturePickerDialog picker;  // an empty Textures folder: nothing to select
    BorderPage page(nullptr, doc);
    page.setTexturePicker(&picker);
    // The spy has to be connected before the click, or the message would go by unrecorded.
    QSignalSpy said(&page, &BorderPage::message);
    child<QRadioButton>(page, "BRTexture")->setChecked(true);
    QTest::mouseClick(child<QPushButton>(page, "sButton20"), Qt::LeftButton);
    // ASSERT, because the next line reads the first recorded signal and there must be one.
    ASSERT_EQ(said.count(), 1);
    EXPECT_EQ(said.at(0).at(0).toString(), QStringLiteral("Please select texture."));
    EXPECT_FALSE(doc.canUndo());
    EXPECT_TRUE(doc.workingImage().sameAs(photo));
}

TEST_F(BorderPageTest, UnreadableTextureIsShownAndChangesNothing) {
    const std::string path = putPicture("Textures/a.png", vx::Image::filled(4, 4, vx::rgb(7, 8, 9)));
    // The picker is built while the file still exists, so it lists a.png; the file goes only after
    // that. Built later, it would find an empty folder, which is the case of the test above.
    TexturePickerDialog picker;
    BorderPage page(nullptr, doc);
    page.setTexturePicker(&picker);
    child<QRadioButton>(page, "BRTexture")->setChecked(true);
    std::filesystem::remove(path);  // gone after the picker listed it
    page.applyBorder();
    // The error must arrive once and name the file, and the document must have neither an undo
    // step nor a changed pixel.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("a.png"))) << errors[0].toStdString();
    EXPECT_FALSE(doc.canUndo());
    EXPECT_TRUE(doc.workingImage().sameAs(photo));
}

}  // namespace
}  // namespace vx::ui::test
