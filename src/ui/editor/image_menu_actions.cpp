#include "image_menu_actions.h"

#include <QAction>

#include "core/editor/image_menu.h"
#include "auto_enhance_dialog.h"
#include "resize_dialog.h"

namespace vx::ui {

ImageMenuActions::ImageMenuActions(vx::document::Document& doc, ResizeDialog* resizeDialog,
                                   AutoEnhanceDialog* enhanceDialog, QObject* parent)
    : QObject(parent), doc_(doc), resizeDialog_(resizeDialog), enhanceDialog_(enhanceDialog) {
    setObjectName("ImageMenuActions");
}

void ImageMenuActions::setScopeProvider(std::function<const vx::imageops::Selection*()> scope) {
    scope_ = scope;
    if (enhanceDialog_) enhanceDialog_->setScopeProvider(std::move(scope));
}

int ImageMenuActions::connectMenuItems(QObject* window) {
    struct Item {
        const char* name;
        void (ImageMenuActions::*run)();
    };
    static const Item items[] = {
        {"MMirror", &ImageMenuActions::mirror},     {"MFlipV", &ImageMenuActions::flip},
        {"MResize", &ImageMenuActions::resize},     {"MAutoEnhance", &ImageMenuActions::autoEnhance},
        {"MGray", &ImageMenuActions::grayscale},    {"MSharpen", &ImageMenuActions::sharpen},
        {"MShadow", &ImageMenuActions::addShadow},
    };
    int found = 0;
    for (const Item& it : items) {
        if (auto* a = window->findChild<QAction*>(QString::fromLatin1(it.name))) {
            connect(a, &QAction::triggered, this, it.run);
            ++found;
        }
    }
    return found;
}

// The menu enables its items only for pictures wider than 2 pixels; the same test guards the
// commands when they are reached another way.
void ImageMenuActions::mirror() {
    if (vx::editor::imageMenuEnabled(doc_)) vx::editor::imageMirror(doc_);
}

void ImageMenuActions::flip() {
    if (vx::editor::imageMenuEnabled(doc_)) vx::editor::imageFlip(doc_);
}

void ImageMenuActions::resize() {
    if (!vx::editor::imageMenuEnabled(doc_) || !resizeDialog_) return;
    vx::editor::prepareResize(doc_);
    resizeDialog_->exec();
}

void ImageMenuActions::autoEnhance() {
    if (enhanceDialog_) enhanceDialog_->exec();
}

void ImageMenuActions::grayscale() {
    if (vx::editor::imageMenuEnabled(doc_)) vx::editor::imageGrayscale(doc_, scope());
}

void ImageMenuActions::sharpen() {
    if (vx::editor::imageMenuEnabled(doc_)) vx::editor::imageSharpen(doc_, scope());
}

void ImageMenuActions::addShadow() {
    if (vx::editor::imageMenuEnabled(doc_)) vx::editor::imageAddShadow(doc_);
}

}  // namespace vx::ui
