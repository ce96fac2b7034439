/*
 * Drives the main window as a user would, through menu actions, buttons and keys found by object
 * name, then checks the window, the document and the files in the home folder. The settings tests
 * rest on one cycle: a new window takes its state from Conf.ini and close() writes it back. A
 * Conf.ini written by a test must therefore be on disk before makeForm. Dialogs are answered in
 * advance, through openAnswer, the replaceable functions in prompts(), a timer or whenModal,
 * because an open modal dialog blocks its caller.
 */
#include <QAction>
#include <QActionGroup>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app_fixture.h"
#include "core/base/ini.h"
#include "ui/widgets/image_view.h"

using vx::ui::ImageView;

using SettingsTest = vx::test::AppFixture;
using ViewOptionsTest = vx::test::AppFixture;

namespace {
// Binary mode keeps the \r\n line ends as they are on disk. A file that can't be opened gives an
// empty string.
std::string readAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
}  // namespace

TEST_F(SettingsTest, WrittenAtCloseAndReadAtTheNextStart) {
    makeForm();
    openAnswer = picture("a.png", 30, 20);
    form->files().openWithDialog();
    form->findChild<QAction*>("MPanelLeft")->trigger();
    form->findChild<QPushButton*>("UpBT")->click();  // the view panel over the image
    form->findChild<QAction*>("MSkinOff")->trigger();
    form->resize(960, 730);
    form->move(40, 30);
    ASSERT_TRUE(form->close());
    form.reset();

    const vx::IniFile ini = vx::IniFile::load(home + "/Conf.ini");
    EXPECT_EQ(ini.readString("Base", "Window"), "Custom");
    EXPECT_EQ(ini.readInteger("Base", "Width", 0), 960);
    EXPECT_EQ(ini.readInteger("Base", "Height", 0), 730);
    EXPECT_EQ(ini.readString("Base", "Panel"), "Left");
    EXPECT_EQ(ini.readString("Base", "ViewPana"), "0");
    EXPECT_EQ(ini.readString("Base", "Skinable"), "No");
    EXPECT_EQ(ini.readString("Base", "SaveProp"), "Yes");
    EXPECT_EQ(ini.readString("Base", "Color"), "clGray");
    // The whole key list is compared in order, so adding, renaming or moving a key in [Base] fails
    // here. Left, Top, Skin and MyTab are covered just by this line, as their values aren't
    // checked in this test.
    EXPECT_EQ(ini.keys("Base"), (std::vector<std::string>{"Window", "Left", "Top", "Width", "Height", "Color", "Skin",
                                                          "ViewPana", "Panel", "SaveProp", "Skinable", "MyTab"}));
    EXPECT_EQ(readAll(home + "/Recent.lst"), openAnswer.toStdString() + "\r\n");

    makeForm();
    EXPECT_TRUE(form->panelLeft());
    EXPECT_TRUE(form->findChild<QAction*>("MPanelLeft")->isChecked());
    EXPECT_FALSE(form->viewPanelUnder());
    EXPECT_TRUE(form->findChild<QPushButton*>("UpBT")->isHidden());
    EXPECT_FALSE(form->findChild<QPushButton*>("DownBT")->isHidden());
    EXPECT_FALSE(form->skinsOn());
    EXPECT_TRUE(form->findChild<QAction*>("MSkinOff")->isChecked());
    // Restored on the screen: the offscreen platform's screen is smaller than the saved window.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Each side is limited on its own: a free area of 800 by 800 would turn the saved 960 by 730
    // into 800 by 730.
    EXPECT_EQ(form->size(), QSize(std::min(960, area.width()), std::min(730, area.height())));
    ASSERT_EQ(form->recentList().size(), 1);
    EXPECT_EQ(QString::fromStdString(form->recentList().at(0)), openAnswer);
}

