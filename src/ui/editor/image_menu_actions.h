#pragma once
// The commands of the menu "Obrázek" for the main window to connect its items to. Each one-click
// command is one headless call on the document; resize and automatic enhancement open their
// dialogs modally.
#include <QObject>
#include <functional>

#include "core/document/document.h"
#include "core/imageops/selection.h"

namespace vx::ui {

class AutoEnhanceDialog;
class ResizeDialog;

class ImageMenuActions : public QObject {
    Q_OBJECT
public:
    /// The dialogs are the main window's (created once at start-up); not owned.
    ImageMenuActions(vx::document::Document& doc, ResizeDialog* resizeDialog, AutoEnhanceDialog* enhanceDialog,
                     QObject* parent = nullptr);

    /// Where the colour commands are confined to (the editor's crop rectangle while it is open).
    /// Also handed to the enhancement dialog.
    void setScopeProvider(std::function<const vx::imageops::Selection*()> scope);

    /// Connects the items found by their object names under `window` (MMirror, MFlipV, MResize,
    /// MAutoEnhance, MGray, MSharpen, MShadow); returns how many were found.
    int connectMenuItems(QObject* window);

    void mirror();       ///< "Zrcadlově"
    void flip();         ///< "Svisle"
    void resize();       ///< "Změna velikosti": a decoration in progress is flattened first
    void autoEnhance();  ///< "Autom. zlepšení obrázku"
    void grayscale();    ///< "Šedá škála"
    void sharpen();      ///< "Zaostření"
    void addShadow();    ///< "Přidat stín"

private:
    const vx::imageops::Selection* scope() const { return scope_ ? scope_() : nullptr; }

    vx::document::Document& doc_;
    ResizeDialog* resizeDialog_;
    AutoEnhanceDialog* enhanceDialog_;
    std::function<const vx::imageops::Selection*()> scope_;
};

}  // namespace vx::ui
