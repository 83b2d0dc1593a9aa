// The score pop holds the shot's points, then fades; only the time it is on screen counts.

#include "game/play/score_pop.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "tests/support/test_env.h"

using namespace engine;

namespace {

TEST(ScorePop, HoldsThenFadesCountingOnlyTheTimeItIsSeen) {
    testing_support::TestGame t;
    t.writeScene("Hud", R"({"objects": [{"name": "HUD", "components": [{"type": "Canvas"}], "children": [
        {"name": "Pop", "components": [{"type": "Label", "color": [1, 0.85, 0.2, 1], "shadow": "#000000b0"},
                                       {"type": "ScorePop", "holdSeconds": 1, "fadeSeconds": 0.5}]}]}]})");
    ASSERT_TRUE(t.game().loadSceneNow("Hud"));
    t.frames(1);
    auto& pop = *t.scene().find("HUD/Pop")->getComponent<game::ScorePop>();
    auto& label = *t.scene().find("HUD/Pop")->getComponent<Label>();
    EXPECT_EQ(label.color.a, 0) << "nothing scored yet";
    pop.restart();
    EXPECT_EQ(label.color.a, 1);
    // Slow motion does not stretch it: the hold is real time.
    t.game().clock().setScale(0.1f);
    t.frames(54);
    EXPECT_EQ(pop.strength(), 1);
    // While the bullet camera has the view the HUD is away, and the pop waits.
    t.scene().find("HUD")->getComponent<Canvas>()->setEnabled(false);
    t.frames(120);
    t.scene().find("HUD")->getComponent<Canvas>()->setEnabled(true);
    t.frames(12);
    EXPECT_NEAR(pop.strength(), 0.8f, 0.05f);
    EXPECT_NEAR(label.color.a, 0.8f, 0.05f);
    EXPECT_NEAR(label.shadow.a, 0.8f * 0xb0 / 255.0f, 0.05f);
    t.frames(30);
    EXPECT_EQ(label.color.a, 0);
    EXPECT_EQ(label.shadow.a, 0);
    pop.restart();
    EXPECT_EQ(label.color.a, 1);
}

}  // namespace
