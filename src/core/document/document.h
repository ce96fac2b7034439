#pragma once
// The document: the working image (layer 0 of the main view's layer stack), its base, undo and redo
// copies, the one-step history with its captions and enabled states, and the program-wide flags.
// Headless: it tells the UI what changed through DocumentObserver and never draws anything.
#include <string>
#include <vector>

#include "core/base/image.h"
#include "layer_stack.h"
#include "picture_io.h"

namespace vx::document {

/// What the UI is told. All callbacks run synchronously on the calling (GUI) thread, after the
/// document has reached its new state. Default implementations do nothing.
class DocumentObserver {
public:
    virtual ~DocumentObserver() = default;
    /// The working image was loaded or processed (the view's image-change event). The document has
    /// already set the modified flag; the UI updates the size text.
    virtual void imageChanged() {}
    /// Enabled states or captions of Undo / Redo changed: read them from the document.
    virtual void historyChanged() {}
    /// The modified flag changed to `modified`.
    virtual void modifiedChanged(bool /*modified*/) {}
    /// Layers were added, removed or their settings changed by the document.
    virtual void layersChanged() {}
    /// Repaint the main view.
    virtual void requestRepaint() {}
    /// Apply the fit rule (fit_rule.h) to the main view.
    virtual void requestFit() {}
    /// Set the main view to scroll-only mouse handling.
    virtual void requestScrollOnlyMouse() {}
    /// Refresh the editor preview from the working image. Sent only while the editor is active.
    virtual void editorPreviewRefresh() {}
};

enum class HistoryState {
    Empty,    ///< Undo off, Redo off
    CanUndo,  ///< Undo on, Redo off
    CanRedo,  ///< Undo off, Redo on
};

/// Enabled states of the four history controls and the menu captions.
struct HistoryControls {
    bool undoMenu = false, undoButton = false;  ///< "Vrátit" menu item, "Vrátit" view-panel button
    bool redoMenu = false, redoButton = false;  ///< "Obnovit" menu item, "Obnovit" view-panel button
    std::string undoCaption = "Vrátit";         ///< menu item caption: the step Undo would take back
    std::string redoCaption = "Obnovit";        ///< menu item caption: the step Redo would bring back
    friend bool operator==(const HistoryControls&, const HistoryControls&) = default;
};

/// "Redo " / "Undo " + caption without its first five characters, counted in Unicode code points
/// (so a Cyrillic caption loses five letters, not five bytes). Shorter captions give the prefix alone.
std::string swapCaption(const std::string& prefix, const std::string& caption);

class Document {
public:
    /// The state at the creation of the main window: a 1 x 1 picture of the background colour
    /// (the copies hold the same), history empty, flags clear, the editor not active, no source file.
    Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // ---- observers -------------------------------------------------------------------------
    /// Not owned; remove before destroying it.
    void addObserver(DocumentObserver* o);
    void removeObserver(DocumentObserver* o);

    // ---- pictures --------------------------------------------------------------------------
    LayerStack& layers() { return layers_; }
    const LayerStack& layers() const { return layers_; }
    /// Layer 0's picture. Change it, then call notifyImageChanged().
    Image& workingImage() { return layers_.picture(); }
    const Image& workingImage() const { return layers_.picture(); }
    /// Working image := img (layer 0's display size follows), then the image-change event.
    void setWorkingImage(Image img);
    const Image& baseCopy() const { return base_; }
    const Image& undoCopy() const { return undo_; }
    const Image& redoCopy() const { return redo_; }
    Bgr background() const { return layers_.background(); }
    /// The view's background colour (menu "Pozadí"); used when layers are cleared.
    void setBackground(Bgr c);
    /// A preview is pending exactly when the view holds more than layer 0.
    bool previewPending() const { return layers_.count() > 1; }

    // ---- notifications the commands send ----------------------------------------------------
    /// The image-change event: sets the modified flag, tells observers imageChanged.
    void notifyImageChanged();
    /// After a command changed layers directly through layers().
    void notifyLayersChanged();
    void requestRepaint();
    void requestFit();
    /// Tells observers editorPreviewRefresh while the photo editor is the active mode (the
    /// image-menu and resize commands end with this).
    void refreshEditorPreviewIfEditing();

    // ---- flags -----------------------------------------------------------------------------
    bool modified() const { return modified_; }
    /// Save clears it; observers hear modifiedChanged only on a real change.
    void setModified(bool m);
    bool templateFlag() const { return template_; }
    void setTemplateFlag(bool t) { template_ = t; }
    /// Whether the photo editor is the active mode. The main window keeps it current; the
    /// document reads it to decide on editorPreviewRefresh.
    bool editorActive() const { return editorActive_; }
    void setEditorActive(bool on) { editorActive_ = on; }
    /// The picture opened last (the open dialog's file name); empty before the first open.
    const std::string& sourcePath() const { return sourcePath_; }
    /// What the picture file opened last carried beside its pixels (EXIF), for Save to keep.
    const PictureMeta& pictureMeta() const { return meta_; }

