/*
 * Builds the settings panel for one effect category and keeps its widgets tied to a shared
 * EffectSettings. The constructor runs one build function, chosen by the panel kind;
 * SettingsControls makes the value widgets by name and the build functions arrange them. An edit
 * comes back through the edited signal, which refreshes the paper controls and then emits
 * settingsChanged. The texture button reaches the same signal through chooseTexture(), and a
 * double click on a wood cell emits applyRequested. showSettings() goes the other way, from the
 * stored values to the widgets.
 */
#include "ui/gallery/effect_settings_panel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

#include "core/effects/data_library.h"
#include "ui/gallery/colour_box.h"
#include "ui/gallery/settings_controls.h"
#include "ui/widgets/object_name.h"
#include "ui/widgets/thumb_grid.h"
#include "ui/widgets/utf8.h"

namespace vx::ui {

namespace {

// The panel lies exactly over a category's thumbnail grid.
constexpr int kPanelWidth = 312, kPanelHeight = 322;

// Headings and notes; the control captions come from the engine's control table.
const char* const kBlurHeading = "Nastavení zastření";
const char* const kNoiseHeading = "Nastavení šumu";
const char* const kMosaicHeading = "Nastavení mozaiky";
const char* const kCellShapeLabel = "Tvar buněk:";
const char* const kMosaicExtrasHeading = "Dodatečné";
const char* const kMosaicHint =
    "Aby bylo možné odhadnout výsledek prosím o měřítko obrázku\n"
    "Skutečná velikost nebo použití plného náhledu obrazovky.";
const char* const kCubismHeading = "Nastavení kubismu";
const char* const kNoteHeading = "Poznámka:";
const char* const kCubismNote = "Pokaždé, když se obrázek generuje náhodně.";
const char* const kPencilHeading = "Kreslení";
const char* const kPaperHeading = "Plátno";
const char* const kPencilNote =
    "Aby bylo možné odhadnout výsledek prosím o stupnici\n"
    "Skutečná velikost obrázku (100%)";
const char* const kComicsPictureHeading = "Obrázek";
const char* const kComicsEdgesHeading = "Okraje";
const char* const kGlowHeading = "Nastavení kontury";

// The wood pictures' cells.
constexpr QSize kWoodCell(138, 90);
// Two columns take 2 x 138 + 5 = 281 of the panel's 312 pixels; a third would need 424.
constexpr int kWoodGapX = 5, kWoodGapY = 7;

// Rows of caption | control | value, filled top to bottom.
struct Form {
    // Owned by the widget it lays out, so a Form can be a local variable that ends with the build
    // function.
    QGridLayout* grid;
    // The next free row; the functions below fill it and then advance it by one.
    int row = 0;

