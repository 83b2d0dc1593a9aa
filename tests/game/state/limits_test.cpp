// Saved and shared numbers at the limits of int, on the shipped scenes: balances and scores stop
// at the top instead of wrapping negative, and a level, rifle or preset number past its range
// comes back into it. Each case wrapped (and tripped the undefined-behaviour sanitizer) before.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "app/subsystems.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigid_body.h"
#include "engine/prefs/preference_store.h"
#include "game/ballistics/as_action_camera.h"
#include "game/ballistics/as_bullet.h"
#include "game/ballistics/hit_normal.h"
#include "game/frontend/character_selection.h"
#include "game/frontend/daily_reward_script.h"
#include "game/frontend/vehicle_selection.h"
#include "game/play/game_play_manager.h"
#include "game/state/game_constants.h"
#include "tests/support/test_env.h"

using namespace engine;
using game::GameConstants;

namespace {

// Each case gets one of these: a game of its own, with short ways to its saved values and to a
// component of the open scene.
struct Limits {
    testing_support::TestGame t;
    PreferenceStore& prefs() { return t.game().prefs(); }
    template <class T>
    T& the() {
        T* found = t.scene().findObjectOfType<T>(true);
        EXPECT_NE(found, nullptr);
        return *found;
    }
};

// One row of the table. before runs ahead of the scene load and act one frame after it, and either
// may be null; read is called without a check, so each row must set it.
struct Case {
    const char* what;
    const char* scene;
    std::function<void(Limits&)> before;  // saved and shared values before the scene opens
    std::function<void(Limits&)> act;     // what the player (or a scene value) does then
    std::function<int(Limits&)> read;
    int expected;
};

int savedCoins(Limits& l) {
    return l.prefs().getInt(GameConstants::currency, 0);
}

// A hit on level 1's first scoring target, handed over as a bullet's pass would.
void hitATarget(Limits& l) {
    // Takes the first match the scene returns. The slash that ends the prefix keeps the match to
    // objects inside that level's own branch.
    game::Hit_Normal* target = nullptr;
    for (game::Hit_Normal* h : l.t.scene().findObjectsOfType<game::Hit_Normal>())
        if (!target && h->object().path().starts_with("Levels/Level 01/")) target = h;
    // ASSERT leaves this helper only, and the case goes on to its read. The score is then still
    // INT_MAX - 1, so the case fails there too.
    ASSERT_NE(target, nullptr);
    // The bullet is a bare object whose body ignores gravity. No flight is simulated: the hit is
    // filled in by hand with the point and object, and OnHit is called directly.
    SceneObject& shot = l.t.scene().createObject("Bullet");
    shot.addComponent<RigidBody>().setUseGravity(false);
    RaycastHit hit;
    hit.point = target->transform().position();
    hit.object = &target->object();
    target->OnHit(hit, shot.addComponent<game::AS_Bullet>());
}

TEST(Limits, NumbersStopAtTheirLimitsAndIndexesComeBackIntoRange) {
    // Start values are picked so that a plain sum would leave int. For the daily claim, 2147482647
    // + 1500 is 2147484147, which is 500 past INT_MAX, so the balance has to stop at 2147483647.
    const Case cases[] = {
        {"a daily claim of 1500 onto 2147482647 coins", "MainMenu",
         [](Limits& l) { l.prefs().setInt(GameConstants::currency, 2147482647); },
         [](Limits& l) { l.the<game::DailyRewardScript>().OnClaimPrizeDailyRewards(1); }, savedCoins,
         INT_MAX},
        {"level 1's 330 coins onto 2147483547", "GamePlay",
         [](Limits& l) { l.prefs().setInt(GameConstants::currency, 2147483547); },
         [](Limits& l) {
             // The cash has to be set before LevelComplete, which banks it: 2147483547 + 330 would
             // be 2147483877, 230 past INT_MAX.
             auto& manager = l.the<game::GamePlayManager>();
             manager.cash = 330;
             manager.LevelComplete();
         },
         savedCoins, INT_MAX},
        {"a hit onto a score at the top", "GamePlay", nullptr,
         [](Limits& l) {
             // One below the top, so a hit that scores nothing leaves INT_MAX - 1 and fails, while
             // one worth several points would wrap if it were simply added.
             GameConstants::score = INT_MAX - 1;
             hitATarget(l);
         },
         [](Limits&) { return GameConstants::score; }, INT_MAX},
        {"the next level after the top of int", "GamePlay",
         [](Limits&) { GameConstants::activeLevel = INT_MAX; },
         [](Limits& l) { l.the<game::GamePlayManager>().nextLevel(); },
         [](Limits&) { return GameConstants::activeLevel; }, 41},
        {"the level opened after the top of int", "GamePlay",
         [](Limits&) { GameConstants::activeLevel = INT_MAX; },
         [](Limits& l) { l.the<game::GamePlayManager>().nextLevel(); },
         [](Limits& l) { return l.prefs().getInt(GameConstants::unlockedLevels, 0); }, 41},
        {"level selection's rifle from a saved choice at the top", "LevelSelection",
         [](Limits& l) { l.prefs().setInt(GameConstants::lastActiveGun, INT_MAX); }, nullptr,
         [](Limits&) { return GameConstants::activeCharacter; }, 1},
        {"level selection's rifle from a saved choice below the rifles", "LevelSelection",
         [](Limits& l) { l.prefs().setInt(GameConstants::lastActiveGun, -3); }, nullptr,
         [](Limits&) { return GameConstants::activeCharacter; }, 1},
        {"the gun shop opening on a saved choice at the top", "CharacterSelection",
         [](Limits& l) { l.prefs().setInt(GameConstants::lastActiveGun, INT_MAX); }, nullptr,
         [](Limits& l) { return l.the<game::CharacterSelection>().currentCharacter; }, 1},
        {"the gun shop's previous rifle from the bottom of int", "CharacterSelection", nullptr,
         [](Limits& l) {
             // One less than INT_MIN does not fit in int, so stepping back must not subtract first
             // and check the range afterwards. From below the range the step lands on the last
             // rifle, 5.
             auto& shop = l.the<game::CharacterSelection>();
             shop.currentCharacter = INT_MIN;
             shop.prevCar();
         },
         [](Limits& l) { return l.the<game::CharacterSelection>().currentCharacter; }, 5},
        {"the car after the top of int", "VehicleSelection", nullptr,
         [](Limits& l) {
             // The mirror of the shop's case: one more than INT_MAX does not fit, and the step has
             // to come round to the first car, 1.
             auto& garage = l.the<game::VehicleSelection>();
             garage.currentCar = INT_MAX;
             garage.nextCar();
         },
         [](Limits& l) { return l.the<game::VehicleSelection>().currentCar; }, 1},
        {"the bullet camera's style after the top of int", "GamePlay", nullptr,
         [](Limits& l) {
             // The style changes through the button, not a call, so a frame has to run for the
             // press to be noticed before the index is read.
             l.the<game::AS_ActionCamera>().PresetIndex = INT_MAX;
             Input::of(l.t.game()).setButton("CameraStyle", true);
             l.t.frames(1);
         },
         [](Limits& l) { return l.the<game::AS_ActionCamera>().PresetIndex; }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew inside the loop, so the scene and subsystems of one case are gone before the
        // next begins.
        Limits l;
        l.t.useShippedAssets();
        app::AppOptions options;
        options.headless = true;
        ASSERT_TRUE(app::addSubsystems(l.t.game(), options));
        // The shared values are static and outlive each game, so they are reset here. Level 1 is
        // set before the row's own step because two rows replace it with INT_MAX.
        GameConstants::setDefaults();
        GameConstants::activeLevel = 1;
        if (c.before) c.before(l);
        // Loading comes after the saved values are written: the rows without an act test only what
        // the scene makes of them while it opens and runs its first frame.
        ASSERT_TRUE(l.t.game().loadSceneNow(c.scene));
        l.t.frames(1);
        if (c.act) c.act(l);
        EXPECT_EQ(c.read(l), c.expected);
    }
    // The last case leaves its changes in the static values, which later tests in the same process
    // would otherwise inherit.
    GameConstants::setDefaults();
}

}  // namespace
