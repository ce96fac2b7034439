#pragma once
// A settings panel that lies over a category's thumbnail grid in the modes that have one (blur,
// noise, mosaic, cubism, pencil, wood burning, comics, glowing edges). It edits the gallery's
// settings in place; the values are read when a variant is applied.
#include <QWidget>
#include <functional>

#include "core/gallery/effect_settings.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QSlider;

namespace vx::ui {

class ColourBox;
class SettingsControls;
class ThumbGrid;

class EffectSettingsPanel : public QWidget {
    Q_OBJECT
public:
    /// The panel `kind` (object name vx::gallery::panelName(kind)), the size of a thumbnail grid,
    /// its controls showing `settings`, which must outlive the panel.
    EffectSettingsPanel(vx::gallery::Panel kind, vx::gallery::EffectSettings& settings, QWidget* parent = nullptr);

    vx::gallery::Panel kind() const { return kind_; }
    /// The pencil panel's "Nahrát texturu" asks `choose` for a texture file; an empty answer keeps
    /// the selection as it was.
    void setTextureChooser(std::function<QString()> choose);
    /// Shows the values of the settings again (after they were changed elsewhere).
    void showSettings();

signals:
    /// A control changed the settings.
    void settingsChanged();
    /// A double click on the wood grid: apply as "ANO" does.
    void applyRequested();

private:
    void buildBlur();
    void buildNoise();
    void buildMosaic();
    void buildCubism();
    void buildPencil();
    void buildWood();
    void buildComics();
    void buildGlow();
    void fillWoodGrid();
    void showPaperChoice();
    void chooseTexture();

    vx::gallery::Panel kind_;
    vx::gallery::EffectSettings& settings_;
    std::function<QString()> chooseTexture_;
    SettingsControls* controls_ = nullptr;

    // Only the controls of the panel `kind_` are made; the others stay null.
    QSlider* blurLevelSlider_ = nullptr;            // BlurVal
    QCheckBox* softLensCheck_ = nullptr;            // DeFoc
    QSlider* noiseLevelSlider_ = nullptr;           // NoiseLev
    QRadioButton* whiteNoiseRadio_ = nullptr;       // NoiseW
    QRadioButton* blackNoiseRadio_ = nullptr;       // NoiseB
    QRadioButton* colourNoiseRadio_ = nullptr;      // NoiseC
    QSlider* mosaicElementsSlider_ = nullptr;       // MosEl
    QSlider* mosaicContourSlider_ = nullptr;        // MosCont
    QRadioButton* squareCellsRadio_ = nullptr;      // MosQ
    QRadioButton* diamondCellsRadio_ = nullptr;     // MosR
    QRadioButton* hexagonCellsRadio_ = nullptr;     // MosSe
    QCheckBox* smoothContoursCheck_ = nullptr;      // MosAA
    QSlider* cubismDetailsSlider_ = nullptr;        // CubPos
    QComboBox* pencilStyleList_ = nullptr;          // Pencils
    QSlider* pencilThicknessSlider_ = nullptr;      // PenDBrid
    ColourBox* pencilColourBox_ = nullptr;          // PenCola
    QRadioButton* colourPaperRadio_ = nullptr;      // PenDColor
    ColourBox* paperColourBox_ = nullptr;           // ZalCola
    QRadioButton* texturePaperRadio_ = nullptr;     // PenDText
    QPushButton* loadTextureButton_ = nullptr;      // LoadPText
    QRadioButton* hatchingPaperRadio_ = nullptr;    // PenDSt
    QSlider* woodBrightnessSlider_ = nullptr;       // WoodBrid
    QCheckBox* realisticWoodCheck_ = nullptr;       // NaDav
    ThumbGrid* woodGrid_ = nullptr;                 // WoodBase
    QComboBox* comicsPresetList_ = nullptr;         // ComixPreset
    QSlider* comicsBrightnessSlider_ = nullptr;     // ComxBrid
    QSlider* comicsSaturationSlider_ = nullptr;     // ComxHue
    QCheckBox* comicsGreyCheck_ = nullptr;          // ComxMono
    QSlider* comicsEdgeSaturationSlider_ = nullptr; // ComxCont
    QCheckBox* comicsOutlineCheck_ = nullptr;       // ComxObvod
    QSlider* glowContrastSlider_ = nullptr;         // SGlowCont
    QCheckBox* softGlowCheck_ = nullptr;            // SGlowSoft
};

}  // namespace vx::ui
