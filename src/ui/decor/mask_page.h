#pragma once
// The decoration page "Masky": the mask gallery, the mask effect and "ANO" / "Zrušit". The
// arithmetic is vx::decor's; this page turns its controls into one applyMask call.
#include <QWidget>

#include "core/decor/mask_apply.h"
#include "core/document/document.h"
#include "core/effects/progress.h"

class QComboBox;
class QPushButton;

namespace vx::ui {

class ImageView;
class ThumbGrid;

class MaskPage : public QWidget {
    Q_OBJECT
public:
    /// `view` is the main view (may be null), `doc` its document. Fills the gallery from the
    /// program folder's Masks.
    MaskPage(ImageView* view, vx::document::Document& doc, QWidget* parent = nullptr);

    /// Where applies report their progress (the status bar's bar); may be null.
    void setProgress(vx::effects::Progress* progress);
    /// The controls as settings (the selected mask's file, the effect).
    vx::decor::MaskSettings settings() const;

    /// "ANO" or a double click on the gallery: apply the selected mask. With no cell selected the
    /// first one is selected and the picture is left as it is.
    void applySelectedMask();
    /// "Zrušit": back to the base copy.
    void cancel();

signals:
    /// A text for the first panel of the status bar.
    void message(const QString& text);

private:
    void fillGallery();

    ThumbGrid* maskGrid_ = nullptr;         // MVM
    QComboBox* effectList_ = nullptr;       // MaskProc
    QPushButton* applyButton_ = nullptr;    // sButton15, "ANO"
    QPushButton* cancelButton_ = nullptr;   // sButton18, "Zrušit"

    ImageView* view_;
    vx::document::Document& doc_;
    vx::effects::Progress* progress_ = nullptr;
};

}  // namespace vx::ui
