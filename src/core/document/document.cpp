#include "document.h"

#include <algorithm>

#include "picture_io.h"

namespace vx::document {

std::string swapCaption(const std::string& prefix, const std::string& caption) {
    // Skip five UTF-8 code points: a lead byte starts each, continuation bytes are 10xxxxxx.
    size_t i = 0;
    for (int skipped = 0; i < caption.size() && skipped < 5; ++skipped) {
        ++i;
        while (i < caption.size() && (static_cast<unsigned char>(caption[i]) & 0xC0) == 0x80) ++i;
    }
    return prefix + caption.substr(i);
}

Document::Document() {
    // The emptied view: a 1 x 1 picture. The copies start as that picture rather than 0 x 0, so a
    // revert or discard before the first commit never leaves the view without a picture.
    layers_.picture() = Image::filled(1, 1, layers_.background());
    base_ = undo_ = redo_ = layers_.picture();
}

void Document::addObserver(DocumentObserver* o) {
    if (o && std::find(observers_.begin(), observers_.end(), o) == observers_.end()) observers_.push_back(o);
}

void Document::removeObserver(DocumentObserver* o) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}

template <class Fn>
void Document::notifyObservers(Fn fn) {
    // A copy: an observer may remove itself while being told.
    const std::vector<DocumentObserver*> list = observers_;
    for (DocumentObserver* o : list) fn(*o);
}

void Document::setPicture(const Image& img) {
    Layer& l0 = layers_.layer(0);
    l0.image = img;
    l0.width = img.width();
    l0.height = img.height();
}

void Document::setWorkingImage(Image img) {
    layers_.layer(0).assign(std::move(img));
    notifyImageChanged();
}

void Document::setBackground(Bgr c) {
    layers_.setBackground(c);
    requestRepaint();
}

void Document::notifyImageChanged() {
    setModified(true);
    notifyObservers([](DocumentObserver& o) { o.imageChanged(); });
}

void Document::notifyLayersChanged() {
    notifyObservers([](DocumentObserver& o) { o.layersChanged(); });
}

void Document::requestRepaint() {
    notifyObservers([](DocumentObserver& o) { o.requestRepaint(); });
}

void Document::requestFit() {
    notifyObservers([](DocumentObserver& o) { o.requestFit(); });
}

void Document::refreshEditorPreviewIfEditing() {
    if (editorActive_) notifyObservers([](DocumentObserver& o) { o.editorPreviewRefresh(); });
}

void Document::setModified(bool m) {
    if (modified_ == m) return;
    modified_ = m;
    notifyObservers([m](DocumentObserver& o) { o.modifiedChanged(m); });
}

HistoryState Document::historyState() const {
    if (controls_.undoButton) return HistoryState::CanUndo;
    if (controls_.redoButton) return HistoryState::CanRedo;
    return HistoryState::Empty;
}

void Document::disableHistoryMenuItems() {
    if (!controls_.undoMenu && !controls_.redoMenu) return;
    controls_.undoMenu = controls_.redoMenu = false;
    notifyObservers([](DocumentObserver& o) { o.historyChanged(); });
}

void Document::clearHistory() {
    controls_.undoMenu = controls_.undoButton = controls_.redoMenu = controls_.redoButton = false;
    notifyObservers([](DocumentObserver& o) { o.historyChanged(); });
}

void Document::recordUndoStep() {
    undo_ = workingImage();
    controls_.redoMenu = controls_.redoButton = false;
    controls_.undoButton = true;
    notifyObservers([](DocumentObserver& o) { o.historyChanged(); });
}

void Document::beginUndoable(const std::string& caption) {
    controls_.undoMenu = true;
    controls_.undoCaption = caption;
    recordUndoStep();
}

void Document::beginUndoableFromBase(const std::string& caption) {
    controls_.undoMenu = true;
    controls_.undoCaption = caption;
    undo_ = base_;
    notifyObservers([](DocumentObserver& o) { o.historyChanged(); });
}

void Document::beginUndoableReplacingBase(const std::string& caption) {
    controls_.undoMenu = true;
    controls_.undoCaption = caption;
    copyPicture(base_, undo_);  // reuses the last step's buffer when the size is the same
    controls_.redoMenu = controls_.redoButton = false;
    controls_.undoButton = true;
    notifyObservers([](DocumentObserver& o) { o.historyChanged(); });
    requestRepaint();
}

void Document::commitToBase() { copyPicture(workingImage(), base_); }

void Document::clearCurrentLayer() {
    layers_.clearLayer(layers_.currentIndex());
}

