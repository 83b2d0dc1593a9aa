// Buttons: their bindings run in order through the registry, presses from the mouse and fingers
// reach only usable buttons, and a press the UI takes never reaches the game's input.

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/input/event_pump.h"
#include "engine/ui/button.h"
#include "engine/ui/method_binding.h"
#include "engine/ui/picture.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/test_env.h"

using namespace engine;
using ui_test::calls;

namespace {

// A 200 x 100 button in the middle of the reference screen on a panel, over a full-screen
// picture that blocks the pointer when asked to.
const char* kScene = R"json({"objects": [
    {"name": "Game", "components": [{"type": "Target"}]},
    {"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Backdrop", "components": [{"type": "Picture", "color": [0, 0, 0, 0.5]}]},
        {"name": "Panel", "children": [
            {"name": "Fire", "components": [
                {"type": "RectLayout", "size": [200, 100]},
                {"type": "Picture"},
                {"type": "Button",
                 "onPress": ["Game:Target.note(down)"],
                 "onRelease": ["Game:Target.note(up)"],
                 "onClick": ["Game:Target.count(3)", "Game:Target.toggle(true)", "Game:Target.plain",
                             "Game:Target.note(with spaces, and a comma)", "Game:Target.plain()"]}]}]}]}
]})json";

// Fixture for a game with an event pump and a UI system but no renderer. Positions in the tests
// are read against the 1280 x 720 reference screen, where the button spans 540..740 by 310..410,
// so 640, 360 is its centre.
class Buttons : public ::testing::Test {
  protected:
    void SetUp() override {
        // The scene names the Target type, so it has to be registered before the scene loads. The
        // list behind calls() is shared between tests and is emptied here, or an earlier test's
        // records would show up in this one.
        ui_test::registerTarget();
        calls().clear();
        pump = &t.game().addSubsystem(std::make_unique<EventPump>());
        // What the game's input would see below the UI.
        pump->addHandler(EventPump::kInput, [this](const SDL_Event& e) {
            // Counts presses but not releases, and returns false so that the event is left
            // untaken. A press the UI takes first leaves the count as it was.
            if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN) ++gameSawPresses;
            return false;
        });
        ui = &t.game().addSubsystem(std::make_unique<UiSystem>(t.game(), nullptr));
        t.writeScene("Menu", kScene);
        // A fatal failure in SetUp keeps gtest from running the test body, so no test goes looking
        // for a button in a scene that did not load.
        ASSERT_TRUE(t.game().loadSceneNow("Menu"));
        t.frames(1);
    }
    // Looks the button up afresh and dereferences it unchecked, so the path has to exist. Tests
    // also call this while the panel is inactive, so the lookup has to find hidden objects too.
    Button& fire() { return *t.scene().find("UI/Panel/Fire")->getComponent<Button>(); }
    // Sends a left-button event through the pump as if SDL had delivered it. Handlers run inside
    // inject, so a test can check the outcome on the next line without running a frame.
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        pump->inject(e);
    }
    // SDL gives finger positions as fractions of the window, so 0.5, 0.5 is the same point as 640,
    // 360 for the mouse. The id keeps fingers apart when several are down.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        pump->inject(e);
    }

    // The game owns the pump and the UI system. The two pointers below borrow them and are good
    // for as long as this member lives.
    testing_support::TestGame t;
    EventPump* pump = nullptr;
    UiSystem* ui = nullptr;
    int gameSawPresses = 0;
};

// One press, one release, then the five onClick bindings in scene order. "plain" and "plain()"
// leave the same record, and the argument with a comma arrives in one piece.
const std::vector<std::string> kFullClick = {
    "note:down", "note:up", "count:3", "toggle:true", "plain", "note:with spaces, and a comma", "plain"};

TEST_F(Buttons, ClickRunsPressReleaseAndClickBindingsInOrder) {
    EXPECT_TRUE(fire().click());
    EXPECT_EQ(calls(), kFullClick);
}

// An inactive parent and a cleared interactable flag each have to stop the button, so the panel is
// switched back on before the second half tests the flag alone.
TEST_F(Buttons, OnAnInactivePanelOrWhenNotInteractableNothingRuns) {
    t.scene().find("UI/Panel")->setActive(false);
    EXPECT_FALSE(fire().click());
    mouse(SDL_MOUSEBUTTONDOWN, 640, 360);
    mouse(SDL_MOUSEBUTTONUP, 640, 360);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(gameSawPresses, 1) << "a press where no UI is goes on to the game";

    t.scene().find("UI/Panel")->setActive(true);
    fire().interactable = false;
    EXPECT_FALSE(fire().click());
    EXPECT_TRUE(calls().empty());
}

TEST_F(Buttons, MousePressOnTheButtonIsTakenFromTheGame) {
    mouse(SDL_MOUSEBUTTONDOWN, 640, 360);
    EXPECT_TRUE(fire().isPressed());
    EXPECT_EQ(calls(), (std::vector<std::string>{"note:down"}));
    // The release lands on another point still inside 540..740 by 310..410, so it completes the
    // click.
    mouse(SDL_MOUSEBUTTONUP, 700, 380);
    EXPECT_EQ(calls(), kFullClick);
    EXPECT_EQ(gameSawPresses, 0);
}

TEST_F(Buttons, LettingGoAwayFromTheButtonReleasesWithoutAClick) {
    // Near the button's top left corner but inside it, while the release at 100, 100 is well
    // outside. onRelease still runs, to pair with onPress, and onClick does not.
    mouse(SDL_MOUSEBUTTONDOWN, 560, 330);
    mouse(SDL_MOUSEBUTTONUP, 100, 100);
    EXPECT_EQ(calls(), (std::vector<std::string>{"note:down", "note:up"}));
    EXPECT_FALSE(fire().isPressed());
}

