/*
 * Drives the caption page through its own buttons, lists and spin box over a one-colour photo of
 * 250 x 120 in a shown view. Adding a caption asks a question, then puts a selected CaptionObject
 * into the view, and from there the controls write to the selected caption. A double click opens a
 * text editor inside the view. Apply burns the caption into the document's working image as an
 * undo step and empties the view, while Cancel returns to the base. The tests set `answer` before
 * they add, and fetch the caption and the editor again after each add, since the old ones are
 * replaced.
 */
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include "core/document/document.h"
#include "support/qt_env.h"
#include "ui/decor/caption_object.h"
#include "ui/decor/caption_page.h"
#include "ui/gallery/colour_box.h"
#include "ui/widgets/image_view.h"
#include "ui/widgets/prompts.h"

using vx::decor::CaptionShape;
using vx::ui::CaptionObject;
using vx::ui::CaptionPage;
using vx::ui::ImageView;

// As a static initialiser this registers the Qt environment before the tests run; googletest owns
// the object from then on.
static auto* const kEnv = ::testing::AddGlobalTestEnvironment(new vx::test::QtEnvironment);

namespace {

// One plain colour for the whole photo, so a pixel that differs from it was changed by a caption.
const vx::Bgr kGround = vx::rgb(40, 60, 80);

// The members are destroyed in reverse order: the page goes first, then the view, then the
// document. The page was built on the other two and the view shows the document's layers, so the
// order of declaration matters.
struct CaptionPageFixture : ::testing::Test {
    vx::document::Document doc;
    ImageView view;
    std::unique_ptr<CaptionPage> page;
    QMessageBox::StandardButton answer = QMessageBox::No;
    QStringList questions;
    QStringList messages;

    void SetUp() override {
        // Stands in for the question box, which would otherwise wait for a person. It notes the
        // text and returns the current `answer`, No unless a test has changed it.
        vx::ui::prompts().question = [this](QWidget*, const QString&, const QString& text, QMessageBox::StandardButtons) {
            questions << text;
            return answer;
        };
        doc.setWorkingImage(vx::Image::filled(250, 120, kGround));
        // Makes the plain photo the base as well, which is the state Cancel goes back to.
        doc.commitToBase();
        view.resize(500, 400);
        view.setLayers(&doc.layers());
        // At zoom 100 a picture pixel is a screen pixel, which the font size and pixel count
        // comparisons below rely on.
        view.setZoom(100);
        page = std::make_unique<CaptionPage>(&view, doc);
        page->fillFontBox();
        QObject::connect(page.get(), &CaptionPage::message, [this](const QString& m) { messages << m; });
        view.show();
        // Mouse events and the grab of the viewport need a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // The prompts are shared by the whole program and the replacement holds `this`, so it must be
    // taken out before the fixture is destroyed.
    void TearDown() override { vx::ui::resetPrompts(); }

    // Searches below the page only. The caption editor is a child of the view and is looked up
    // there.
    template <class T> T* control(const char* name) {
        T* w = page->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Null if the view's object at `i` is not a caption. Ask again after add() or apply() instead
    // of keeping the pointer, because both remove the old caption from the view.
    CaptionObject* caption(int i = 0) { return dynamic_cast<CaptionObject*>(view.object(i)); }
    void add() { control<QPushButton>("sButton27")->click(); }
    void apply() { control<QPushButton>("sButton25")->click(); }
    // Pixels of the working image that differ from the plain ground inside `r`.
    int changedPixels(const QRect& r) {
        // The rectangle is clipped to the image, because the painted area of a caption near the
        // edge may reach beyond it.
        const vx::Image& img = doc.workingImage();
        int n = 0;
        for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
            for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x)
                if (!(img.at(x, y) == kGround)) ++n;
        return n;
    }
};

}  // namespace

TEST_F(CaptionPageFixture, TheAnswerChoosesSingleLineOrTextBlockAndTheShapeList) {
    struct Case {
        // The third case repeats the first on purpose: after a text block has disabled the shape
        // list, a single line must enable it again.
        QMessageBox::StandardButton answer;
        CaptionObject::Kind kind;
        bool shapesEnabled;
    } cases[] = {{QMessageBox::No, CaptionObject::Kind::SingleLine, true},
                 {QMessageBox::Yes, CaptionObject::Kind::TextBlock, false},
                 {QMessageBox::No, CaptionObject::Kind::SingleLine, true}};
    for (const Case& c : cases) {
        answer = c.answer;
        add();
        // The count stays at 1 through all three rounds, so adding replaces the page's caption and
        // does not pile them up.
        ASSERT_EQ(view.objectCount(), 1) << "an earlier caption is replaced";
        EXPECT_EQ(caption()->kind(), c.kind);
        EXPECT_EQ(control<QComboBox>("FontForma")->isEnabled(), c.shapesEnabled);
        EXPECT_EQ(caption()->text(), QStringLiteral("DOUBLE CLICK TO EDIT"));
        EXPECT_EQ(view.selectedObjects(), std::vector<int>{0});
        EXPECT_EQ(view.mouseMode(), ImageView::MouseMode::Objects);
    }
    // One question for each of the three adds; the answer is not remembered from the time before.
    EXPECT_EQ(questions.size(), 3);
    EXPECT_EQ(questions.back(), QStringLiteral("Do you want to add two or more string?"));
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.back(), QStringLiteral("Double click to edit. If the result is OK press Apply."));
}