// A missing Skinable key is a third state beside Yes and No: skins are on, yet neither menu item
// has the check mark. ViewPana=7 covers a number that is neither 0 nor 1.
TEST_F(SettingsTest, MissingSkinableLeavesSkinsOnWithNeitherItemChecked) {
    std::ofstream(home + "/Conf.ini") << "[Base]\r\nViewPana=7\r\n";
    makeForm();
    EXPECT_TRUE(form->skinsOn());
    EXPECT_FALSE(form->findChild<QAction*>("MSkinOn")->isChecked());
    EXPECT_FALSE(form->findChild<QAction*>("MSkinOff")->isChecked());
    EXPECT_FALSE(form->viewPanelUnder());  // only 1 means under the image
    // Skins on: "Efekty" and "Montáž" take the widths of "Dekorace" and "Editor      ".
    auto* g = form->findChild<QGroupBox*>("MainModa");
    EXPECT_EQ(g->findChild<QPushButton*>("ModaEffects")->width(), g->findChild<QPushButton*>("ModaDecor")->sizeHint().width());
    EXPECT_EQ(g->findChild<QPushButton*>("ModaMontage")->width(), g->findChild<QPushButton*>("ModaEditor")->sizeHint().width());
}

TEST_F(SettingsTest, SkinMenuShowsInstalledSkinsInColumnsOfSeven) {
    const std::string skins = home + "/Skins";
    std::filesystem::create_directories(skins);
    for (int i = 0; i < 15; ++i) {
        char name[16];
        // Two digits make the order by name the same as the order by number, so actions()[3] is
        // Skin03 and actions()[14] is Skin14.
        std::snprintf(name, sizeof name, "Skin%02d.qss", i);
        std::ofstream(skins + "/" + name) << "QWidget { color: #000001; }";
    }
    std::ofstream(home + "/Conf.ini") << "[Base]\r\nSkin=Skin03\r\n";
    makeForm();
    auto* group = form->findChild<QActionGroup*>("SkinItems");
    ASSERT_EQ(group->actions().size(), 15);
    int perColumn[3] = {0, 0, 0};
    for (QToolButton* b : form->findChildren<QToolButton*>()) {
        // property() returns an invalid QVariant for a tool button without a skinColumn, which
        // keeps the tool bar's buttons out of the count.
        const QVariant col = b->property("skinColumn");
        if (col.isValid()) ++perColumn[col.toInt()];
    }
    EXPECT_EQ(perColumn[0], 7);
    EXPECT_EQ(perColumn[1], 7);
    EXPECT_EQ(perColumn[2], 1);
    EXPECT_TRUE(group->actions()[3]->isChecked());
    EXPECT_EQ(qApp->styleSheet(), "QWidget { color: #000001; }");
    // The fifteen sheets have the same text, so the change of skin shows in skinName() and the
    // check marks, not in the style sheet.
    group->actions()[14]->trigger();
    EXPECT_EQ(form->skinName(), "Skin14");
    EXPECT_TRUE(group->actions()[14]->isChecked());
    EXPECT_FALSE(group->actions()[3]->isChecked());
    form->setSkinsOn(false);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

// Makes no window: it looks at the build's output, so the skins must have been copied before the
// test runs.
TEST_F(SettingsTest, ShippedSkinsAreSheetsBesideTheProgram) {
    // The build copies the program's skins into its folder.
    const std::string dir = std::string(VX_TEST_OUT_DIR) + "/../bin/Skins";
    for (const char* name : {"Aqua", "Autumn", "Blue Steel", "Carbon", "Desert", "Emerald", "Graphite", "Ice",
                             "Lavender", "Midnight", "Ocean", "Olive", "Rose", "Sand", "Sunset"})
        EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/" + name + ".qss")) << name;
}

// Pressing a mode button settles the picture by the number of layers. With one layer the working
// image becomes the base: (5, 5, 5) replaces the opened (10, 20, 30). With an extra layer the
// working image counts as a preview: the layer goes, and (77, 77, 77) falls back to the base (5,
// 5, 5).
TEST_F(ViewOptionsTest, ModeButtonsSettleTheDocument) {
    makeForm();
    openAnswer = picture("a.png", 30, 20, vx::rgb(10, 20, 30));
    form->files().openWithDialog();
    auto& d = form->document();
    // A change already in the working image is kept and becomes the base.
    d.workingImage().fill(vx::rgb(5, 5, 5));
    form->findChild<QToolButton*>("FBT")->click();
    EXPECT_EQ(form->findChild<QTabWidget*>("MegaTab")->currentIndex(), 2);
    EXPECT_EQ(d.baseCopy().at(0, 0), vx::rgb(5, 5, 5));
    // A preview held in extra layers is thrown away.
    d.layers().add(vx::document::Layer(vx::Image::filled(4, 4, vx::rgb(9, 9, 9))));
    d.workingImage().fill(vx::rgb(77, 77, 77));
    form->findChild<QToolButton*>("EBT")->click();
    EXPECT_EQ(d.layers().count(), 1);
    EXPECT_EQ(d.workingImage().at(0, 0), vx::rgb(5, 5, 5));
    EXPECT_EQ(form->findChild<QTabWidget*>("MegaTab")->currentIndex(), 1);
    EXPECT_EQ(form->findChild<QLabel*>("StatusPanel0")->text(), "Photo Editing");
    // The mode panel presses the tool-bar button.
    form->findChild<QPushButton*>("ModaDecor")->click();
    EXPECT_TRUE(form->findChild<QToolButton*>("DBT")->isChecked());
    EXPECT_FALSE(form->findChild<QToolButton*>("EBT")->isChecked());
    EXPECT_EQ(form->findChild<QTabWidget*>("MegaTab")->currentIndex(), 4);
    form->findChild<QToolButton*>("OpenBT")->click();
    EXPECT_EQ(form->findChild<QTabWidget*>("MegaTab")->currentIndex(), 0);
}

TEST_F(ViewOptionsTest, MenuCategoriesPutTheirButtonDown) {
    makeForm();
    openAnswer = picture("a.png", 30, 20);
    form->files().openWithDialog();
    form->findChild<QAction*>("MEffBasic")->trigger();
    EXPECT_TRUE(form->findChild<QToolButton*>("FBT")->isChecked());
    EXPECT_EQ(form->findChild<QTabWidget*>("MegaTab")->currentIndex(), 2);
    EXPECT_EQ(form->effectCategory(), 3);  // "Základní" is page 3, not "Osvětlení"
    form->findChild<QAction*>("MEffNature")->trigger();
    EXPECT_EQ(form->effectCategory(), 6);
    struct Case { const char* item; int page; const char* hint; };
    const Case cases[] = {{"MDecFrames", 1, "Please select a frame and press OK"},
                          {"MDecMasks", 2, "Please select a mask and press OK"},
                          {"MDecBorders", 3, "In order to apply press OK"},
                          {"MDecClip", 4, "Please select Clip and press Add"},
                          {"MDecText", 5, "In order to add the text press Add New Caption"}};
    // The cases run on one window in turn. The first arrives from the effects page, the others
    // from a decoration page, where DBT is already down and must stay down.
    for (const Case& c : cases) {
        form->findChild<QAction*>(c.item)->trigger();
        EXPECT_TRUE(form->findChild<QToolButton*>("DBT")->isChecked()) << c.item;
        EXPECT_EQ(form->findChild<QTabWidget*>("MegaTab")->currentIndex(), 4) << c.item;
        EXPECT_EQ(form->decorPage(), c.page) << c.item;
        EXPECT_EQ(form->findChild<QLabel*>("StatusPanel0")->text(), c.hint) << c.item;
    }
}

// Layer 0 is the picture, 1 the (9, 9, 9) layer and 2 the (8, 8, 8) one, with 1 current. After the
// deletion the (8, 8, 8) layer moves down to index 1, and the current index stays 1 and now points
// to it.
TEST_F(ViewOptionsTest, DeleteKeyRemovesTheCurrentLayerOnlyInModeTen) {
    makeForm();
    openAnswer = picture("a.png", 30, 20);
    form->files().openWithDialog();
    auto& d = form->document();
    d.layers().add(vx::document::Layer(vx::Image::filled(4, 4, vx::rgb(9, 9, 9))));
    d.layers().add(vx::document::Layer(vx::Image::filled(4, 4, vx::rgb(8, 8, 8))));
    d.layers().setCurrentIndex(1);
    auto* view = form->findChild<ImageView*>("Imaga");
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(d.layers().count(), 3);  // the editor: Delete keeps the layers
    form->setMode(vx::app::Mode::ClipArt);
    QTest::keyClick(view, Qt::Key_Delete);
    ASSERT_EQ(d.layers().count(), 2);
    EXPECT_EQ(d.layers().currentIndex(), 1);
    EXPECT_EQ(d.layers().layer(1).image.at(0, 0), vx::rgb(8, 8, 8));
}

// The colour prompt is replaced by functions that answer at once. A valid colour must reach both
// the view and the document; an invalid QColor means cancelled and leaves the view's colour as it
// was.
TEST_F(ViewOptionsTest, BackgroundColourAndPanelSides) {
    makeForm();
    vx::ui::prompts().colour = [](QWidget*, const QColor&) { return QColor(10, 200, 30); };
    form->findChild<QAction*>("MBackground")->trigger();
    EXPECT_EQ(form->findChild<ImageView*>("Imaga")->background(), QColor(10, 200, 30));
    EXPECT_EQ(form->document().background(), vx::rgb(10, 200, 30));
    vx::ui::prompts().colour = [](QWidget*, const QColor&) { return QColor(); };  // cancelled
    form->chooseBackground();
    EXPECT_EQ(form->findChild<ImageView*>("Imaga")->background(), QColor(10, 200, 30));

    auto* panel = form->findChild<QFrame*>("sPanel2");
    auto* area = form->findChild<QWidget*>("ImageArea");
    EXPECT_GT(panel->x(), area->x());
    form->findChild<QAction*>("MPanelLeft")->trigger();
    // The new layout is applied through posted events, so x() is read after they have run.
    QApplication::processEvents();
    EXPECT_LT(panel->x(), area->x());
}

// MFullScreen runs a modal window, so trigger() doesn't return until it is closed. The timer is
// therefore started first, and its function runs inside the modal event loop, where it checks the
// window and sends Escape.
TEST_F(ViewOptionsTest, FullScreenPreviewClosesWithEscapeAndKeepsThePicture) {
    makeForm();
    openAnswer = picture("a.png", 30, 20, vx::rgb(10, 20, 30));
    form->files().openWithDialog();
    bool shown = false;
    QTimer::singleShot(50, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), "FullScreenPreview");
        EXPECT_EQ(w->windowTitle(), "Náhled plné obrazovky");
        shown = true;
        QTest::keyClick(w, Qt::Key_Escape);
    });
    form->findChild<QAction*>("MFullScreen")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(form->document().workingImage().at(0, 0), vx::rgb(10, 20, 30));
    EXPECT_FALSE(form->document().modified());
}

