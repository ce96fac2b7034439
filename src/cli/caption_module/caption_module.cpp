// vexlane-caption.so: the Qt side of `vexlane-cli decor caption`, behind the table of
// cli/caption_module.h. Qt's fonts need a GUI application; the offscreen platform needs no display.
#include <QFontDatabase>
#include <QGuiApplication>
#include <algorithm>
#include <cstring>
#include <exception>
#include <new>

#include "cli/caption_module.h"
#include "core/base/parallel.h"
#include "ui/decor/caption_burn.h"
#include "ui/decor/caption_object.h"

namespace vx::cli {
namespace {

// Runs at the start of both table functions and makes the application once; later calls find the
// instance and return. A platform already named in the environment is kept.
void ensureFontEngine() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps a reference to argc and uses argv for its whole life, so both are
    // static. The application itself is never deleted here.
    static int argc = 1;
    static char name[] = "vexlane-cli";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

// The entry of the font box a name stands for: the entry itself, or the family an entry shows
// with its foundry ("C059" for "C059 [UKWN]"), in any case. Empty when no font has the name.
QString installedFamily(const QString& name) {
    const QStringList families = QFontDatabase::families();
    // Exact matches are looked for over the whole list first, so a name differing only in case
    // cannot win from an earlier place.
    for (const QString& f : families)
        if (f == name) return f;
    for (const QString& f : families) {
        const qsizetype bracket = f.indexOf(QLatin1String(" ["));
        const QString bare = bracket < 0 ? f : f.left(bracket);
        if (f.compare(name, Qt::CaseInsensitive) == 0 || bare.compare(name, Qt::CaseInsensitive) == 0) return f;
    }
    // An empty string tells fontFamily to answer -1.
    return {};
}

// Being noexcept, it has to catch everything itself: an exception leaving it would end the
// program.
int fontFamily(const char* name, char* out, size_t outSize) noexcept {
    try {
        ensureFontEngine();
        QString family;
        if (name) {
            family = installedFamily(QString::fromUtf8(name));
        } else {
            const QStringList families = QFontDatabase::families();
            if (!families.isEmpty()) family = families.front();
        }
        if (family.isEmpty()) return -1;
        const QByteArray utf8 = family.toUtf8();
        // One more byte is counted for the NUL: a family of 4 bytes needs outSize of at least 5.
        // QByteArray ends its data with a NUL, so the copy takes it along.
        if (size_t(utf8.size()) + 1 > outSize) return -2;
        std::memcpy(out, utf8.constData(), size_t(utf8.size()) + 1);
        return int(utf8.size());
    } catch (...) {
        return -1;
    }
}

void copyText(const char* text, char* out, size_t outSize) {
    // Without this, outSize - 1 would wrap round to a huge length.
    if (outSize == 0) return;
    const size_t n = std::min(std::strlen(text), outSize - 1);
    std::memcpy(out, text, n);
    out[n] = 0;
}

// The style, shape and align numbers are cast unchecked, so the caller must have kept them in
// range.
int burn(void* picture, const VxCaptionRequest* r, char* error, size_t errorSize) noexcept {
    try {
        ensureFontEngine();
        setThreadCount(r->threads);
        decor::CaptionSettings s;
        s.fontFamily = r->fontFamily;
        s.fontSize = r->fontSize;
        s.style = decor::CaptionStyle(r->style);
        s.shape = decor::CaptionShape(r->shape);
        s.align = decor::CaptionAlign(r->align);
        s.colour = rgb(r->red, r->green, r->blue);
        s.shadow = r->shadow != 0;
        // QRectF takes a width and height rather than a right and bottom edge: 10,20,110,70
        // becomes 100 wide and 50 high at 10,20.
        ui::CaptionObject caption(r->block ? ui::CaptionObject::Kind::TextBlock : ui::CaptionObject::Kind::SingleLine,
                                  QRectF(r->box[0], r->box[1], r->box[2] - r->box[0], r->box[3] - r->box[1]), s);
        caption.setText(QString::fromUtf8(r->text));
        // The text must be set before this, as the box is fitted to it.
        if (r->fitBox) caption.fitToText();
        ui::burnCaptions(*static_cast<Image*>(picture), {&caption});
        // The caption is now in the caller's own picture; nothing is handed back but the 1.
        return 1;
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so its handler has to stand before the general
        // one.
        copyText("not enough memory to draw the caption", error, errorSize);
    } catch (const std::exception& e) {
        copyText(e.what(), error, errorSize);
    } catch (...) {
        copyText("the caption could not be drawn", error, errorSize);
    }
    return 0;
}

}  // namespace
}  // namespace vx::cli

extern "C" __attribute__((visibility("default"))) const VxCaptionModule* vx_caption_module(void) {
    // The values go in by position and must follow the field order of VxCaptionModule. The table
    // is static, so the pointer stays good after the return.
    static const VxCaptionModule table{VX_CAPTION_MODULE_VERSION, vx::cli::fontFamily, vx::cli::burn};
    return &table;
}
