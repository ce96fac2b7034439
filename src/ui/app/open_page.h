#pragma once
// The first page of the right-hand panel: links to open a file, the help and the web page, the
// recent photos, and (once a photo is open) the panel of the four working modes.
#include <QWidget>

#include "core/app/modes.h"
#include "core/document/recent_list.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace vx::ui {

class LinkLabel;
class ThumbGrid;

class OpenPage : public QWidget {
    Q_OBJECT
public:
    explicit OpenPage(QWidget* parent = nullptr);

    /// One cell per recent photo, the newest selected last; "Otevřít vybrané soubory" only with cells.
    void showRecent(const vx::document::RecentList& recent);
    /// The selected recent photo; empty when none.
    QString selectedRecentPath() const;
    void showModePanel();
    bool modePanelShown() const;
    /// With skins on, "Efekty" and "Montáž" take the widths of "Dekorace" and "Editor" so that the
    /// two columns line up.
    void alignModeButtons(bool skinsOn);

signals:
    void openFileRequested();
    void helpRequested();
    void webPageRequested();
    void recentChosen(const QString& path);
    void workButtonClicked(vx::app::WorkButton button);

private:
    QLabel* header_ = nullptr;                // OpenHeader
    LinkLabel* openFileLink_ = nullptr;       // OpenNewLink
    LinkLabel* helpLink_ = nullptr;           // OpenHelpLink
    LinkLabel* webLink_ = nullptr;            // WebLink
    QLabel* recentLabel_ = nullptr;           // RecentLabel
    ThumbGrid* recentGrid_ = nullptr;         // RecentPhoto
    QPushButton* openSelectedButton_ = nullptr;  // OpenSelected
    QGroupBox* modePanel_ = nullptr;          // MainModa
    QPushButton* editorButton_ = nullptr;     // ModaEditor
    QPushButton* effectsButton_ = nullptr;    // ModaEffects
    QPushButton* montageButton_ = nullptr;    // ModaMontage
    QPushButton* decorationButton_ = nullptr;  // ModaDecor
};

}  // namespace vx::ui
