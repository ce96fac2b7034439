#pragma once
// The decoration page of the right-hand panel: the page control of the decorations, whose first
// page (the frame templates) has no tab of its own and is reached only through a mode.
#include <QWidget>

class QTabWidget;

namespace vx::ui {

class FrameTemplatesPage;
class TemplateComposer;

class DecorationPanel : public QWidget {
    Q_OBJECT
public:
    /// The frame templates (0) and the pages with tabs (1..5).
    static constexpr int kPageCount = 6;
    static const char* pageCaption(int index);  ///< "" for the frame templates (index 0)

    DecorationPanel(TemplateComposer* composer, QWidget* parent = nullptr);

    QTabWidget* pages() const { return pages_; }
    FrameTemplatesPage* frameTemplates() const { return frameTemplates_; }
    int currentPage() const;
    /// Shows page `index` (0..5) and announces it with pageChanged when it changed.
    void setCurrentPage(int index);
    /// Shows page `index` without announcing it: the caller runs the page change itself.
    void showPageQuietly(int index);
    /// Puts `page` in place of page `index` (1..5); the panel takes ownership and drops the old one.
    void setPage(int index, QWidget* page);
    QWidget* page(int index) const;

signals:
    /// The page changed by a tab or by setCurrentPage.
    void pageChanged(int index);

private:
    QTabWidget* pages_ = nullptr;                   // GoldTabs
    FrameTemplatesPage* frameTemplates_ = nullptr;  // FramesTab
};

}  // namespace vx::ui
