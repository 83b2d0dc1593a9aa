// How fast the game loop may run: the game's own target, never faster than the display.

#include <gtest/gtest.h>

#include "tests/support/test_env.h"

using namespace engine;

namespace {

TEST(Application, TheFrameRateIsCappedAtTheDisplaysRate) {
    struct Case {
        int target, display, cap;
    };
    const Case cases[] = {
        {-1, 0, 0},                    // headless or offscreen, no target: as fast as it can
        {-1, 60, 60},                  // a menu in a window: the display's rate
        {-1, 144, 144}, {30, 60, 30},  // a target below the display's rate holds
        {120, 60, 60},                 // one above it does not
        {60, 0, 60},                   // offscreen gameplay keeps its own target
    };
    testing_support::TestGame t;
    Application& app = t.game().app();
    for (const Case& c : cases) {
        app.setTargetFrameRate(c.target);
        app.setDisplayFrameRate(c.display);
        EXPECT_EQ(app.frameRateCap(), c.cap) << "target " << c.target << ", display " << c.display;
    }
}

}  // namespace
