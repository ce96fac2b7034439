#pragma once
// What the template pages do around the headless composition: the main view's mouse handling
// while the photo is placed, the error box for a template that cannot be read, the message for an
// apply without a template, and the status texts. Shared by the frame-template page, the card
// panel and the collage page.
#include <QObject>
#include <QString>

#include "core/document/document.h"

class QWidget;

namespace vx::ui {

class ImageView;

class TemplateComposer : public QObject {
    Q_OBJECT
public:
    /// `view` shows `doc`'s layers; `dialogParent` owns the message boxes. Neither is owned.
    TemplateComposer(ImageView* view, vx::document::Document& doc, QWidget* dialogParent);

    enum class CardKind { Frame, Card };
    /// Card or frame preview of `templatePath`; `portrait` turns the template by a quarter.
    /// False (after an error box) when the template or its mask cannot be read.
    bool previewCard(const QString& templatePath, bool portrait, CardKind kind);
    /// Collage preview of `templatePath` with its description file and mask.
    bool previewCollage(const QString& templatePath);
    /// The shared apply: "Please select template" in a box without a shown template.
    void apply();
    /// The shared cancel: only the photo again, scroll-only mouse, no objects over the view.
    void cancel();

    vx::document::Document& document() { return doc_; }

signals:
    /// A text for the first panel of the status bar.
    void message(const QString& text);
    /// The photo is shown again after a cancel (the picture's size may have changed back).
    void cancelled();

private:
    void startPlacing();

    ImageView* view_;
    vx::document::Document& doc_;
    QWidget* dialogParent_;
};

}  // namespace vx::ui
