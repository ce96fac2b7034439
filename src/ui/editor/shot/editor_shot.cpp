// Draws the editor page beside the main view with a photo opened and a few controls moved, for
// the documentation.
#include <QApplication>
#include <QHBoxLayout>
#include <QPixmap>
#include <QSlider>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "core/document/document.h"
#include "core/app/fit_rule.h"
#include "ui/editor/editor_page.h"
#include "ui/widgets/image_view.h"

// Exit codes are 2 for a wrong argument count, 1 when the photo cannot be opened or the picture
// cannot be written, and 0 on success.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vx_editor_shot PHOTO OUT.png\n");
        return 2;
    }
    QApplication app(argc, argv);
    vx::document::Document doc;
    try {
        doc.openPicture(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    doc.setEditorActive(true);

    // Declared after the document so that it is destroyed first, while the layers its view points
    // to still exist.
    QWidget window;
    auto* lay = new QHBoxLayout(&window);
    lay->setContentsMargins(2, 2, 2, 2);
    auto* view = new vx::ui::ImageView(&window);
    view->setLayers(&doc.layers());
    view->setBackground(QColor(128, 128, 128));
    view->setMinimumSize(640, 560);
    auto* page = new vx::ui::EditorPage(view, doc, &window);
    page->setFixedWidth(337);
    lay->addWidget(view, 1);
    lay->addWidget(page);
    window.resize(990, 580);
    window.show();
    // The pending show and layout events have to run first, as the zoom below is computed from the
    // view's laid-out size.
    QApplication::processEvents();

    page->enterEditor();
    const QSize c = view->clientSize();
    const vx::Image& pic = doc.workingImage();
    view->setZoom(vx::app::fitZoomPercent(pic.width(), pic.height(), c.width(), c.height()));
    // The sliders are found by object name and used without a null test, so these names must match
    // those in the editor page.
    page->findChild<QSlider*>(QStringLiteral("EBrid"))->setValue(25);
    page->findChild<QSlider*>(QStringLiteral("ESat"))->setValue(40);
    QApplication::processEvents();

    // The file format follows from the suffix of the output name.
    if (!window.grab().save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
