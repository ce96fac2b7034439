/*
 * Runs the picture commands behind the main window's menu items against one document. A one-click
 * command checks that the menu is enabled, has a worker compute new pixels from a copy of the
 * image, and passes the finished image to the matching commit function. That call sits in the
 * commit's argument list, so the document is not changed until the pixels are complete. Resizing
 * and automatic enhancement hand over to modal dialogs instead. The scope provider is shared with
 * the enhancement dialog and is asked again for each grayscale or sharpen command.
 */
#include "image_menu_actions.h"

#include <QAction>
#include <optional>

#include "core/editor/image_menu.h"
#include "auto_enhance_dialog.h"
#include "resize_dialog.h"
#include "ui/widgets/background_work.h"

namespace vx::ui {

ImageMenuActions::ImageMenuActions(vx::document::Document& doc, ResizeDialog* resizeDialog,
                                   AutoEnhanceDialog* enhanceDialog, QObject* parent)
    : QObject(parent), doc_(doc), resizeDialog_(resizeDialog), enhanceDialog_(enhanceDialog) {
    setObjectName("ImageMenuActions");
}

void ImageMenuActions::setScopeProvider(std::function<const vx::imageops::Selection*()> scope) {
    // The member takes its copy first because the next line moves the parameter away. Swapping the
    // two would leave scope_ without a provider, and scope() would then return null.
    scope_ = scope;
    if (enhanceDialog_) enhanceDialog_->setScopeProvider(std::move(scope));
}

// Call it once per window: a second call would add a second connection to each action, and one
// click would then run the command twice.
int ImageMenuActions::connectMenuItems(QObject* window) {
    struct Item {
        const char* name;
        void (ImageMenuActions::*run)();
    };
    // Object name and command are paired here, so a new menu item needs one more row and no other
    // wiring.
    static const Item items[] = {
        {"MMirror", &ImageMenuActions::mirror},     {"MFlipV", &ImageMenuActions::flip},
        {"MResize", &ImageMenuActions::resize},     {"MAutoEnhance", &ImageMenuActions::autoEnhance},
        {"MGray", &ImageMenuActions::grayscale},    {"MSharpen", &ImageMenuActions::sharpen},
        {"MShadow", &ImageMenuActions::addShadow},
    };
    int found = 0;
    for (const Item& it : items) {
        // An item missing from the window is skipped, so the result drops below 7 while the rest
        // still work.
        if (auto* a = window->findChild<QAction*>(QString::fromLatin1(it.name))) {
            connect(a, &QAction::triggered, this, it.run);
            ++found;
        }
    }
    return found;
}

namespace {

// The command's pixels from a copy of the working image, computed on a worker; the confining
// selection is copied too, as the page may change its own while the worker runs.
template <class Compute>
vx::Image computeOffThread(const vx::Image& working, const vx::imageops::Selection* scope, Compute compute) {
    // An empty optional stands for no confinement and reaches the compute function as a null
    // pointer.
    std::optional<vx::imageops::Selection> scopeCopy;
    if (scope) scopeCopy = *scope;
    // The lambda is mutable so that its own copy of the image can be moved into the compute
    // function. The selection pointer passed along refers to the copy inside the lambda and must
    // not be kept after the call.
    return backgroundWork().run([img = working, scopeCopy, compute](vx::effects::Progress*) mutable {
        return compute(std::move(img), scopeCopy ? &*scopeCopy : nullptr);
    });
}

}  // namespace

// The menu enables its items only for pictures wider than 2 pixels; the same test guards the
// commands when they are reached another way. Each computes its pixels off the GUI thread and
// then changes the document in one step.
void ImageMenuActions::mirror() {
    if (!vx::editor::imageMenuEnabled(doc_)) return;
    vx::editor::commitMirror(doc_, computeOffThread(doc_.workingImage(), nullptr, [](vx::Image img, auto*) {
                                return vx::editor::mirroredPicture(std::move(img));
                            }));
}

void ImageMenuActions::flip() {
    if (!vx::editor::imageMenuEnabled(doc_)) return;
    vx::editor::commitFlip(doc_, computeOffThread(doc_.workingImage(), nullptr, [](vx::Image img, auto*) {
                              return vx::editor::flippedPicture(std::move(img));
                          }));
}

void ImageMenuActions::resize() {
    if (!vx::editor::imageMenuEnabled(doc_) || !resizeDialog_) return;
    // This comes before exec() because the dialog reads the picture's size from the document while
    // it is being shown.
    vx::editor::prepareResize(doc_);
    resizeDialog_->exec();
}

void ImageMenuActions::autoEnhance() {
    if (enhanceDialog_) enhanceDialog_->exec();
}

void ImageMenuActions::grayscale() {
    if (!vx::editor::imageMenuEnabled(doc_)) return;
    // scope() is evaluated here on the GUI thread, before the worker starts.
    vx::editor::commitGrayscale(doc_, computeOffThread(doc_.workingImage(), scope(), [](vx::Image img, auto* sel) {
                                   return vx::editor::grayscalePicture(std::move(img), sel);
                               }));
}

void ImageMenuActions::sharpen() {
    if (!vx::editor::imageMenuEnabled(doc_)) return;
    vx::editor::commitSharpen(doc_, computeOffThread(doc_.workingImage(), scope(), [](vx::Image img, auto* sel) {
                                 return vx::editor::sharpenedPicture(std::move(img), sel);
                             }));
}

void ImageMenuActions::addShadow() {
    if (!vx::editor::imageMenuEnabled(doc_)) return;
    // The shadow starts from the current layer's own image, where the other one-click commands
    // start from workingImage().
    vx::editor::commitAddShadow(doc_, computeOffThread(doc_.layers().current().image, nullptr, [](vx::Image img, auto*) {
                                   return vx::editor::shadowedPicture(std::move(img));
                               }));
}

}  // namespace vx::ui