void Document::removeUpperLayers() {
    const bool had = layers_.count() > 1;
    layers_.removeAbove0();
    layers_.layer(0).resetSettings();
    layers_.clearLayer(0);
    if (had) notifyLayersChanged();
}

void Document::dropUpperLayersAndClear() {
    clearCurrentLayer();
    removeUpperLayers();
}

void Document::dropUpperLayers() {
    // "Clear the current layer, remove the layers above 0" when the picture is overwritten right
    // after: the cleared pixels can never be seen, so a 24-megapixel undo skips two full fills.
    const bool had = layers_.count() > 1;
    layers_.removeAbove0();
    layers_.layer(0).resetSettings();
    if (had) notifyLayersChanged();
}

void Document::discardPreview() {
    dropUpperLayers();
    setPicture(base_);
    layers_.layer(0).selectable = false;
    notifyObservers([](DocumentObserver& o) { o.requestScrollOnlyMouse(); });
    requestRepaint();
    requestFit();
}

void Document::cancelPreview() {
    dropUpperLayers();
    notifyObservers([](DocumentObserver& o) { o.requestScrollOnlyMouse(); });
    setPicture(base_);
    requestRepaint();
}

void Document::revertToBase() {
    setPicture(base_);
    requestRepaint();
}

void Document::settleOnModeChange() {
    if (layers_.count() == 1) commitToBase();
    else discardPreview();
}

void Document::modeChangeStep() {
    if (layers_.count() > 1) {
        dropUpperLayers();
        setPicture(base_);
        notifyObservers([](DocumentObserver& o) { o.requestScrollOnlyMouse(); });
        requestRepaint();
    }
    commitToBase();
}

bool Document::undo() {
    if (!canUndo()) return false;
    redo_ = workingImage();
    dropUpperLayers();
    setPicture(undo_);
    base_ = undo_;
    notifyImageChanged();
    requestRepaint();
    controls_.undoMenu = controls_.undoButton = false;
    controls_.redoMenu = controls_.redoButton = true;
    controls_.redoCaption = swapCaption("Redo ", controls_.undoCaption);
    notifyObservers([](DocumentObserver& o) { o.historyChanged(); });
    refreshEditorPreviewIfEditing();
    return true;
}

bool Document::redo() {
    if (!canRedo()) return false;
    undo_ = workingImage();
    dropUpperLayers();
    setPicture(redo_);
    base_ = redo_;
    notifyImageChanged();
    requestRepaint();
    controls_.redoMenu = controls_.redoButton = false;
    controls_.undoMenu = controls_.undoButton = true;
    controls_.undoCaption = swapCaption("Undo ", controls_.redoCaption);
    notifyObservers([](DocumentObserver& o) { o.historyChanged(); });
    refreshEditorPreviewIfEditing();
    return true;
}

void Document::restoreSource() {
    // Read before touching anything: a file that has gone away must not cost the user the picture.
    Image loaded;
    PictureMeta meta;
    if (!sourcePath_.empty()) loaded = readImage(sourcePath_, &meta);
    restoreSourceWith(std::move(loaded), std::move(meta));
}

void Document::restoreSourceWith(Image loaded, PictureMeta meta) {
    const bool haveSource = !sourcePath_.empty();
    beginUndoable("Undo Restore Source");
    if (haveSource) dropUpperLayers();
    else dropUpperLayersAndClear();  // nothing is loaded: the cleared picture is what remains
    notifyObservers([](DocumentObserver& o) { o.requestScrollOnlyMouse(); });
    if (haveSource) {
        layers_.layer(0).assign(std::move(loaded));
        meta_ = std::move(meta);
        notifyImageChanged();
    }
    commitToBase();
    requestRepaint();
    refreshEditorPreviewIfEditing();
}

void Document::openPicture(const std::string& path) {
    PictureMeta meta;
    Image loaded = readImage(path, &meta);  // throws ImageIoError; nothing has changed yet
    adoptPicture(path, std::move(loaded), std::move(meta));
}

void Document::adoptPicture(const std::string& path, Image loaded, PictureMeta meta) {
    dropUpperLayers();
    layers_.layer(0).assign(std::move(loaded));
    notifyImageChanged();
    commitToBase();
    sourcePath_ = path;
    meta_ = std::move(meta);
    clearHistory();
    // With the history empty the undo and redo copies of the last photo are never read again (the
    // next step writes them first): drop them now rather than hold a large photo twice more.
    undo_ = Image();
    redo_ = Image();
    setTemplateFlag(false);
    setModified(false);
    requestRepaint();
    requestFit();
}

}  // namespace vx::document
