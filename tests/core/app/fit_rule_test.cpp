/*
 * Checks the zoom that makes a picture fit a view: 100 when it already fits, else one point below
 * the exact fit F, the smaller of 100 * vw / w and 100 * vh / h. fitZoom gives it as a double,
 * fitZoomPercent as a whole number for the slider.
 */
#include <gtest/gtest.h>

#include "core/app/fit_rule.h"

namespace vx::app {
namespace {

struct FitCase {
    int w, h, vw, vh;
    double zoom;
    int percent;
};

TEST(FitRule, HundredWhenItFitsElseOneBelowTheFit) {
    const FitCase cases[] = {
        {400, 300, 800, 600, 100.0, 100},
        {800, 600, 800, 600, 100.0, 100},      // exactly fitting is not shrunk
        {4000, 3000, 800, 600, 19.0, 19},      // F = 20
        {1600, 600, 800, 600, 49.0, 49},       // width decides: F = 50
        {801, 600, 800, 600, 100.0 * 800 / 801 - 1, 99},  // F = 99.875..., 98.875 -> 99
        {1, 1, 0, 0, -1.0, 1},                 // no client area: the slider's minimum
        {0, 0, 800, 600, 100.0, 100},
    };
    for (const FitCase& c : cases) {
        // An exact comparison of doubles, so the expected value for 801 is spelled as the
        // calculation itself; a rounded literal such as 98.875 would not match.
        EXPECT_EQ(fitZoom(c.w, c.h, c.vw, c.vh), c.zoom) << c.w << "x" << c.h << " in " << c.vw << "x" << c.vh;
        EXPECT_EQ(fitZoomPercent(c.w, c.h, c.vw, c.vh), c.percent) << c.w << "x" << c.h;
    }
}

TEST(FitRule, SliderRoundsHalvesToEven) {
    // 100 * 600 / 2400 = 25 -> 24; 100 * 600 / 1600 = 37.5 -> 36.5 -> 36 (half to even).
    EXPECT_EQ(fitZoomPercent(1000, 2400, 800, 600), 24);
    EXPECT_EQ(fitZoom(1000, 1600, 800, 600), 36.5);
    EXPECT_EQ(fitZoomPercent(1000, 1600, 800, 600), 36);
}

}  // namespace
}  // namespace vx::app