// openExternal is replaced so that the targets land in a list and no program is started. The order
// of the triggers fixes the indexes: 0 is help, 1 the samples, 2 the web page.
TEST_F(ViewOptionsTest, HelpAndWebPagesGoToTheDesktop) {
    QStringList opened;
    makeForm();
    vx::ui::prompts().openExternal = [&](const QString& t) { opened << t; };
    form->findChild<QAction*>("MHelp")->trigger();
    form->findChild<QAction*>("MSamples")->trigger();
    form->findChild<QAction*>("MWeb")->trigger();
    ASSERT_EQ(opened.size(), 3);
    EXPECT_TRUE(opened[0].endsWith("/Help.chm"));  // no help page beside the program
    std::ofstream(home + "/Help.html") << "<html></html>";
    // Help.html was created after the window, so openHelp() must look for it on the call and not
    // keep the earlier answer.
    form->openHelp();
    EXPECT_EQ(opened.last(), QString::fromStdString(home + "/Help.html"));
    EXPECT_TRUE(opened[1].startsWith("https://"));
    EXPECT_NE(opened[1], opened[2]);
}

// A maximized window's own size is not the one to restore later, so saving must keep the normal
// bounds: Left 11 and Width 990 come back as they were read.
TEST_F(SettingsTest, MaximizedWindowKeepsTheOldBoundsInTheFile) {
    std::ofstream(home + "/Conf.ini") << "[Base]\r\nWindow=Max\r\nLeft=11\r\nTop=12\r\nWidth=990\r\nHeight=750\r\n";
    makeForm(false);
    // The start-up timer shows and maximizes the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isVisible() && form->isMaximized(); }));
    EXPECT_TRUE(form->isMaximized());
    ASSERT_TRUE(form->close());
    const vx::IniFile ini = vx::IniFile::load(home + "/Conf.ini");
    EXPECT_EQ(ini.readString("Base", "Window"), "Max");
    EXPECT_EQ(ini.readInteger("Base", "Left", 0), 11);
    EXPECT_EQ(ini.readInteger("Base", "Width", 0), 990);
}

