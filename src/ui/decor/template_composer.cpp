/*
 * Wraps the headless template calls with what the user sees: mouse mode, layer boxes, status texts
 * and message boxes. A successful preview puts the template in the document and then enters
 * placing mode; apply() or cancel() ends that mode by switching the mouse back to scrolling. The
 * composer keeps no record of the current template, so apply() learns from the document whether
 * there is one.
 */
#include "ui/decor/template_composer.h"

#include "core/decor/template_composition.h"
#include "core/document/picture_io.h"
#include "ui/widgets/image_view.h"
#include "ui/widgets/prompts.h"
#include "ui/widgets/utf8.h"

namespace vx::ui {

TemplateComposer::TemplateComposer(ImageView* view, vx::document::Document& doc, QWidget* dialogParent)
    : QObject(dialogParent), view_(view), doc_(doc), dialogParent_(dialogParent) {}

void TemplateComposer::startPlacing() {
    // The photo layer is moved and resized by its handles, keeping its proportions.
    view_->setMouseMode(ImageView::MouseMode::MoveLayers);
    view_->setKeepLayerAspect(true);
    view_->setLayerBoxesVisible(true);
    // Comes after the core call has changed the document's layers, so the view picks up the new
    // composition.
    view_->imageChanged();
}

bool TemplateComposer::previewCard(const QString& templatePath, bool portrait, CardKind kind) {
    if (templatePath.isEmpty()) {
        emit message(u8(vx::decor::kSelectTemplateMessage));
        return false;
    }
    try {
        // Frames and cards share this call; `kind` only chooses the hint sent afterwards.
        vx::decor::previewCardTemplate(doc_, {templatePath.toStdString(), portrait});
    } catch (const vx::document::ImageIoError& e) {
        prompts().error(dialogParent_, QStringLiteral("Vexlane"), QString::fromStdString(e.what()));
        return false;
    }
    // Reached only when the template was read, so a failure leaves the mouse mode as it was.
    startPlacing();
    emit message(u8(kind == CardKind::Frame ? vx::decor::kFrameTemplateHint : vx::decor::kCardTemplateHint));
    return true;
}

bool TemplateComposer::previewCollage(const QString& templatePath) {
    if (templatePath.isEmpty()) {
        emit message(u8(vx::decor::kSelectTemplateMessage));
        return false;
    }
    emit message(u8(vx::decor::kCollageHint));
    try {
        vx::decor::previewCollage(doc_, {templatePath.toStdString()});
    } catch (const vx::document::ImageIoError& e) {
        prompts().error(dialogParent_, QStringLiteral("Vexlane"), QString::fromStdString(e.what()));
        return false;
    }
    startPlacing();
    return true;
}

void TemplateComposer::apply() {
    if (vx::decor::applyTemplate(doc_) == vx::decor::ApplyResult::NoTemplate) {
        prompts().information(dialogParent_, u8(vx::decor::kSelectTemplateMessage));
        // Leaves before the view is touched: mouse mode and picture stay as they are.
        return;
    }
    view_->setMouseMode(ImageView::MouseMode::Scroll);
    view_->imageChanged();
    emit message(u8(vx::decor::kCollageReadyMessage));
}

void TemplateComposer::cancel() {
    view_->clearObjects();
    vx::decor::cancelTemplate(doc_);
    view_->setMouseMode(ImageView::MouseMode::Scroll);
    view_->imageChanged();
    // Sent last, so a listener finds the document and the view already restored.
    emit cancelled();
}

}  // namespace vx::ui
