/*
 * Finds style sheets on disk, applies one to the whole application and builds the menu that offers
 * them. The names returned by installedSkins are the keys for the rest: fillSkinMenu shows them
 * and hands the picked one to its callback, and applySkin turns a name back into a file path. No
 * current skin is remembered here, so the caller supplies it when filling the menu.
 */
#include "ui/app/skins.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

#include "core/base/paths.h"

namespace vx::ui {

QString skinFolder() { return QString::fromStdString(vx::programPath("Skins")); }

QStringList installedSkins() {
    QStringList names;
    const QDir dir(skinFolder());
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // completeBaseName cuts just the last suffix, so "Dark.v2.qss" is listed as "Dark.v2" and
        // applySkin can append ".qss" to get the file back.
        if (fi.isFile() && fi.suffix().compare("qss", Qt::CaseInsensitive) == 0) names << fi.completeBaseName();
        else if (fi.isDir() && QFileInfo(fi.filePath() + "/skin.qss").isFile()) names << fi.fileName();
    }
    return names;
}

void applySkin(bool on, const QString& name) {
    QString sheet;
    if (on && !name.isEmpty()) {
        QFile f(skinFolder() + "/" + name + ".qss");
        // The single file wins; the folder form is tried when that file does not exist.
        if (!f.exists()) f.setFileName(skinFolder() + "/" + name + "/skin.qss");
        if (f.open(QIODevice::ReadOnly)) sheet = QString::fromUtf8(f.readAll());
    }
    // Replaces the previous sheet as a whole, so an empty string removes the old skin, also when
    // the file could not be opened.
    qApp->setStyleSheet(sheet);
}

// The actions and their group belong to `owner`, the widgets to `menu`. The handlers keep a plain
// pointer to `menu`, so it must still exist when an item is triggered.
QActionGroup* fillSkinMenu(QMenu* menu, const QStringList& names, const QString& current, QObject* owner,
                           std::function<void(const QString&)> chosen) {
    auto* group = new QActionGroup(owner);
    group->setObjectName("SkinItems");
    group->setExclusive(true);
    // A plain menu has one column; a grid of menu-like buttons gives columns of seven.
    auto* host = new QWidget(menu);
    host->setObjectName("SkinColumns");
    auto* grid = new QGridLayout(host);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(0);
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names[i];
        auto* item = new QAction(name, owner);
        item->setObjectName(QStringLiteral("Skin_") + name);
        item->setCheckable(true);
        // setChecked emits toggled but not triggered, so marking the current skin does not call
        // `chosen`.
        item->setChecked(name == current);
        group->addAction(item);
        auto* button = new QToolButton(host);
        button->setObjectName(QStringLiteral("SkinButton_") + name);
        // The button takes its text and checked state from the action, and a click on it triggers
        // the action.
        button->setDefaultAction(item);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setProperty("skinColumn", i / 7);
        // Fills downwards, then across: item 9 lands in row 2 of column 1, counting from 0.
        grid->addWidget(button, i % 7, i / 7);
        // The name and callback are captured by value because they are used long after this
        // function returns.
        QObject::connect(item, &QAction::triggered, owner, [menu, name, chosen] {
            chosen(name);
            // Close the whole menu chain, as choosing an ordinary item would.
            for (QWidget* w = menu; w; w = qobject_cast<QMenu*>(w->parentWidget())) w->close();
        });
    }
    auto* gridItem = new QWidgetAction(menu);
    gridItem->setObjectName("SkinGrid");
    gridItem->setDefaultWidget(host);
    menu->addAction(gridItem);
    menu->setEnabled(!names.isEmpty());
    return group;
}

}  // namespace vx::ui
