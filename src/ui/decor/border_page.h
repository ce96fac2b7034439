#pragma once
// The decoration page "Ohraničení": the four border widths, the fill (a colour or a texture from
// the texture picker), the photo's effect and outline, and "Ano" / "Zrušit". The arithmetic is
// vx::decor's; this page turns its controls into one applyBorder call.
#include <QWidget>

#include "core/decor/border.h"
#include "core/document/document.h"
#include "core/effects/progress.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QSlider;

namespace vx::ui {

class ColourBox;
class ImageView;
class TexturePickerDialog;

class BorderPage : public QWidget {
    Q_OBJECT
public:
    /// `view` is the main view (may be null), `doc` its document.
    BorderPage(ImageView* view, vx::document::Document& doc, QWidget* parent = nullptr);

    /// Where applies report their progress (the status bar's bar); may be null.
    void setProgress(vx::effects::Progress* progress);
    /// The texture picker shared with the pencil drawing (not owned). Without one the page makes
    /// its own on the first "Nahrát...".
    void setTexturePicker(TexturePickerDialog* picker);
    /// Whether the main window shows the decoration mode: the picker's "ANO" then applies the
    /// border at once. On until the main window says otherwise (the page is only reachable there).
    void setDecorationModeActive(bool active);

    /// The controls as settings (the texture is the picker's selection).
    vx::decor::BorderSettings settings() const;

    /// "Ano": apply the border. With the texture fill and no texture selected the picture stays
    /// as it is and the user is told.
    void applyBorder();
    /// "Nahrát...": the texture picker, modally; its "ANO" applies in the decoration mode.
    void chooseTexture();
    /// "Zrušit": back to the base copy.
    void cancel();

signals:
    /// A text for the first panel of the status bar.
    void message(const QString& text);

private:
    QSlider* makeWidthSlider(const char* name);
    void syncTextureButton();
    TexturePickerDialog* picker();

    QSlider* topSlider_ = nullptr;            // BRTop, "Nahoru"
    QSlider* bottomSlider_ = nullptr;         // BRBot, "Dolů"
    QSlider* rightSlider_ = nullptr;          // BRR, "Vpravo"
    QSlider* leftSlider_ = nullptr;           // BRL, "Vlevo"
    QRadioButton* solidRadio_ = nullptr;      // BRSolid, "Pevná barva"
    ColourBox* colourBox_ = nullptr;          // BRSO
    QRadioButton* textureRadio_ = nullptr;    // BRTexture, "Textura"
    QPushButton* loadTextureButton_ = nullptr;  // LoadTe, "Nahrát..."
    QComboBox* effectList_ = nullptr;         // BorderProc
    QCheckBox* outlineCheck_ = nullptr;       // BordCont, "Přidejte bílý obrys"
    QPushButton* applyButton_ = nullptr;      // sButton20, "Ano"
    QPushButton* cancelButton_ = nullptr;     // sButton21, "Zrušit"

    ImageView* view_;
    vx::document::Document& doc_;
    vx::effects::Progress* progress_ = nullptr;
    TexturePickerDialog* picker_ = nullptr;
    bool decorationModeActive_ = true;
};

}  // namespace vx::ui