TEST_F(CaptionPageFixture, A250PixelWidePhotoGivesSize16AndTheTenthsBox) {
    add();
    // The spin box and the caption are both checked, so the computed size must show in the control
    // as well as in the text.
    EXPECT_EQ(control<QSpinBox>("FontSize")->value(), 16);
    EXPECT_EQ(caption()->settings().fontSize, 16);
    // 0.1 * 250 = 25, 0.7 * 120 = 84, 0.9 * 250 = 225, 0.8 * 120 = 96
    EXPECT_EQ(caption()->box(), QRectF(25, 84, 200, 12));
    // Alignment starts centred, the colour at 255, 115, 47.
    EXPECT_EQ(caption()->settings().align, vx::decor::CaptionAlign::Centre);
    EXPECT_EQ(caption()->settings().colour, vx::rgb(255, 115, 47));
}

TEST_F(CaptionPageFixture, ControlsGoToTheSelectedCaption) {
    add();
    // add() leaves its caption selected, so these changes reach it at once, without an apply.
    control<QComboBox>("FontName")->setCurrentIndex(1);
    control<QComboBox>("FontForma")->setCurrentIndex(3);
    control<QComboBox>("FontPosa")->setCurrentIndex(3);
    control<QCheckBox>("FontShad")->setChecked(true);
    control<QSpinBox>("FontSize")->setValue(30);
    // Read after the controls have been changed, and from the caption itself: index 1 must have
    // arrived as Bold, index 3 as Cosine and as Justify.
    const vx::decor::CaptionSettings& s = caption()->settings();
    EXPECT_EQ(s.style, vx::decor::CaptionStyle::Bold);
    EXPECT_EQ(s.shape, CaptionShape::Cosine);
    EXPECT_EQ(s.align, vx::decor::CaptionAlign::Justify);
    EXPECT_TRUE(s.shadow);
    EXPECT_EQ(s.fontSize, 30);
    EXPECT_TRUE(caption()->font().bold());
}