    explicit Form(QWidget* owner) : grid(new QGridLayout(owner)) {
        grid->setContentsMargins(8, 6, 8, 6);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(4);
        // Spare width goes to the middle column, so captions and values keep their natural width.
        grid->setColumnStretch(1, 1);
    }
    // The slider is made by the caller, which also keeps it in a member. Pass the name it was made
    // with, as the caption is looked up by it, and the same SettingsControls, which supplies the
    // value readout.
    void slider(SettingsControls& controls, QSlider* s, const char* name, QWidget* owner) {
        grid->addWidget(new QLabel(SettingsControls::caption(name), owner), row, 0);
        grid->addWidget(s, row, 1);
        grid->addWidget(controls.readout(s, owner), row, 2);
        ++row;
    }
    /// A list or colour box beside its caption.
    void captioned(QWidget* w, const char* name, QWidget* owner) {
        grid->addWidget(new QLabel(SettingsControls::caption(name), owner), row, 0);
        grid->addWidget(w, row, 1, 1, 2);
        ++row;
    }
    // The widget spans the three columns. The old row number is used for the placement and then
    // advanced.
    void wide(QWidget* w) { grid->addWidget(w, row++, 0, 1, 3); }
    // The right widget covers the control and value columns, so it lines up with the lists and
    // colour boxes of captioned().
    void pair(QWidget* left, QWidget* right) {
        grid->addWidget(left, row, 0);
        grid->addWidget(right, row, 1, 1, 2);
        ++row;
    }
};

QGroupBox* section(const char* heading, QWidget* owner) { return new QGroupBox(u8(heading), owner); }

// Notes and hints a point smaller than the controls, so their two lines keep to the panel's width.
void smaller(QLabel* label) {
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() - 1);
    label->setFont(f);
}

// "Poznámka:" above the note's lines.
QLabel* note(const char* heading, const char* text, QWidget* owner) {
    auto* label = new QLabel(owner);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    // Escaping comes before the line breaks are put in; the other way round the break tags would
    // be escaped too and show as text. Both texts go to a single arg() call, so a percent sign
    // followed by a digit in the first is not taken for a placeholder.
    label->setText(QStringLiteral("<b>%1</b><br>%2")
                       .arg(u8(heading).toHtmlEscaped(), u8(text).toHtmlEscaped().replace('\n', "<br>")));
    smaller(label);
    return label;
}

QLabel* hint(const char* text, QWidget* owner) {
    // The text holds no markup, so the label treats it as plain text and breaks at the newline by
    // itself.
    auto* label = new QLabel(u8(text), owner);
    label->setWordWrap(true);
    smaller(label);
    return label;
}

// The little pictures of the three mosaic cell shapes above their buttons.
QLabel* shapePicture(int shape, QWidget* owner) {
    const QSize size(36, 26);
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // The square's edges run along the pixel grid and stay sharp without smoothing; the slanted
    // edges of the other two need it.
    p.setRenderHint(QPainter::Antialiasing, shape != 0);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(150, 180, 210));
    // The centre is (18, 13). The square spans 8 to 28 across and 3 to 23 down, and the diamond's
    // tips at 1 and 25 leave room for the pen.
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    if (shape == 0) {
        p.drawRect(QRectF(c.x() - 10, c.y() - 10, 20, 20));
    } else if (shape == 1) {
        p.drawPolygon(QPolygonF({QPointF(c.x(), c.y() - 12), QPointF(c.x() + 12, c.y()), QPointF(c.x(), c.y() + 12),
                                 QPointF(c.x() - 12, c.y())}));
    } else {
        QPolygonF hex;
        for (int k = 0; k < 6; ++k) {
            // Corners are 60 degrees apart, starting at the right: k = 0 gives (30, 13) and k = 1
            // about (24, 22.5). The hexagon therefore has a corner at each side and flat edges
            // above and below.
            const double a = std::numbers::pi / 3 * k;
            hex << QPointF(c.x() + 12 * std::cos(a), c.y() + 11 * std::sin(a));
        }
        p.drawPolygon(hex);
    }
    // Painting has to end before the pixmap is handed to the label.
    p.end();
    auto* label = new QLabel(owner);
    label->setPixmap(pm);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

EffectSettingsPanel::EffectSettingsPanel(vx::gallery::Panel kind, vx::gallery::EffectSettings& settings,
                                         QWidget* parent)
    : QWidget(parent), kind_(kind), settings_(settings), controls_(new SettingsControls(settings, this)) {
    // The object name depends on the kind, so each category's panel can be found or styled
    // separately.
    setObjectName(QString::fromLatin1(vx::gallery::panelName(kind)));
    setFixedSize(kPanelWidth, kPanelHeight);
    // The panel lies over the grid's old cells: it paints its whole area.
    setAutoFillBackground(true);
    using vx::gallery::Panel;
    // The chosen build function also fills the widget members of its own kind, so code outside the
    // build functions must check kind_ before it touches one of them.
    switch (kind) {
    case Panel::Blur: buildBlur(); break;
    case Panel::Noise: buildNoise(); break;
    case Panel::Mosaic: buildMosaic(); break;
    case Panel::Cubism: buildCubism(); break;
    case Panel::Pencil: buildPencil(); break;
    case Panel::Wood: buildWood(); break;
    case Panel::Comics: buildComics(); break;
    case Panel::Glow: buildGlow(); break;
    // This kind gets no layout and no controls, just the empty background.
    case Panel::None: break;
    }
    // The paper controls are brought up to date first, so a listener to settingsChanged finds the
    // panel already consistent.
    connect(controls_, &SettingsControls::edited, this, [this] {
        showPaperChoice();
        Q_EMIT settingsChanged();
    });
    // Comes after the build, so the controls exist, and the wood grid has its cells, when the
    // stored values are put in.
    showSettings();
}

void EffectSettingsPanel::setTextureChooser(std::function<QString()> choose) { chooseTexture_ = std::move(choose); }

// Call this when the settings have been changed from outside the panel, so that the widgets catch
// up.
void EffectSettingsPanel::showSettings() {
    controls_->showSettings();
    showPaperChoice();
}

void EffectSettingsPanel::showPaperChoice() {
    // The button and the colour box used below are made in buildPencil(); on another kind of panel
    // they do not exist.
    if (kind_ != vx::gallery::Panel::Pencil) return;
    // The engine decides from the settings which of the two companions is usable, so this must run
    // after each change of the paper choice.
    loadTextureButton_->setEnabled(vx::gallery::textureButtonEnabled(settings_));
    paperColourBox_->setEnabled(vx::gallery::paperColourEnabled(settings_));
    const QString texture = QString::fromStdString(settings_.pencil.texture);
    // The tooltip is the one place where the panel shows the chosen texture; with an empty name no
    // tooltip appears.
    loadTextureButton_->setToolTip(texture);
}

void EffectSettingsPanel::chooseTexture() {
    // Until a chooser has been set, pressing the button does nothing.
    if (!chooseTexture_) return;
    const QString file = chooseTexture_();
    if (file.isEmpty()) return;  // the chooser was cancelled: the selection stays
    // The name is stored before the refresh, because showPaperChoice() reads the tooltip and the
    // enabled states back from the settings.
    vx::gallery::setControlText(settings_, "LoadPText", file.toStdString());
    showPaperChoice();
    // The button is connected straight to this function and not through SettingsControls, so the
    // change is announced here.
    Q_EMIT settingsChanged();
}

void EffectSettingsPanel::buildBlur() {
    // Constructing the layout with the panel as parent installs it there. A widget takes one
    // layout, so a panel must run just one build function, and once.
    auto* page = new QVBoxLayout(this);
    auto* box = section(kBlurHeading, this);
    Form form(box);
    blurLevelSlider_ = controls_->slider("BlurVal", box);
    form.slider(*controls_, blurLevelSlider_, "BlurVal", box);
    softLensCheck_ = controls_->check("DeFoc", box);
    form.wide(softLensCheck_);
    page->addWidget(box);
    // The stretch takes the height left over in the fixed panel, so the box stays at the top in
    // its natural size.
    page->addStretch(1);
}

void EffectSettingsPanel::buildNoise() {
    auto* page = new QVBoxLayout(this);
    auto* box = section(kNoiseHeading, this);
    Form form(box);
    noiseLevelSlider_ = controls_->slider("NoiseLev", box);
    form.slider(*controls_, noiseLevelSlider_, "NoiseLev", box);
    // The group makes the three noise kinds exclusive: checking one clears the other two. It
    // belongs to the panel and lives as long as the buttons.
    auto* group = new QButtonGroup(this);
    whiteNoiseRadio_ = controls_->radio("NoiseW", group, box);
    blackNoiseRadio_ = controls_->radio("NoiseB", group, box);
    colourNoiseRadio_ = controls_->radio("NoiseC", group, box);
    // The list gives the order from top to bottom, one button to a row.
    for (QRadioButton* b : {whiteNoiseRadio_, blackNoiseRadio_, colourNoiseRadio_}) form.wide(b);
    page->addWidget(box);
    page->addStretch(1);
}

void EffectSettingsPanel::buildMosaic() {
    auto* page = new QVBoxLayout(this);
    auto* box = section(kMosaicHeading, this);
    Form form(box);
    mosaicElementsSlider_ = controls_->slider("MosEl", box);
    form.slider(*controls_, mosaicElementsSlider_, "MosEl", box);
    mosaicContourSlider_ = controls_->slider("MosCont", box);
    form.slider(*controls_, mosaicContourSlider_, "MosCont", box);
    form.wide(new QLabel(u8(kCellShapeLabel), box));

    // The shapes get a widget and grid of their own, so their three equal columns are independent
    // of the form's caption, control and value columns.
    auto* shapes = new QWidget(box);
    auto* shapeGrid = new QGridLayout(shapes);
    shapeGrid->setContentsMargins(0, 0, 0, 0);
    shapeGrid->setVerticalSpacing(0);
    auto* group = new QButtonGroup(this);
    squareCellsRadio_ = controls_->radio("MosQ", group, shapes);
    diamondCellsRadio_ = controls_->radio("MosR", group, shapes);
    hexagonCellsRadio_ = controls_->radio("MosSe", group, shapes);
    int column = 0;
    // The column number is also the shape number given to shapePicture(): 0 square, 1 diamond, 2
    // hexagon. Reordering this list without changing that function would put the wrong picture
    // above a button.
    for (QRadioButton* b : {squareCellsRadio_, diamondCellsRadio_, hexagonCellsRadio_}) {
        shapeGrid->addWidget(shapePicture(column, shapes), 0, column, Qt::AlignHCenter);
        shapeGrid->addWidget(b, 1, column, Qt::AlignHCenter);
        ++column;
    }
    form.wide(shapes);
    page->addWidget(box);

    auto* extras = section(kMosaicExtrasHeading, this);
    // A second Form starts again at row 0, since each one counts the rows of its own box.
    Form extrasForm(extras);
    smoothContoursCheck_ = controls_->check("MosAA", extras);
    extrasForm.wide(smoothContoursCheck_);
    page->addWidget(extras);
    page->addSpacing(6);
    page->addWidget(hint(kMosaicHint, this));
    page->addStretch(1);
}

void EffectSettingsPanel::buildCubism() {
    auto* page = new QVBoxLayout(this);
    auto* box = section(kCubismHeading, this);
    Form form(box);
    cubismDetailsSlider_ = controls_->slider("CubPos", box);
    cubismDetailsSlider_->setTickPosition(QSlider::TicksBelow);
    // One tick for every 5 steps of the slider's value.
    cubismDetailsSlider_->setTickInterval(5);
    form.slider(*controls_, cubismDetailsSlider_, "CubPos", box);
    page->addWidget(box);
    page->addSpacing(6);
    page->addWidget(note(kNoteHeading, kCubismNote, this));
    page->addStretch(1);
}

void EffectSettingsPanel::buildPencil() {
    auto* page = new QVBoxLayout(this);
    auto* box = section(kPencilHeading, this);
    Form form(box);
    pencilStyleList_ = controls_->list("Pencils", box);
    form.captioned(pencilStyleList_, "Pencils", box);
    pencilThicknessSlider_ = controls_->slider("PenDBrid", box);
    form.slider(*controls_, pencilThicknessSlider_, "PenDBrid", box);
    pencilColourBox_ = controls_->colour("PenCola", box);
    form.captioned(pencilColourBox_, "PenCola", box);
    page->addWidget(box);

    auto* paper = section(kPaperHeading, this);
    Form paperForm(paper);
    // One group spans the three paper choices, although they sit in different rows beside
    // different companions.
    auto* group = new QButtonGroup(this);
    colourPaperRadio_ = controls_->radio("PenDColor", group, paper);
    paperColourBox_ = controls_->colour("ZalCola", paper);
    // The companion stays visible when its paper is not chosen; showPaperChoice() only switches
    // whether it is enabled.
    paperForm.pair(colourPaperRadio_, paperColourBox_);
    texturePaperRadio_ = controls_->radio("PenDText", group, paper);
    // Made here directly, as it opens a chooser and holds no value itself. Just its caption comes
    // from the control table, under the same name that chooseTexture() stores the file with.
    loadTextureButton_ = named(new QPushButton(SettingsControls::caption("LoadPText"), paper), "LoadPText");
    paperForm.pair(texturePaperRadio_, loadTextureButton_);
    hatchingPaperRadio_ = controls_->radio("PenDSt", group, paper);
    // Hatching has no companion control, so its button takes the whole row.
    paperForm.wide(hatchingPaperRadio_);
    connect(loadTextureButton_, &QPushButton::clicked, this, &EffectSettingsPanel::chooseTexture);
    page->addWidget(paper);
    page->addSpacing(6);
    page->addWidget(note(kNoteHeading, kPencilNote, this));
    page->addStretch(1);
}

void EffectSettingsPanel::buildWood() {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);  // the grid takes the full width for two columns of cells
    auto* top = new QWidget(this);
    Form form(top);
    woodBrightnessSlider_ = controls_->slider("WoodBrid", top);
    form.slider(*controls_, woodBrightnessSlider_, "WoodBrid", top);
    realisticWoodCheck_ = controls_->check("NaDav", top);
    form.wide(realisticWoodCheck_);
    page->addWidget(top);

