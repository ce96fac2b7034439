#pragma once
// Captions live in the headless tables as UTF-8 literals ("Průhlednost"); the pages turn them into
// QStrings with this.
#include <QString>

namespace vx::ui {

inline QString u8(const char* s) { return QString::fromUtf8(s); }

}  // namespace vx::ui