TEST_F(SettingsTest, DesignSizeFitsTheWindowsMinimum) {
    makeForm();
    const QSize min = form->minimumSizeHint();
    EXPECT_LE(min.width(), vx::document::kDesignWidth);
    EXPECT_LE(min.height(), vx::document::kDesignHeight);
}

// rows() takes the work done and the total, which become the bar's value and maximum. finished()
// hides the bar, sets it back to 0 and gives the status text its place again.
TEST_F(ViewOptionsTest, LongWorkShowsProgressOnWait) {
    makeForm();
    auto* wait = form->findChild<QWidget*>("WAIT");
    EXPECT_TRUE(wait->isHidden());
    form->progress()->rows(30, 120);
    EXPECT_FALSE(wait->isHidden());
    EXPECT_TRUE(form->findChild<QLabel*>("StatusPanel0")->isHidden());  // the bar fills the status bar
    EXPECT_EQ(qobject_cast<QProgressBar*>(wait)->value(), 30);
    EXPECT_EQ(qobject_cast<QProgressBar*>(wait)->maximum(), 120);
    form->progress()->finished();
    EXPECT_TRUE(wait->isHidden());
    EXPECT_EQ(qobject_cast<QProgressBar*>(wait)->value(), 0);
    EXPECT_FALSE(form->findChild<QLabel*>("StatusPanel0")->isHidden());
}