    // ---- history controls ------------------------------------------------------------------
    const HistoryControls& history() const { return controls_; }
    /// Empty / can undo / can redo, judged by the view-panel buttons (the menu items may be
    /// switched off by a template preview while the buttons stay).
    HistoryState historyState() const;
    bool canUndo() const { return controls_.undoMenu || controls_.undoButton; }
    bool canRedo() const { return controls_.redoMenu || controls_.redoButton; }
    /// Template previews: disable the Undo and Redo menu items only; the buttons stay as they are.
    void disableHistoryMenuItems();
    /// History state empty: all four controls off (captions kept).
    void clearHistory();

    // ---- operations on the working image -----------------------------------------------------
    /// Undo copy := working image; Redo menu item and button off; Undo button on.
    void recordUndoStep();
    /// Undo menu item on with `caption`; then record the undo step.
    void beginUndoable(const std::string& caption);
    /// Undo menu item on with `caption` and undo copy := base copy, so Undo leads back to the last
    /// committed picture rather than to what is shown (a decoration about to be merged). The other
    /// history controls stay as they are.
    void beginUndoableFromBase(const std::string& caption);
    /// What revertToBase() then beginUndoable(caption) record, for a step that replaces the whole
    /// working picture next: the undo copy is taken from the base copy, and the working picture is
    /// not first overwritten with it (one whole-picture copy less).
    void beginUndoableReplacingBase(const std::string& caption);
    /// Base copy := working image.
    void commitToBase();
    /// Fill the current layer with the background colour and drop its alpha.
    void clearCurrentLayer();
    /// Delete layers 1..n (not flattened), layer 0 current with default settings, and clear it.
    void removeUpperLayers();
    /// Clear the current layer; remove upper layers; working image := base copy; layer 0 not
    /// selectable; scroll-only mouse; repaint; fit.
    void discardPreview();
    /// Clear the current layer; remove upper layers; scroll-only mouse; working image := base copy; repaint.
    void cancelPreview();
    /// Working image := base copy; repaint. Layers are not touched.
    void revertToBase();
    /// Only layer 0: commit to the base copy; otherwise discard the preview.
    void settleOnModeChange();
    /// The document's part of the mode-change step: with a pending preview, clear the current
    /// layer, remove upper layers, working image := base copy, scroll-only mouse, repaint; then
    /// commit to the base copy. (Decoration page, card panel and focus are the UI's part.)
    void modeChangeStep();

    // ---- commands ----------------------------------------------------------------------------
    /// Undo: redo copy := working image; clear + remove upper layers; working image and base :=
    /// undo copy; repaint; Undo off, Redo on; Redo caption from the Undo caption; editor preview
    /// refresh while the editor is active. Does nothing and returns false when neither Undo control is enabled.
    /// The picture changes, so the modified flag is set.
    bool undo();
    /// The mirror of undo(): undo copy := working image; ...; working image and base := redo copy.
    bool redo();
    /// "Undo Restore Source"; clear + remove upper layers, scroll-only mouse; reload sourcePath()
    /// (nothing with no source); commit; editor preview refresh while the editor is active. No fit; the modified
    /// flag is set (the load is an image change). The file is read first: when it cannot be read
    /// any more, ImageIoError is thrown and the document is left exactly as it was (no undo step,
    /// no picture lost to a background fill).
    void restoreSource();
    /// The same steps with sourcePath()'s picture read beforehand (on a worker thread); without a
    /// source path the picture is ignored and the current layer is cleared as restoreSource() does.
    void restoreSourceWith(Image loaded, PictureMeta meta);
    /// The document's steps of opening a picture, by either way of opening: read `path` first;
    /// on success clear + remove upper layers, working image := the picture, commit to base,
    /// history empty, template and modified flags clear, source path := path, repaint, fit.
    /// A read error throws ImageIoError and leaves the document (pictures, history, flags, source
    /// path) exactly as it was. The recent-file list, status text and mode switch are the caller's.
    void openPicture(const std::string& path);
    /// The same steps with the picture of `path` read beforehand (on a worker thread); the document
    /// changes in one go here. The undo and redo copies of the previous picture are freed.
    void adoptPicture(const std::string& path, Image loaded, PictureMeta meta);

private:
    void setPicture(const Image& img);  // working image := img (a copy), layer 0 display size follows
    void dropUpperLayersAndClear();     // clear the current layer, then removeUpperLayers()
    void dropUpperLayers();             // the same when layer 0 is overwritten right afterwards
    template <class Fn> void notifyObservers(Fn fn);

    LayerStack layers_;
    Image base_, undo_, redo_;
    bool modified_ = false, template_ = false;
    bool editorActive_ = false;
    std::string sourcePath_;
    PictureMeta meta_;
    HistoryControls controls_;
    std::vector<DocumentObserver*> observers_;
};

}  // namespace vx::document
