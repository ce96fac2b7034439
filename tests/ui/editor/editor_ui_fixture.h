#pragma once
// A document with a picture, the main view showing it, and an observer recording what the
// document asked of the UI.
#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

#include "core/document/document.h"
#include "support/test_support.h"
#include "support/qt_env.h"
#include "ui/widgets/image_view.h"

namespace vx::ui::test {

// One QApplication for the whole program, however many files include this.
inline auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new vx::test::QtEnvironment);

struct Calls : vx::document::DocumentObserver {
    std::vector<std::string> log;
    void requestFit() override { log.push_back("fit"); }
    void editorPreviewRefresh() override { log.push_back("preview"); }
    int count(const std::string& what) const {
        int n = 0;
        for (const auto& s : log) n += s == what;
        return n;
    }
};

struct DocFixture : ::testing::Test {
    vx::document::Document doc;
    ImageView view;
    Calls calls;

    void SetUp() override {
        doc.addObserver(&calls);
        view.setLayers(&doc.layers());
        view.resize(600, 400);
    }
    void TearDown() override {
        view.setLayers(nullptr);
        doc.removeObserver(&calls);
    }
    /// `img` opened in the editor mode: working image and base copy, history empty.
    void load(const vx::Image& img, bool editorActive = true) {
        doc.setWorkingImage(img);
        doc.commitToBase();
        doc.clearHistory();
        doc.setEditorActive(editorActive);
        view.imageChanged();
    }
};

}  // namespace vx::ui::test
