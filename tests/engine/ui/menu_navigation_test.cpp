// Keyboard and gamepad focus over menu buttons: the first move shows the focus, moves pick the
// nearest button in their direction, submit clicks the focused one, a modal panel keeps the
// focus inside it, a pointer press hides the focus, an ad's buttons never take it, and a panel
// that covers the focused button hides the focus and keeps submit from pressing it.

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/menu_navigation.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/test_env.h"

using namespace engine;
using ui_test::calls;

namespace {

std::string button(const char* name, int x, int y, bool interactable = true, bool steps = false,
                   bool navigable = true) {
    const std::string stepping = steps ? std::string(R"j(, "onLeft": ["Game:Target.note(less)"],
        "onRight": ["Game:Target.note(more)"])j")
                                       : "";
    return std::string(R"({"name": ")") + name +
           R"(", "components": [{"type": "RectLayout", "anchorMin": [0, 0],
        "anchorMax": [0, 0], "pivot": [0, 0], "offset": [)" +
           std::to_string(x) + ", " + std::to_string(y) +
           R"(], "size": [100, 50]}, {"type": "Picture"}, {"type": "Button", "interactable": )" +
           (interactable ? "true" : "false") + ", \"navigable\": " + (navigable ? "true" : "false") +
           ", \"onClick\": [\"Game:Target.note(" + name + ")\"]" + stepping + "}]}";
}

// A 3 x 2 grid (B2 not usable, beside C1 an arrow for the mouse alone), a slider that steps below
// it, an ad's banner above it, a modal dialog with two buttons and a loading screen, closed at
// first.
std::string scene() {
    return R"({"objects": [{"name": "Game", "components": [{"type": "Target"}]},
        {"name": "UI", "components": [{"type": "Canvas"}, {"type": "MenuNavigation", "first": "UI/B1"}],
         "children": [)" +
           button("A1", 100, 100) + "," + button("B1", 300, 100) + "," + button("C1", 500, 100) + "," +
           button("Arrow", 640, 100, true, false, false) + "," + button("A2", 100, 300) + "," +
           button("B2", 300, 300, false) + "," + button("C2", 500, 320) + "," +
           button("Vol", 500, 420, true, true) + "," + button("Banner", 300, 0, true, false, false) + "," +
           R"({"name": "Dialog", "active": false, "components": [{"type": "Picture", "blocksPointer": true}],
              "children": [)" +
           button("Yes", 300, 500) + "," + button("No", 450, 500) + "]}," +
           R"({"name": "Loading", "active": false, "components": [{"type": "Picture", "blocksPointer": true}]}]}]})";
}

class MenuFocus : public ::testing::Test {
  protected:
    void SetUp() override {
        ui_test::registerTarget();
        calls().clear();
        ui = &t.game().addSubsystem(std::make_unique<UiSystem>(t.game(), nullptr));
        t.writeScene("Menu", scene());
        ASSERT_TRUE(t.game().loadSceneNow("Menu"));
        t.frames(1);
        nav = t.scene().findObjectOfType<MenuNavigation>();
        ASSERT_NE(nav, nullptr);
    }
    std::string focused() const { return ui->focus() ? ui->focus()->object().name() : "none"; }
    void tap(const char* name) {
        Input::of(t.game()).tap(name);
        t.frames(2);
    }
    testing_support::TestGame t;
    UiSystem* ui = nullptr;
    MenuNavigation* nav = nullptr;
};

TEST_F(MenuFocus, MovesReachTheNearestUsableButtonInTheirDirection) {
    EXPECT_EQ(focused(), "none");
    struct Step {
        const char* input;
        const char* focus;
    };
    const Step steps[] = {
        {"UiRight", "B1"},                     // the first move only shows the focus where the menu starts
        {"UiRight", "C1"}, {"UiRight", "C1"},  // nothing further right for the keys: it stays
        {"UiDown", "C2"},  {"UiLeft", "A2"},   // past the button that cannot be pressed
        {"UiUp", "A1"},    {"UiDown", "A2"},  {"UiRight", "C2"},
        {"UiDown", "Vol"}, {"UiLeft", "Vol"}, {"UiRight", "Vol"},  // it steps instead of giving up the focus
        {"UiUp", "C2"},
    };
    for (const Step& s : steps) {
        tap(s.input);
        EXPECT_EQ(focused(), s.focus) << "after " << s.input;
    }
    tap("UiDown");
    tap("UiSubmit");
    EXPECT_EQ(calls(), (std::vector<std::string>{"note:less", "note:more", "note:Vol"}));
}

TEST_F(MenuFocus, AnAdNeverTakesTheFocusAndACoveringPanelHidesIt) {
    // Up from the top row: the banner lies that way, but it is the ad's.
    tap("UiDown");
    ASSERT_EQ(focused(), "B1");
    tap("UiUp");
    EXPECT_EQ(focused(), "B1");
    // The loading screen comes up over the focused button: no box drawn round it, and submit
    // presses nothing through it.
    auto focusBoxes = [&] {
        DrawList2D out;
        ui->paint(t.scene(), out);
        return std::count_if(out.items().begin(), out.items().end(),
                             [&](const DrawItem& d) { return d.color == ui->focusColor; });
    };
    EXPECT_EQ(focusBoxes(), 4);
    t.scene().find("UI/Loading")->setActive(true);
    EXPECT_EQ(focusBoxes(), 0);
    tap("UiSubmit");
    EXPECT_TRUE(calls().empty());
    t.scene().find("UI/Loading")->setActive(false);
    EXPECT_EQ(focusBoxes(), 4);
}

TEST_F(MenuFocus, AModalPanelKeepsTheFocusAndAPointerPressHidesIt) {
    tap("UiDown");
    ASSERT_EQ(focused(), "B1");
    t.scene().find("UI/Dialog")->setActive(true);
    tap("UiLeft");
    EXPECT_EQ(focused(), "Yes") << "the focus moves into the dialog";
    tap("UiUp");
    EXPECT_EQ(focused(), "Yes") << "nothing under the dialog can take it";
    tap("UiRight");
    EXPECT_EQ(focused(), "No");
    tap("UiSubmit");
    EXPECT_EQ(calls(), std::vector<std::string>{"note:No"});
    ui->pointerDown(-1, {5, 5});
    EXPECT_EQ(focused(), "none");
    EXPECT_FALSE(nav->press());
}

}  // namespace
