#pragma once
// One QApplication for the decoration pages' tests, a scratch program folder per test and a
// document holding a small photo as its base copy.
#include <QWidget>
#include <filesystem>
#include <string>

#include "core/base/paths.h"
#include "core/document/document.h"
#include "core/document/picture_io.h"
#include "core/effects/progress.h"
#include "support/qt_env.h"
#include "support/test_support.h"
#include "ui/widgets/prompts.h"

namespace vx::ui::test {

inline auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new vx::test::QtEnvironment);

/// Keeps what an apply reported to the status bar's progress.
struct ProgressRecorder : vx::effects::Progress {
    int reports = 0, finishedCount = 0;
    void rows(int, int) override { ++reports; }
    void finished() override { ++finishedCount; }
};

struct DecorUiTest : ::testing::Test {
    std::string home;
    vx::document::Document doc;
    vx::Image photo = vx::test::rampImage(80, 60);
    QStringList errors;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        home = vx::test::scratchDir(std::string("ui_decor_") + info->name());
        vx::setProgramDir(home);
        doc.setWorkingImage(photo);
        doc.commitToBase();
        prompts().error = [this](QWidget*, const QString&, const QString& text) { errors << text; };
    }
    void TearDown() override {
        vx::setProgramDir("");
        resetPrompts();
    }
    /// A picture in the program folder, `relative` to it.
    std::string putPicture(const std::string& relative, const vx::Image& img) {
        const std::string path = home + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        vx::document::writeImage(path, img);
        return path;
    }
};

}  // namespace vx::ui::test
