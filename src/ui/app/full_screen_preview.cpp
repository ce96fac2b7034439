/*
 * Shows one picture maximized in a modal window until the user closes it. showPicture hands the
 * picture to the view, places the window and blocks in exec(); a click, the menu item or Esc leads
 * to reject(), and done() then drops the picture. The window object itself stays and can be shown
 * again.
 */
#include "ui/app/full_screen_preview.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/widgets/fit_image_view.h"
#include "ui/widgets/object_name.h"

namespace vx::ui {

FullScreenPreview::FullScreenPreview(QWidget* parent) : QDialog(parent) {
    setObjectName("FullScreenPreview");
    setWindowTitle(QStringLiteral("Náhled plné obrazovky"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    pictureView_ = named(new FitImageView(this), "FSI");
    lay->addWidget(pictureView_);
    connect(pictureView_, &FitImageView::clicked, this, &QDialog::reject);

    contextMenu_ = named(new QMenu(this), "PopupMenu1");
    closeAction_ = named(contextMenu_->addAction(QStringLiteral("Zavřít")), "N1");
    closeAction_->setShortcut(QKeySequence(Qt::Key_Escape));
    closeAction_->setShortcutContext(Qt::WindowShortcut);
    // The action must belong to the dialog as well, because the shortcut of an action in a closed
    // popup menu does not reach the window.
    addAction(closeAction_);
    connect(closeAction_, &QAction::triggered, this, &QDialog::reject);
}

void FullScreenPreview::setBackground(const QColor& colour) { pictureView_->setBackground(colour); }

void FullScreenPreview::showPicture(const QImage& picture) {
    pictureView_->setPicture(picture);
    // Uses the parent's screen, so the preview opens on the monitor where the program is, and the
    // primary one otherwise.
    QScreen* screen = parentWidget() && parentWidget()->screen() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) setGeometry(screen->availableGeometry());
    move(screen ? screen->availableGeometry().topLeft() : QPoint(0, 0));
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

// accept() and reject() both end here, so the picture is released on either way out.
void FullScreenPreview::done(int r) {
    // The preview holds a full copy of the picture; let it go once the window closes.
    pictureView_->setPicture(QImage());
    QDialog::done(r);
}

void FullScreenPreview::contextMenuEvent(QContextMenuEvent* e) { contextMenu_->exec(e->globalPos()); }

}  // namespace vx::ui
