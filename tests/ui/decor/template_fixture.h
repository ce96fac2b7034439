#pragma once
// A scratch program folder with small frame, card and collage templates (each with its mask), and
// a document showing a photo in a view, as the template pages see them.
#include <QApplication>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/base/paths.h"
#include "core/document/document.h"
#include "core/document/picture_io.h"
#include "support/qt_env.h"
#include "support/test_support.h"
#include "ui/decor/template_composer.h"
#include "ui/widgets/image_view.h"
#include "ui/widgets/prompts.h"

namespace vx::test {

/// Writes `relative` as a template of w x h in colour c, its mask see-through in the left half.
/// The files carry PNG data whatever their names say, so every pixel reads back exactly.
inline void writeTemplateFiles(const std::string& home, const std::string& relative, const std::string& maskRelative,
                               int w, int h, Bgr c) {
    namespace fs = std::filesystem;
    auto put = [](const std::string& path, const Image& img) {
        fs::create_directories(fs::path(path).parent_path());
        document::writeImage(path + ".tmp.png", img);
        fs::rename(path + ".tmp.png", path);
    };
    put(home + "/" + relative, Image::filled(w, h, c));
    Image mask = Image::filled(w, h, rgb(255, 255, 255));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) mask.set(x, y, rgb(0, 0, 0));
    put(home + "/" + maskRelative, mask);
}

/// The library the tests use: two frame templates, cards in four categories (the default one
/// third in file-manager order), two collage templates with description files.
inline void writeTemplateLibrary(const std::string& home) {
    writeTemplateFiles(home, "TempFrames/1.jpg", "TempFrames/1.jpg.jpeg", 120, 80, rgb(200, 40, 40));
    writeTemplateFiles(home, "TempFrames/2.jpg", "TempFrames/2.jpg.jpeg", 90, 150, rgb(40, 200, 40));
    writeTemplateFiles(home, "Cards/Alfa/c.jpg", "Cards/Alfa/c.jpg.jpeg", 60, 60, rgb(1, 2, 3));
    writeTemplateFiles(home, "Cards/Универсальные/u.jpg", "Cards/Универсальные/u.jpg.jpeg", 100, 70, rgb(9, 9, 200));
    writeTemplateFiles(home, "Cards/Zeta/z.jpg", "Cards/Zeta/z.jpg.jpeg", 50, 50, rgb(5, 5, 5));
    writeTemplateFiles(home, "Cards/Юбилей/j.jpg", "Cards/Юбилей/j.jpg.jpeg", 40, 40, rgb(7, 7, 7));
    writeTemplateFiles(home, "Custom/A.jpg", "Custom/InMask/A.jpg", 200, 150, rgb(30, 30, 90));
    std::ofstream(home + "/Custom/A.INI") << "[Frame]\nx0=100\ny0=20\nx1=80\ny1=100\n";
    writeTemplateFiles(home, "Custom/B.jpg", "Custom/InMask/B.jpg", 100, 100, rgb(90, 30, 30));
}

struct TemplatePagesFixture : ::testing::Test {
    std::string home;
    vx::document::Document doc;
    std::unique_ptr<QWidget> window;
    vx::ui::ImageView* view = nullptr;
    vx::ui::TemplateComposer* composer = nullptr;
    QStringList messages, boxes;
    Image photo;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        home = scratchDir(std::string("ui_decor_") + info->test_suite_name() + "_" + info->name());
        setProgramDir(home);
        writeTemplateLibrary(home);
        vx::ui::resetPrompts();
        vx::ui::prompts().information = [this](QWidget*, const QString& text) { boxes << text; };
        vx::ui::prompts().error = [this](QWidget*, const QString&, const QString& text) { boxes << text; };
        window = std::make_unique<QWidget>();
        view = new vx::ui::ImageView(window.get());
        view->setLayers(&doc.layers());
        composer = new vx::ui::TemplateComposer(view, doc, window.get());
        QObject::connect(composer, &vx::ui::TemplateComposer::message, [this](const QString& m) { messages << m; });
        photo = noiseImage(64, 48, 21);
        doc.setWorkingImage(photo);
        doc.commitToBase();
    }
    void TearDown() override {
        view->setLayers(nullptr);
        window.reset();
        vx::ui::resetPrompts();
        setProgramDir("");
    }
    static void click(QWidget* parent, const char* name) {
        auto* b = parent->findChild<QPushButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
};

}  // namespace vx::test