    woodGrid_ = controls_->cells("WoodBase", this);
    // The cell size and the gaps together decide how many columns fit, so change them with the
    // panel's width in mind.
    woodGrid_->setCellSize(kWoodCell);
    woodGrid_->setGaps(kWoodGapX, kWoodGapY);
    woodGrid_->setFrameShape(QFrame::NoFrame);  // flat
    woodGrid_->setCellBorders(false);
    woodGrid_->setBackground(Qt::white);
    // The stretch factor gives the grid all the height the two controls above leave, so this panel
    // ends without a spacer.
    page->addWidget(woodGrid_, 1);
    fillWoodGrid();
    // The cell number is dropped: the signal only asks for the effect to be applied, and the
    // receiver takes the values from the settings.
    connect(woodGrid_, &ThumbGrid::cellDoubleClicked, this, [this](int) { Q_EMIT applyRequested(); });
}

void EffectSettingsPanel::fillWoodGrid() {
    // Cell n stands for Data/Full/Wood/n.jpg, so the small pictures go in by their numbers (the
    // library's listing: 2.jpg before 10.jpg), not in a plain name order.
    for (const vx::effects::WoodPicture& p : vx::effects::DataLibrary::woodPictures(true))
        woodGrid_->appendPath(QString::fromStdString(p.path));
}