TEST_F(CaptionPageFixture, ColourWithNothingSelectedChangesOnlyTheNextCaption) {
    add();
    // The user clicks beside the caption: nothing is selected any more.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.toViewport(QPointF(120, 20)).toPoint());
    // The rest depends on an empty selection. The click at (120, 20) lies well above the caption's
    // box, which starts at y = 84.
    ASSERT_TRUE(view.selectedObjects().empty());
    auto* colour = control<vx::ui::ColourBox>("FontColora");
    // The signal is raised by hand in place of a user's pick from the open list.
    Q_EMIT colour->activated(0);  // the first named colour
    const QColor chosen = colour->colour();
    const vx::Bgr want = vx::rgb(uint8_t(chosen.red()), uint8_t(chosen.green()), uint8_t(chosen.blue()));
    // If the first named colour were the default one, the checks below could not tell a changed
    // caption from an untouched one.
    ASSERT_NE(want, vx::rgb(255, 115, 47));
    EXPECT_EQ(caption()->settings().colour, vx::rgb(255, 115, 47));
    // With nobody to receive it, the colour is kept for the next caption, and the add below picks
    // it up.
    EXPECT_EQ(page->nextCaptionDefaults().colour, want);
    add();
    EXPECT_EQ(caption()->settings().colour, want);
}

TEST_F(CaptionPageFixture, ApplyBurnsInAsUndoTextAndUndoRestores) {
    const vx::Image before = doc.workingImage();
    add();
    // Taken before the apply, which removes the caption from the view and leaves nothing to ask
    // for its area.
    const QRect area = caption()->paintedRect().toAlignedRect();
    EXPECT_EQ(changedPixels(area), 0) << "a caption is not in the picture before the apply";
    apply();
    EXPECT_EQ(view.objectCount(), 0);
    EXPECT_EQ(view.mouseMode(), ImageView::MouseMode::Scroll);
    EXPECT_GT(changedPixels(area), 50);
    // Rows 0 to 59 are far above the box at y = 84, so a change there would mean that the burn
    // touched more than the text.
    EXPECT_EQ(changedPixels(QRect(0, 0, 250, 60)), 0) << "only the caption's pixels change";
    EXPECT_EQ(doc.history().undoCaption, "Undo Text");
    // The undo copy must hold the photo from before the burn; (130, 90) lies inside the caption's
    // box.
    EXPECT_EQ(doc.undoCopy().at(130, 90), before.at(130, 90));
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(changedPixels(QRect(0, 0, 250, 120)), 0);
}

TEST_F(CaptionPageFixture, ApplyingTwiceWithANewCaptionBetweenKeepsBothTexts) {
    add();
    // The box moves from y = 84 to y = 14, far enough for the two texts not to share a pixel.
    caption()->moveBy(QPointF(0, -70));  // to the top
    const QRect first = caption()->paintedRect().toAlignedRect();
    apply();
    const int firstInk = changedPixels(first);
    ASSERT_GT(firstInk, 50);
    add();
    const QRect second = caption()->paintedRect().toAlignedRect();
    // Overlapping areas would make the ink count of the first text change with the second, so the
    // test insists that they are apart.
    ASSERT_FALSE(first.intersects(second));
    apply();
    // Exactly the same count as before: the second apply builds on the picture with the first text
    // instead of starting again from the base.
    EXPECT_EQ(changedPixels(first), firstInk);
    EXPECT_GT(changedPixels(second), 50);
}

TEST_F(CaptionPageFixture, CancelDropsTheCaptionAndRestoresTheBase) {
    add();
    apply();
    // One caption is already burnt in and a second still floats over the view, so Cancel has to
    // get rid of both.
    add();
    control<QPushButton>("sButton26")->click();
    EXPECT_EQ(view.objectCount(), 0);
    EXPECT_EQ(view.mouseMode(), ImageView::MouseMode::Scroll);
    // The base copy was not refreshed by the apply: the photo is as it was on entering the page.
    EXPECT_EQ(changedPixels(QRect(0, 0, 250, 120)), 0);
}

