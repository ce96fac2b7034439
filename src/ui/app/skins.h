#pragma once
// Skins are Qt style sheets in the program folder's `Skins`: `<name>.qss`, or a folder
// `<name>/skin.qss`. They select controls by object name, so renaming a C++ member never breaks one.
#include <QString>
#include <QStringList>
#include <functional>

class QActionGroup;
class QMenu;
class QObject;

namespace vx::ui {

/// The `Skins` folder of the program folder.
QString skinFolder();
/// The installed skins, sorted by name.
QStringList installedSkins();
/// Puts skin `name` on the whole application, or no style sheet when `on` is false, the name is
/// empty or the skin cannot be read.
void applySkin(bool on, const QString& name);

/// Fills `menu` with one radio item per skin, laid out in columns of seven; `current` is checked.
/// Choosing an item calls `chosen` with the skin's name and closes the menu. The group of items
/// (object name "SkinItems") is owned by `owner`.
QActionGroup* fillSkinMenu(QMenu* menu, const QStringList& names, const QString& current, QObject* owner,
                           std::function<void(const QString&)> chosen);

}  // namespace vx::ui