void EffectSettingsPanel::buildComics() {
    auto* page = new QVBoxLayout(this);
    auto* top = new QWidget(this);
    Form form(top);
    // The preset row has no frame around it, so its own margins are removed and those of the page
    // are enough.
    form.grid->setContentsMargins(0, 0, 0, 0);
    comicsPresetList_ = controls_->list("ComixPreset", top);
    form.captioned(comicsPresetList_, "ComixPreset", top);
    page->addWidget(top);

    // Picture and edges get separate boxes with a Form each, which keeps the two saturation
    // sliders apart under their headings.
    auto* picture = section(kComicsPictureHeading, this);
    Form pictureForm(picture);
    comicsBrightnessSlider_ = controls_->slider("ComxBrid", picture);
    pictureForm.slider(*controls_, comicsBrightnessSlider_, "ComxBrid", picture);
    comicsSaturationSlider_ = controls_->slider("ComxHue", picture);
    pictureForm.slider(*controls_, comicsSaturationSlider_, "ComxHue", picture);
    comicsGreyCheck_ = controls_->check("ComxMono", picture);
    pictureForm.wide(comicsGreyCheck_);
    page->addWidget(picture);

    auto* edges = section(kComicsEdgesHeading, this);
    Form edgesForm(edges);
    comicsEdgeSaturationSlider_ = controls_->slider("ComxCont", edges);
    edgesForm.slider(*controls_, comicsEdgeSaturationSlider_, "ComxCont", edges);
    comicsOutlineCheck_ = controls_->check("ComxObvod", edges);
    edgesForm.wide(comicsOutlineCheck_);
    page->addWidget(edges);
    page->addStretch(1);
}

void EffectSettingsPanel::buildGlow() {
    auto* page = new QVBoxLayout(this);
    auto* box = section(kGlowHeading, this);
    Form form(box);
    glowContrastSlider_ = controls_->slider("SGlowCont", box);
    form.slider(*controls_, glowContrastSlider_, "SGlowCont", box);
    softGlowCheck_ = controls_->check("SGlowSoft", box);
    // The check has no value column, so it spans the row below the contrast slider.
    form.wide(softGlowCheck_);
    page->addWidget(box);
    page->addStretch(1);
}

}  // namespace vx::ui
