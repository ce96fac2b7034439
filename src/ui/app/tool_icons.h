#pragma once
// The pictures of the tool buttons and the program icon, drawn once with QPainter.
#include <QIcon>
#include <QString>

namespace vx::ui {

/// Icon by role: "open", "save", "catalogue", "preview", "print", "edit", "effects", "montage",
/// "decor", "help", "app". An unknown role gives a null icon.
QIcon toolIcon(const QString& role, int size = 48);

}  // namespace vx::ui
