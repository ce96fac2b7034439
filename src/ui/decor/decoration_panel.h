#pragma once
// The decoration page of the right-hand panel: the page control of the decorations, whose first
// page (the frame templates) has no tab of its own and is reached only through a mode.
#include <QWidget>

class QStackedWidget;
class QTabBar;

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

    FrameTemplatesPage* frameTemplates() const { return frameTemplates_; }
    int currentPage() const;
    /// Shows page `index` (0..5) and announces it with pageChanged when it changed.
    void setCurrentPage(int index);
    /// Shows page `index` without announcing it: the caller runs the page change itself.
    void showPageQuietly(int index);
    /// Puts `page` in place of page `index` (1..5); the panel takes ownership and drops the old one.
    void setPage(int index, QWidget* page);
    QWidget* page(int index) const;
    QTabBar* tabBar() const { return tabs_; }

signals:
    /// The page changed by a tab or by setCurrentPage.
    void pageChanged(int index);

private:
    void show(int index);

    // A tab bar over a stack rather than a tab widget: a tab widget cannot show a page whose tab
    // is hidden, and the frame templates have none.
    QTabBar* tabs_ = nullptr;                       // GoldTabs
    QStackedWidget* stack_ = nullptr;               // GoldPages
    FrameTemplatesPage* frameTemplates_ = nullptr;  // FramesTab
};

}  // namespace vx::ui