TEST_F(ViewOptionsTest, ClosingAModalDialogKeepsThePanelPage) {
    makeForm();
    openAnswer = picture("a.png", 30, 20);
    form->files().openWithDialog();
    form->findChild<QToolButton*>("MBT")->click();
    // Set up before showAbout(), which blocks until the dialog is closed.
    whenModal<QDialog>([](QDialog* d) { d->reject(); });
    form->showAbout();
    EXPECT_EQ(form->findChild<QTabWidget*>("MegaTab")->currentIndex(), 3);
}

// Each bound is the largest 32-bit int, so a sum such as Left + Width would overflow if taken
// before the values are limited. The window must still open within the screen, and close() must
// save the limited bounds, not the huge ones.
TEST_F(SettingsTest, ExtremeBoundsInTheFileKeepTheWindowOnTheScreenAndAreSavedBack) {
    std::ofstream(home + "/Conf.ini") << "[Base]\r\nWindow=Custom\r\nLeft=2147483647\r\nTop=2147483647\r\n"
                                         "Width=2147483647\r\nHeight=2147483647\r\nMyTab=3\r\n";
    makeForm();
    // The frame's corner is placed and the inside sized (frame margins are not known before the
    // window is shown).
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(form->frameGeometry().topLeft()));
    EXPECT_LE(form->width(), area.width());
    EXPECT_LE(form->height(), area.height());
    ASSERT_TRUE(form->close());
    const vx::IniFile ini = vx::IniFile::load(home + "/Conf.ini");
    EXPECT_EQ(ini.readString("Base", "Window"), "Custom");
    EXPECT_EQ(ini.readString("Base", "Skinable"), "Yes");  // written at all
    EXPECT_LE(ini.readInteger("Base", "Width", 0), area.width());
    EXPECT_LE(ini.readInteger("Base", "Height", 0), area.height());
    // The defaults lie outside the accepted range, so a missing key fails as well: -1 is below an
    // area that starts at 0, and INT_MAX is beyond its right edge.
    EXPECT_GE(ini.readInteger("Base", "Left", -1), area.left());
    EXPECT_LE(ini.readInteger("Base", "Left", INT_MAX), area.right());
    EXPECT_LE(ini.readInteger("Base", "Top", INT_MAX), area.bottom());
}
