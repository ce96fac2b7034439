#pragma once
// Every control carries a fixed object name: tests find controls by it, skins select by it
// (`#EBrid`), and it stays the same when the C++ member is renamed.
#include <QObject>

namespace vx::ui {

/// Sets `objectName` on `object` and hands it back, so a control is named where it is made:
/// `zoomSlider_ = named(new QSlider(Qt::Horizontal, this), "ISC");`
template <class T>
T* named(T* object, const char* objectName) {
    object->setObjectName(QString::fromLatin1(objectName));
    return object;
}

}  // namespace vx::ui