TEST_F(CaptionPageFixture, DoubleClickEditsInPlaceWithKeysAndEndsWithAutoSize) {
    add();
    const QRectF box = caption()->box();
    // toViewport() turns picture coordinates into those of the viewport, which is the widget that
    // receives the mouse.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.toViewport(box.center()).toPoint());
    auto* editor = view.findChild<QPlainTextEdit*>(QStringLiteral("CaptionEditor"));
    ASSERT_NE(editor, nullptr);
    // The whole placeholder is selected when the editor opens, so the first typed key replaces it.
    EXPECT_EQ(editor->textCursor().selectedText(), QStringLiteral("DOUBLE CLICK TO EDIT"));
    QTest::keyClicks(editor, QStringLiteral("Hellp"));
    // Takes the wrong "p" away, so "Hellp" becomes "Hell" and then "Hello". The keys must reach
    // the editor and not be handled by the view.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, QStringLiteral("o"));
    // Escape ends the editing and keeps the text; it does not bring the placeholder back.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(caption()->text(), QStringLiteral("Hello"));
    // The single line's box shrank to the short word around its centre (the text is centred);
    // the height stays.
    EXPECT_LT(caption()->box().width(), box.width());
    EXPECT_NEAR(caption()->box().center().x(), box.center().x(), 1);
    EXPECT_EQ(caption()->box().height(), box.height());
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(CaptionPageFixture, EnterStartsANewLineInATextBlockAndAClickOutsideEnds) {
    answer = QMessageBox::Yes;
    add();
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.toViewport(caption()->box().center()).toPoint());
    auto* editor = view.findChild<QPlainTextEdit*>(QStringLiteral("CaptionEditor"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("one"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("two"));
    // The expected height comes from a second caption with the same box and settings, fitted to
    // one line, so no font metric has to be written down here.
    const double oneLine = [&] {
        CaptionObject probe(CaptionObject::Kind::TextBlock, caption()->box(), caption()->settings());
        probe.setText(QStringLiteral("one"));
        probe.fitToText();
        return probe.box().height();
    }();
    // (5, 5) is outside the caption's box, and a click there ends the editing with the typed text
    // kept.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.toViewport(QPointF(5, 5)).toPoint());
    EXPECT_EQ(caption()->text(), QStringLiteral("one\ntwo"));
    EXPECT_EQ(caption()->box().height(), 2 * oneLine) << "a block's height fits its two lines";
}

TEST_F(CaptionPageFixture, ClearingTheViewWhileEditingClosesTheEditorSafely) {
    add();
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.toViewport(caption()->box().center()).toPoint());
    // A QPointer turns null when its object is deleted, so the test can watch the editor go; a
    // plain pointer would be left dangling.
    QPointer<QPlainTextEdit> editor = view.findChild<QPlainTextEdit*>(QStringLiteral("CaptionEditor"));
    ASSERT_FALSE(editor.isNull());
    EXPECT_TRUE(caption()->isEditing());
    QTest::keyClicks(editor, QStringLiteral("abc"));
    // Someone else (a mode switch) clears the objects: the editor ends while the caption lives.
    view.clearObjects();
    EXPECT_FALSE(editor->isVisible());
    // Moves the focus after the caption is gone but before the editor is deleted, so a late focus
    // change has to pass without harm.
    view.setFocus();
    // A deferred delete normally waits until control is back in the event loop. Sending it by hand
    // carries it out here, inside the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    add();
    // The new caption starts with the placeholder; nothing of the interrupted "abc" is carried
    // over.
    EXPECT_EQ(caption()->text(), QStringLiteral("DOUBLE CLICK TO EDIT"));
}

TEST_F(CaptionPageFixture, SettingsGoToTheLastSelectedOfSeveralObjects) {
    add();
    // A second caption beside the page's own, selected after it.
    view.addObject(std::make_unique<CaptionObject>(CaptionObject::Kind::SingleLine, QRectF(10, 10, 100, 20),
                                                   caption(0)->settings()));
    // Adds to the selection instead of replacing it. The check below needs both, with the new
    // caption last.
    view.setObjectSelected(1, true);
    ASSERT_EQ(view.selectedObjects(), (std::vector<int>{0, 1}));
    control<QComboBox>("FontPosa")->setCurrentIndex(0);
    EXPECT_EQ(caption(1)->settings().align, vx::decor::CaptionAlign::Left);
    // The first caption keeps the starting alignment, so a control writes to the last selected
    // object and not to the whole selection.
    EXPECT_EQ(caption(0)->settings().align, vx::decor::CaptionAlign::Centre);
}

TEST_F(CaptionPageFixture, TheViewShowsTheCaptionWhereTheBurnPutsIt) {
    view.setZoom(100);
    add();
    control<QSpinBox>("FontSize")->setValue(24);
    view.deselectObjects();  // no handles over the letters
    const QImage shown = view.viewport()->grab().toImage();
    const QRectF painted = caption()->paintedRect();
    // Both corners are mapped separately and the result is rounded outwards, so letter pixels on
    // the edge are not lost from the count.
    const QRect onScreen = QRectF(view.toViewport(painted.topLeft()), view.toViewport(painted.bottomRight())).toAlignedRect();
    // Orange text pixels (255, 115, 47) appear inside the caption's area of the viewport and
    // nowhere above it; the letters beyond the picture's edges are cut off as the burn cuts them.
    auto orange = [&](const QRect& r) {
        int n = 0;
        for (int y = std::max(0, r.top()); y <= std::min(shown.height() - 1, r.bottom()); ++y)
            for (int x = std::max(0, r.left()); x <= std::min(shown.width() - 1, r.right()); ++x) {
                const QColor c = shown.pixelColor(x, y);
                // A band around (255, 115, 47) that takes in slightly blended edge pixels. The
                // ground's red of 40 keeps it far outside.
                if (c.red() > 200 && c.green() > 80 && c.green() < 150 && c.blue() < 90) ++n;
            }
        return n;
    };
    EXPECT_GT(orange(onScreen), 30);
    // The height of top() - 1 covers the rows from 0 to top() - 2, which leaves one row free
    // between this area and the caption's.
    EXPECT_EQ(orange(QRect(0, 0, shown.width(), onScreen.top() - 1)), 0);
    apply();
    int burnt = 0;
    const vx::Image& img = doc.workingImage();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const vx::Bgr p = img.at(x, y);
            // The same limits as in `orange`, or the two counts could not be compared. For 100
            // pixels on screen the burn may differ by 100 / 20 + 3 = 8.
            if (p.r > 200 && p.g > 80 && p.g < 150 && p.b < 90) ++burnt;
        }
    // The same shapes at zoom 100: as many full-colour pixels, within a few for edge rounding.
    EXPECT_NEAR(burnt, orange(onScreen), orange(onScreen) / 20 + 3);
}

