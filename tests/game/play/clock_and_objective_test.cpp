// The countdown clock's start times, display and run-out, and the objective box's texts.

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/ui/label.h"
#include "game/play/dialog_script.h"
#include "game/play/timer.h"
#include "game/state/game_constants.h"
#include "tests/support/test_env.h"

using namespace engine;
using namespace game;

namespace {

// Three bands: 90 s for levels 1 to 3, 180 s for 4 and 5, and 300 s from level 6. The cases sit on
// the edges.
TEST(Timer, StartsFromTheLevelsTime) {
    struct Case {
        int level;
        float seconds;
    };
    for (Case c :
         {Case{1, 90}, Case{2, 90}, Case{3, 90}, Case{4, 180}, Case{5, 180}, Case{6, 300}, Case{40, 300}})
        EXPECT_EQ(Timer::startTimeOf(c.level), c.seconds) << c.level;
}

TEST(Timer, ShowsWholeMinutesAndSecondsNeverSixty) {
    testing_support::TestGame t;
    // Label and Timer share one object, and the timer's text reference names that same object.
    t.writeScene("Clock", R"({"objects": [{"name": "Clock", "components": [
        {"type": "Label"}, {"type": "Timer", "text": "Clock"}]}]})");
    // Set before loading, since the clock takes its start time from the active level. Level 2
    // gives 90 s, still shown as 1:30 after the first frame.
    GameConstants::activeLevel = 2;
    ASSERT_TRUE(t.game().loadSceneNow("Clock"));
    t.frames(1);
    Label& label = *t.scene().find("Clock")->getComponent<Label>();
    Timer& timer = *t.scene().findObjectOfType<Timer>();
    EXPECT_EQ(label.text, "1:30");

    struct Case {
        float timeLeft;
        const char* shown;
    };
    // One frame of 1/60 s comes off before the clock shows.
    const float frame = 1.0f / 60;
    // Seconds are rounded within their minute but held at 59: 89.6 is 1 min 29.6 s and shows 1:30,
    // while 59.7 would round to 60 and shows 0:59.
    for (Case c : {Case{59.7f, "0:59"}, Case{89.6f, "1:30"}, Case{7.4f, "0:07"}, Case{60.49f, "1:00"},
                   Case{0.4f, "0:00"}}) {
        timer.timeLeft = c.timeLeft + frame;
        t.frames(1);
        EXPECT_EQ(label.text, c.shown) << c.timeLeft;
    }
    // Less than one frame of 0.0167 s, so the next frame runs the clock out.
    timer.timeLeft = 0.005f;
    t.frames(1);
    EXPECT_TRUE(timer.stop);
    EXPECT_EQ(label.text, "0:00");
    // Half a second more must neither take the display below zero nor start it again.
    t.frames(30);
    EXPECT_EQ(label.text, "0:00");
}

struct BoxCase {
    int mode, level;
    const char* text;
};

// Loads an objective box (authored "authored") beside `others` once per case, armed with the
// case's mode and level, and checks the box's text.
void expectBoxTexts(const std::string& others, std::initializer_list<BoxCase> cases) {
    testing_support::TestGame t;
    t.writeScene(
        "Box",
        R"({"objects": [{"name": "Box", "components": [{"type": "DialogScript", "dialogText": "Box/Text"}],
        "children": [{"name": "Text", "components": [{"type": "Label", "text": "authored"}]}]})" +
            others + "]}");
    for (BoxCase c : cases) {
        GameConstants::activeMode = c.mode;
        GameConstants::activeLevel = c.level;
        // Loading again for each case puts "authored" back, so a text written by the previous case
        // cannot pass for this one.
        ASSERT_TRUE(t.game().loadSceneNow("Box"));
        t.frames(1);
        EXPECT_EQ(t.scene().find("Box/Text")->getComponent<Label>()->text, c.text)
            << c.mode << " " << c.level;
    }
    // The mode is static and would otherwise carry over into later tests.
    GameConstants::activeMode = 1;
}

TEST(DialogScript, WritesTheObjectiveOfTheModeAndLevel) {
    // Texts are compared exactly, with their double spaces and uneven exclamation marks.
    // "authored" means the script left the label alone: in mode 1 from level 11, and in mode 3.
    // Mode 2 ignores the level, even 41.
    expectBoxTexts("", {{1, 1, "Destroy  1 Robot !!"},
                        {1, 2, "Destroy  1 Tank !! !"},
                        {1, 3, "Destroy  1 Mech Robot !!!"},
                        {1, 4, "Destroy  1 Enemies !!"},
                        {1, 7, "Destroy  3 Enemies !!!"},
                        {1, 10, "Destroy  6 Enemies !!!"},
                        {1, 11, "authored"},
                        {1, 40, "authored"},
                        {2, 3, "Roam Free No Boundries Restricted !!  Do Whatever you want to !!"},
                        {2, 41, "Roam Free No Boundries Restricted !!  Do Whatever you want to !!"},
                        {3, 1, "authored"}});
}

// A level past the tenth brings its own objective in its file; the fixed texts and free roam win.
TEST(LevelObjective, WritesItsTextIntoTheBoxForLevelsPastTheTenthInTheLevelsMode) {
    expectBoxTexts(
        R"(, {"name": "Level", "components": [{"type": "LevelObjective", "text": "Stop the convoy !!"}]})",
        {{1, 12, "Stop the convoy !!"},
         {1, 40, "Stop the convoy !!"},
         {1, 5, "Destroy  2 Enemies !!!"},
         {1, 41, "authored"},
         {2, 12, "Roam Free No Boundries Restricted !!  Do Whatever you want to !!"}});
}

}  // namespace
