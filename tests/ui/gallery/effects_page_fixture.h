#pragma once
// The effects page on a document with a photo, the scratch data library of the gallery's core
// tests as the program folder, and what the page said through its message signal.
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "core/document/document.h"
#include "core/gallery/gallery.h"
#include "core/gallery/variant_table.h"
#include "core/gallery/gallery_fixture.h"  // tests/core/gallery: the scratch program folder
#include "support/qt_env.h"
#include "support/test_support.h"
#include "ui/gallery/effects_page.h"
#include "ui/widgets/image_view.h"
#include "ui/widgets/thumb_grid.h"

namespace vx::ui::test {

// One QApplication for the whole program, however many files include this.
inline auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new vx::test::QtEnvironment);

/// Rebuilds on tiny photos take milliseconds; this only bounds a hang.
inline constexpr int kRebuildTimeoutMs = 30000;

struct EffectsPageFixture : ::testing::Test {
    vx::document::Document doc;
    ImageView view;
    std::unique_ptr<EffectsPage> page;
    std::vector<std::string> messages;

    void SetUp() override {
        vx::test::galleryProgramDir();
        view.setLayers(&doc.layers());
        view.resize(600, 400);
    }
    void TearDown() override {
        page.reset();
        view.setLayers(nullptr);
    }

    /// `img` opened (working image and base copy, history empty) and a new page shown beside it.
    void open(const vx::Image& img) {
        doc.setWorkingImage(img);
        doc.commitToBase();
        doc.clearHistory();
        doc.setModified(false);
        makePage();
    }
    void makePage() {
        page = std::make_unique<EffectsPage>(&view, doc);
        QObject::connect(page.get(), &EffectsPage::message, [this](const QString& t) { messages.push_back(t.toStdString()); });
        page->resize(337, 760);
        page->show();
    }

    template <class W> W* child(const char* name) {
        W* w = page->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QComboBox* modeList(int k) { return child<QComboBox>(vx::gallery::categories()[size_t(k)].modeList); }
    ThumbGrid* grid(int k) { return child<ThumbGrid>(vx::gallery::categories()[size_t(k)].grid); }

    /// Waits until the last rebuild's cells are all in.
    ::testing::AssertionResult built() {
        if (QTest::qWaitFor([&] { return !page->rebuilding(); }, kRebuildTimeoutMs)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the rebuild did not end";
    }
    /// Category k shown with mode m chosen in its list (a rebuild each, as the user would cause).
    ::testing::AssertionResult show(int k, int m) {
        page->showCategory(k);
        modeList(k)->setCurrentIndex(m);
        return built();
    }
};

/// The serial rebuild's cells of category k, mode m on `photo`, with the default settings.
inline std::vector<vx::Image> serialCells(const vx::Image& photo, int k, int m, vx::Bgr background) {
    vx::document::Document d;
    d.setBackground(background);
    d.setWorkingImage(photo);
    d.commitToBase();
    vx::gallery::Gallery g;
    g.category = k;
    g.mode[size_t(k)] = m;
    g.rebuildCurrent(d);
    return g.grids[size_t(k)].cells;
}

/// The full-size run of variant v of category k, mode m on `photo`, with the default settings.
inline vx::Image fullSize(vx::Image photo, int k, int m, int v, vx::Bgr background) {
    const vx::gallery::EffectSettings defaults;
    vx::gallery::RunContext ctx;
    ctx.settings = &defaults;
    ctx.background = background;
    EXPECT_TRUE(vx::gallery::runVariant(photo, k, m, v, ctx).ok());
    return photo;
}

}  // namespace vx::ui::test