TEST_F(Buttons, FingersPressAndReleaseOnTheirOwn) {
    // Two fingers: one holds the button, one lands beside it and goes to the game.
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    // Lands at 128, 72 on the reference screen, clear of the button. When this finger lifts, the
    // button has to stay held, because finger 7 is the one that pressed it.
    finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
    EXPECT_EQ(gameSawPresses, 1);
    finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    EXPECT_TRUE(fire().isPressed());
    finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    EXPECT_EQ(calls(), kFullClick);
}

// Whatever onPress started in the game has to be ended by onRelease, even when the button can no
// longer be seen. The release comes without a click.
TEST_F(Buttons, APanelHiddenWhileHeldStillGetsItsRelease) {
    mouse(SDL_MOUSEBUTTONDOWN, 640, 360);
    t.scene().find("UI/Panel")->setActive(false);
    mouse(SDL_MOUSEBUTTONUP, 640, 360);
    EXPECT_EQ(calls(), (std::vector<std::string>{"note:down", "note:up"}));
}

TEST_F(Buttons, ABlockingPictureTakesThePointerButDoesNothing) {
    t.scene().find("UI/Backdrop")->getComponent<Picture>()->blocksPointer = true;
    // Outside the button but on the full-screen backdrop, which now takes the press.
    mouse(SDL_MOUSEBUTTONDOWN, 50, 50);
    EXPECT_EQ(gameSawPresses, 0);
    EXPECT_TRUE(calls().empty());
}

struct BadBinding {
    const char* binding;
    // Part of the expected log line, matched as a substring.
    const char* logged;
};

void PrintTo(const BadBinding& c, std::ostream* os) {
    *os << c.binding;
}

// Buttons already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would add a second Test base.
class BrokenBindings : public Buttons, public ::testing::WithParamInterface<BadBinding> {};

TEST_P(BrokenBindings, AreReportedWithTheButtonAndTheRestStillRun) {
    // The broken binding goes first, so the record left by the second one shows that a failure
    // does not end the list.
    fire().onClick = {GetParam().binding, "Game:Target.plain"};
    // With the press and release lists empty, calls() holds just what onClick did.
    fire().onPress.clear();
    fire().onRelease.clear();
    LogCapture log;
    EXPECT_TRUE(fire().click());
    EXPECT_EQ(calls(), (std::vector<std::string>{"plain"}));
    // Has to stop the test here, since the checks below index the first log line.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines()[0].find("button UI/Panel/Fire onClick: "), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(GetParam().logged), std::string::npos) << log.lines()[0];
}

// The cases fail at different stages: finding the object, its component or the method, converting
// or accepting the argument, and reading the text itself. The bindings hold colons and brackets,
// which gtest does not accept in test names, so names are made by caseName.
INSTANTIATE_TEST_SUITE_P(
    Buttons, BrokenBindings,
    ::testing::Values(BadBinding{"Nobody:Target.plain", "no object at \"Nobody\""},
                      BadBinding{"Game:Camera.plain", "\"Game\" has no Camera component"},
                      BadBinding{"Game:Target.jump", "Target has no method jump"},
                      BadBinding{"Game:Target.count(many)", "argument of Target.count: expected an integer"},
                      BadBinding{"Game:Target.plain(1)", "Target.plain takes no single argument"},
                      BadBinding{"Game:Target.count(1", "must end with ')'"},
                      BadBinding{"Game:Target", "expected PATH:Type.Method"}),
    [](const auto& info) { return testing_support::caseName(info.index, info.param.binding); });

TEST(MethodBinding, ReadsPathsStaticTargetsAndArguments) {
    struct Case {
        const char* text;
        const char* path;
        const char* type;
        const char* method;
        const char* argument;  // null: none
    };
    // Paths may hold slashes and spaces, and text without a colon gives an empty path. Empty
    // brackets mean no argument. Just the outer pair is stripped, so "c((1, 2, 3))" keeps "(1, 2,
    // 3)".
    const Case cases[] = {
        {"Canvas/Pause Panel:GamePlayManager.pauseGame", "Canvas/Pause Panel", "GamePlayManager", "pauseGame",
         nullptr},
        {"Menu:LevelSelection.selectLevel(12)", "Menu", "LevelSelection", "selectLevel", "12"},
        {"Rig:Gun.ZoomDelta(-1)", "Rig", "Gun", "ZoomDelta", "-1"},
        {"Application.quit()", "", "Application", "quit", nullptr},
        {"A:B.c((1, 2, 3))", "A", "B", "c", "(1, 2, 3)"},
    };
    for (const Case& c : cases) {
        MethodBinding b;
        std::string error;
        ASSERT_TRUE(MethodBinding::parse(c.text, b, error)) << c.text << ": " << error;
        EXPECT_EQ(b.path(), c.path) << c.text;
        EXPECT_EQ(b.typeName(), c.type) << c.text;
        EXPECT_EQ(b.method(), c.method) << c.text;
        EXPECT_EQ(b.argument().has_value(), c.argument != nullptr) << c.text;
        // The check above does not stop the test on failure, so both sides are tested before they
        // are dereferenced.
        if (c.argument && b.argument()) {
            EXPECT_EQ(*b.argument(), c.argument) << c.text;
        }
    }
    // A static target leaves out the colon as well as the path, so a colon with nothing before it
    // is an error. So are an empty type or method, a space in the type name and empty text.
    for (const char* bad : {":Target.plain", "Game:.plain", "Game:Target.", "Game:Tar get.plain", ""}) {
        MethodBinding b;
        std::string error;
        EXPECT_FALSE(MethodBinding::parse(bad, b, error)) << bad;
    }
}

}  // namespace