TEST_F(CaptionPageFixture, ApplyWithoutACaptionKeepsTheWayBackToThePhoto) {
    add();
    apply();
    const vx::Image captioned = doc.workingImage();
    // With no caption left in the view this must not take a new undo copy; if it did, the undo
    // below would return the captioned picture and not the photo.
    apply();  // pressed again: nothing to burn
    EXPECT_EQ(doc.workingImage().at(125, 90), captioned.at(125, 90));
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(changedPixels(QRect(0, 0, 250, 120)), 0) << "Undo still removes the caption";
}

TEST_F(CaptionPageFixture, TheOpenEditorFollowsANewSize) {
    add();
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.toViewport(caption()->box().center()).toPoint());
    auto* editor = view.findChild<QPlainTextEdit*>(QStringLiteral("CaptionEditor"));
    ASSERT_NE(editor, nullptr);
    const int before = editor->font().pixelSize();
    // Changed while the editor is open, so the size has to reach the caption and the visible
    // editor together.
    control<QSpinBox>("FontSize")->setValue(40);
    EXPECT_EQ(caption()->settings().fontSize, 40);
    EXPECT_GT(editor->font().pixelSize(), before);
    EXPECT_EQ(editor->font().pixelSize(), caption()->font().pixelSize());  // zoom 100
}

