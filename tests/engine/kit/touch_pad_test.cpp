// Touch pads: drags that start inside feed the look axes, scaled to the reference screen, until
// the finger lifts; switched off, a pad feeds nothing.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/event_pump.h"
#include "engine/input/input.h"
#include "engine/kit/touch_pad.h"
#include "tests/support/test_env.h"

using namespace engine;

namespace {

// A finger event at window pixel `at` moved by `by` pixels, on a screen of `screen` pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, Vec2 at, Vec2 by, Vec2 screen) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = at.x / screen.x;
    e.tfinger.y = at.y / screen.y;
    e.tfinger.dx = by.x / screen.x;
    e.tfinger.dy = by.y / screen.y;
    return e;
}

SDL_Event mouse(Uint32 type, Vec2 at, Vec2 by) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Sint32>(at.x), e.motion.y = static_cast<Sint32>(at.y);
        e.motion.xrel = static_cast<Sint32>(by.x), e.motion.yrel = static_cast<Sint32>(by.y);
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(at.x), e.button.y = static_cast<Sint32>(at.y);
    }
    return e;
}

class TouchPadFixture : public ::testing::Test {
  protected:
    TouchPadFixture() {
        pump = &t.game().addSubsystem(std::make_unique<EventPump>());
        input = &t.game().addSubsystem(std::make_unique<Input>(Input::Backend::Scripted, pump));
        // The right half of the screen, less a 100-pixel strip at the top.
        pad = &t.scene().createObject("TouchPad").addComponent<TouchPad>();
        pad->anchorMin = Vec2(0.5f, 0);
        pad->offsetMin = Vec2(0, 100);
    }
    void frame(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events) pump->inject(e);
        t.frames(1);
    }
    Vec2 look() const { return {input->getAxisRaw("Mouse X1"), input->getAxisRaw("Mouse Y1")}; }

    testing_support::TestGame t;
    EventPump* pump = nullptr;
    Input* input = nullptr;
    TouchPad* pad = nullptr;
};

TEST_F(TouchPadFixture, AFingerDragInsideFeedsTheLookAxesScaledToTheReferenceScreen) {
    struct Case {
        Vec2 screen;
        Vec2 down;  // where the finger lands
        Vec2 move;  // its motion in window pixels
        Vec2 look;  // axis values: reference pixels x 0.02, up positive
    };
    const std::vector<Case> cases = {
        {{1280, 720}, {1000, 400}, {50, -10}, {1.0f, 0.2f}},
        {{2560, 1440}, {2000, 800}, {100, -20}, {1.0f, 0.2f}},  // twice the pixels, the same drag
        {{1280, 720}, {300, 400}, {50, -10}, {0, 0}},           // left half: not the pad's
        {{1280, 720}, {1000, 50}, {50, -10}, {0, 0}},           // the strip at the top: not the pad's
    };
    SDL_FingerID id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " at " +
                     std::to_string(c.down.x) + ", " + std::to_string(c.down.y));
        input->setScreenSize(c.screen);
        ++id;
        frame({finger(SDL_FINGERDOWN, id, c.down, Vec2(0), c.screen)});
        EXPECT_EQ(look(), Vec2(0));
        frame({finger(SDL_FINGERMOTION, id, c.down + c.move, c.move, c.screen)});
        EXPECT_NEAR(look().x, c.look.x, 1e-4);
        EXPECT_NEAR(look().y, c.look.y, 1e-4);
        frame({finger(SDL_FINGERUP, id, c.down + c.move, Vec2(0), c.screen)});
        EXPECT_EQ(look(), Vec2(0));
    }
}

TEST_F(TouchPadFixture, ADragKeepsFeedingOutsideThePadUntilTheFingerLiftsAndEndsWhenSwitchedOff) {
    const Vec2 screen(1280, 720);
    frame({finger(SDL_FINGERDOWN, 1, {1200, 600}, Vec2(0), screen)});
    frame({finger(SDL_FINGERMOTION, 1, {200, 600}, {-1000, 0}, screen)});
    EXPECT_NEAR(look().x, -20, 1e-3);
    EXPECT_EQ(input->touches().size(), 1u);

    pad->setEnabled(false);  // held off for a moment, as after a shot from the HUD
    frame({finger(SDL_FINGERMOTION, 1, {250, 600}, {50, 0}, screen)});
    EXPECT_EQ(look(), Vec2(0));
    pad->setEnabled(true);
    frame({finger(SDL_FINGERMOTION, 1, {300, 600}, {50, 0}, screen)});
    EXPECT_EQ(look(), Vec2(0)) << "a drag cut off by the switch does not come back";
    frame({finger(SDL_FINGERDOWN, 2, {1000, 600}, Vec2(0), screen),
           finger(SDL_FINGERMOTION, 2, {1010, 600}, {10, 0}, screen)});
    EXPECT_NEAR(look().x, 0.2f, 1e-4);
}

TEST_F(TouchPadFixture, TheMouseDragsAPadOnlyWhenThePadTakesIt) {
    frame({mouse(SDL_MOUSEBUTTONDOWN, {1000, 400}, Vec2(0)), mouse(SDL_MOUSEMOTION, {1010, 400}, {10, 0})});
    EXPECT_EQ(look(), Vec2(0));
    frame({mouse(SDL_MOUSEBUTTONUP, {1010, 400}, Vec2(0))});
    pad->acceptMouse = true;
    frame({mouse(SDL_MOUSEBUTTONDOWN, {1000, 400}, Vec2(0)), mouse(SDL_MOUSEMOTION, {1010, 400}, {10, 0})});
    EXPECT_NEAR(look().x, 0.2f, 1e-4);
}

}  // namespace
