#pragma once
// The montage page of the right-hand panel: the header and the two montage pages, blending
// ("Míchat") and collage templates ("Koláž"). Changing between them drops a pending preview.
#include <QWidget>

#include "core/document/document.h"

class QLabel;
class QTabWidget;

namespace vx::ui {

class CollagePage;
class ImageView;
class TemplateComposer;

class MontagePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMixPage = 0, kCollagePage = 1;

    MontagePanel(TemplateComposer* composer, QWidget* parent = nullptr);

    QTabWidget* pages() const { return pages_; }
    CollagePage* collagePage() const { return collage_; }
    /// Puts `page` in place of the blending page (the panel takes ownership, drops the old one).
    void setMixPage(QWidget* page);
    QWidget* mixPage() const;

signals:
    void pageChanged(int index);

private:
    void onPageChanged(int index);

    TemplateComposer* composer_;
    QLabel* header_ = nullptr;       // MontageHeader
    QTabWidget* pages_ = nullptr;    // MontageTabs
    CollagePage* collage_ = nullptr; // CollagePage
};

}  // namespace vx::ui