TEST_F(CaptionPageFixture, TheEditorGrowsWithTheTypedText) {
    // The block grows downwards over five lines and the single line grows sideways, so the two
    // cases test one direction each.
    struct Case {
        QMessageBox::StandardButton answer;
        const char* text;
    } cases[] = {{QMessageBox::Yes, "Привет, мир\nPříliš žluťoučký kůň\núpěl\nďábelské ódy\nkonec"},
                 {QMessageBox::No, "Příliš žluťoučký kůň úpěl ďábelské ódy, Привет, мир"}};
    for (const Case& c : cases) {
        answer = c.answer;
        add();
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.toViewport(caption()->box().center()).toPoint());
        auto* editor = view.findChild<QPlainTextEdit*>(QStringLiteral("CaptionEditor"));
        ASSERT_NE(editor, nullptr);
        const QStringList lines = QString::fromUtf8(c.text).split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            // Pressed between lines only, so never for the single line case, whose text has no
            // line break.
            if (i > 0) QTest::keyClick(editor, Qt::Key_Return);
            // Letters beyond ASCII come as key events carrying their text, as a keyboard layout sends them.
            for (const QChar ch : lines[i]) {
                // The key code says nothing about the letter; the editor has to take it from the
                // event's text.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
                QCoreApplication::sendEvent(editor, &press);
            }
        }
        // Lets posted layout and resize events run before the scroll bars are read.
        QCoreApplication::processEvents();
        // Every typed line and letter is in sight: nothing to scroll to.
        EXPECT_EQ(editor->verticalScrollBar()->maximum(), 0) << c.text;
        EXPECT_EQ(editor->horizontalScrollBar()->maximum(), 0) << c.text;
        EXPECT_EQ(editor->verticalScrollBar()->value(), 0);
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_EQ(caption()->text(), QString::fromUtf8(c.text));
        // Deletes the closed editor now. Otherwise the search by name below could find the old one
        // and not the reopened one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Opened again over the finished text, the editor shows all of it at once.
        page->editCaption(0);
        editor = view.findChild<QPlainTextEdit*>(QStringLiteral("CaptionEditor"));
        ASSERT_NE(editor, nullptr);
        // Ctrl+End puts the cursor behind the last letter. An editor too small for its text would
        // have to scroll for that, and its value would leave 0.
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(editor->verticalScrollBar()->maximum(), 0) << "reopened: " << c.text;
        EXPECT_EQ(editor->verticalScrollBar()->value(), 0) << "reopened: " << c.text;
        page->finishEditing();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CaptionPageFixture, TheEditorGroundContrastsWithTheLetters) {
    // Lightness alone does not decide here. By QColor's measure the orange is about 151 and the
    // yellow about 127, yet the darker-rated yellow needs the dark ground and the orange the light
    // one.
    const struct {
        vx::Bgr colour;
        bool darkGround;
    } cases[] = {{vx::rgb(255, 255, 0), true}, {vx::rgb(255, 255, 255), true}, {vx::rgb(255, 115, 47), false},
                 {vx::rgb(0, 0, 128), false}};
    for (const auto& c : cases) {
        add();
        vx::decor::CaptionSettings s = caption()->settings();
        s.colour = c.colour;
        // Sets the colour on the caption itself, past the colour box, and before the editor opens,
        // since the ground is read from the editor just opened.
        caption()->setSettings(s);
        page->editCaption(0);
        auto* editor = view.findChild<QPlainTextEdit*>(QStringLiteral("CaptionEditor"));
        ASSERT_NE(editor, nullptr);
        // Base is the palette entry a text edit uses behind its letters.
        const QColor ground = editor->palette().color(QPalette::Base);
        EXPECT_EQ(ground.lightness() < 128, c.darkGround) << c.colour.r << "," << c.colour.g << "," << c.colour.b;
        page->finishEditing();
        // The old editor has to be gone before the next round looks one up under the same name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CaptionPageFixture, ApplyShowsProgress) {
    struct Recorder : vx::effects::Progress {
        int calls = 0, finishedCount = 0;
        void rows(int, int) override { ++calls; }
        void finished() override { ++finishedCount; }
    } rec;
    page->setProgress(&rec);
    add();
    apply();
    // One caption without a shadow must still give at least two reports, such as one at the start
    // and one at the end, and then a single finish.
    EXPECT_GE(rec.calls, 2);
    EXPECT_EQ(rec.finishedCount, 1);
}
