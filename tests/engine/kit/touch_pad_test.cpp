// Touch pads: drags that start inside the pad's place on the HUD feed the look axes, scaled to
// the reference screen, until the finger lifts; buttons over a pad keep their presses; switched
// off, a pad feeds nothing.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/event_pump.h"
#include "engine/input/input.h"
#include "engine/kit/touch_pad.h"
#include "engine/render/null_renderer.h"
#include "engine/ui/ui_system.h"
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

// A HUD whose touch pad is the right half of the screen less a strip of 100 reference pixels at
// the top, with a fire button in the pad's lower right corner.
const char* const kHud = R"({"objects": [{"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "TouchPad", "components": [
        {"type": "RectLayout", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, -100]},
        {"type": "TouchPad"}]},
    {"name": "Fire", "components": [
        {"type": "RectLayout", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "size": [150, 150]},
        {"type": "Button"}]}
]}]})";

// A game on a screen of a given size, with its pump, input and UI, showing the HUD.
struct Hud {
    explicit Hud(Vec2 screen)
        : renderer(static_cast<int>(screen.x), static_cast<int>(screen.y)), screen(screen) {
        pump = &t.game().addSubsystem(std::make_unique<EventPump>());
        input = &t.game().addSubsystem(std::make_unique<Input>(Input::Backend::Scripted, pump));
        input->setScreenSize(screen);
        t.game().addSubsystem(std::make_unique<UiSystem>(t.game(), &renderer));
        t.writeScene("Hud", kHud);
        EXPECT_TRUE(t.game().loadSceneNow("Hud"));
        pad = t.scene().find("HUD/TouchPad")->getComponent<TouchPad>();
    }
    void frame(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events) pump->inject(e);
        t.frames(1);
    }
    Vec2 look() const { return {input->getAxisRaw("Mouse X1"), input->getAxisRaw("Mouse Y1")}; }

    NullRenderer renderer;  // outlives the game, whose UI draws to it
    Vec2 screen;
    testing_support::TestGame t;
    EventPump* pump = nullptr;
    Input* input = nullptr;
    TouchPad* pad = nullptr;
};

TEST(TouchPad, AFingerDragInsideFeedsTheLookAxesScaledToTheReferenceScreen) {
    struct Case {
        const char* what;
        Vec2 screen;
        Vec2 down;  // where the finger lands, window pixels
        Vec2 move;  // its motion, window pixels
        Vec2 look;  // axis values: reference pixels x 0.02, up positive
    };
    const std::vector<Case> cases = {
        {"inside", {1280, 720}, {1000, 400}, {50, -10}, {1.0f, 0.2f}},
        {"twice the pixels, the same drag", {2560, 1440}, {2000, 800}, {100, -20}, {1.0f, 0.2f}},
        {"a wider screen keeps the reference height", {1920, 720}, {1500, 400}, {50, -10}, {1.0f, 0.2f}},
        {"the left half is not the pad's", {1280, 720}, {300, 400}, {50, -10}, {0, 0}},
        {"nor is the strip at the top", {1280, 720}, {1000, 50}, {50, -10}, {0, 0}},
        {"the fire button keeps its presses", {1280, 720}, {1200, 650}, {50, -10}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hud hud(c.screen);
        hud.frame({finger(SDL_FINGERDOWN, 7, c.down, Vec2(0), c.screen)});
        EXPECT_EQ(hud.look(), Vec2(0));
        hud.frame({finger(SDL_FINGERMOTION, 7, c.down + c.move, c.move, c.screen)});
        EXPECT_NEAR(hud.look().x, c.look.x, 1e-3);
        EXPECT_NEAR(hud.look().y, c.look.y, 1e-3);
        hud.frame({finger(SDL_FINGERUP, 7, c.down + c.move, Vec2(0), c.screen)});
        EXPECT_EQ(hud.look(), Vec2(0));
    }
}

TEST(TouchPad, ADragKeepsFeedingOutsideThePadUntilTheFingerLiftsAndEndsWhenSwitchedOff) {
    const Vec2 screen(1280, 720);
    Hud hud(screen);
    hud.frame({finger(SDL_FINGERDOWN, 1, {1000, 300}, Vec2(0), screen)});
    hud.frame({finger(SDL_FINGERMOTION, 1, {200, 300}, {-800, 0}, screen)});
    EXPECT_NEAR(hud.look().x, -16, 1e-3);
    EXPECT_EQ(hud.input->touches().size(), 1u);

    hud.pad->setEnabled(false);  // held off for a moment after a shot, as the level does
    hud.frame({finger(SDL_FINGERMOTION, 1, {250, 300}, {50, 0}, screen)});
    EXPECT_EQ(hud.look(), Vec2(0));
    hud.pad->setEnabled(true);
    hud.frame({finger(SDL_FINGERMOTION, 1, {300, 300}, {50, 0}, screen)});
    EXPECT_EQ(hud.look(), Vec2(0)) << "a drag cut off by the switch does not come back";
    hud.frame({finger(SDL_FINGERDOWN, 2, {1000, 300}, Vec2(0), screen),
               finger(SDL_FINGERMOTION, 2, {1010, 300}, {10, 0}, screen)});
    EXPECT_NEAR(hud.look().x, 0.2f, 1e-4);
}

TEST(TouchPad, TheMouseDragsAPadOnlyWhenThePadTakesIt) {
    Hud hud(Vec2(1280, 720));
    hud.frame(
        {mouse(SDL_MOUSEBUTTONDOWN, {1000, 400}, Vec2(0)), mouse(SDL_MOUSEMOTION, {1010, 400}, {10, 0})});
    EXPECT_EQ(hud.look(), Vec2(0));
    hud.frame({mouse(SDL_MOUSEBUTTONUP, {1010, 400}, Vec2(0))});
    hud.pad->acceptMouse = true;
    hud.frame(
        {mouse(SDL_MOUSEBUTTONDOWN, {1000, 400}, Vec2(0)), mouse(SDL_MOUSEMOTION, {1010, 400}, {10, 0})});
    EXPECT_NEAR(hud.look().x, 0.2f, 1e-4);
}

}  // namespace
