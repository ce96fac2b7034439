#include "ui/app/full_screen_preview.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace vx::ui {

FullScreenPreview::FullScreenPreview(QWidget* parent) : QDialog(parent) {
    setObjectName("FullScreenPreview");
    setWindowTitle(QStringLiteral("Náhled plné obrazovky"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    FSI = new FitImageView(this);
    FSI->setObjectName("FSI");
    lay->addWidget(FSI);
    connect(FSI, &FitImageView::clicked, this, &QDialog::reject);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    N1 = PopupMenu1->addAction(QStringLiteral("Zavřít"));
    N1->setObjectName("N1");
    N1->setShortcut(QKeySequence(Qt::Key_Escape));
    N1->setShortcutContext(Qt::WindowShortcut);
    addAction(N1);
    connect(N1, &QAction::triggered, this, &QDialog::reject);
}

void FullScreenPreview::showPicture(const QImage& picture) {
    FSI->setPicture(picture);
    QScreen* screen = parentWidget() && parentWidget()->screen() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) setGeometry(screen->availableGeometry());
    move(screen ? screen->availableGeometry().topLeft() : QPoint(0, 0));
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void FullScreenPreview::done(int r) {
    // The preview holds a full copy of the picture; let it go once the window closes.
    FSI->setPicture(QImage());
    QDialog::done(r);
}

void FullScreenPreview::contextMenuEvent(QContextMenuEvent* e) { PopupMenu1->exec(e->globalPos()); }

void FullScreenPreview::setBackground(const QColor& c) { FSI->setBackground(c); }

}  // namespace vx::ui
