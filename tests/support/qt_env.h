#pragma once
// One QApplication for the whole test program (offscreen platform, set by the test runner).
#include <QApplication>
#include <gtest/gtest.h>

namespace vx::test {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "vexlane-test";
            static char* argv[] = {name, nullptr};
            app_ = new QApplication(argc, argv);
        }
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

}  // namespace vx::test
