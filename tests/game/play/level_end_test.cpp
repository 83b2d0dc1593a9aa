// What holds once a level has failed, whichever way: the fail panel naming the cause, time
// frozen even with the bullet camera easing out of slow motion in the same frame, pause and
// resume doing nothing, the rifle's controls reaching nothing and the finish checkpoint no longer
// counting.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_subsystem.h"
#include "engine/ui/label.h"
#include "game/ballistics/as_action_camera.h"
#include "game/ballistics/hit_normal.h"
#include "game/play/game_play_manager.h"
#include "game/shooting/fire_controls.h"
#include "game/shooting/gun.h"
#include "game/shooting/gun_handdle.h"
#include "game/state/game_constants.h"
#include "game/world/enemy_check_points.h"
#include "game/world/obstacles.h"
#include "tests/support/test_env.h"

using namespace engine;
using namespace game;

namespace {

// The bullet camera comes after the supervisor, so its easing runs later in the same frame.
constexpr const char* kScene = R"({"objects": [
  {"name": "Player", "tag": "Player", "components": [{"type": "BoxCollider"}, {"type": "RigidBody", "useGravity": false},
     {"type": "GunHanddle", "FPScamera": "Player/View"}, {"type": "FireControls"}],
   "children": [{"name": "View", "components": [{"type": "Camera"}]},
                {"name": "Rifle", "components": [{"type": "Gun"}]}]},
  {"name": "HUD"}, {"name": "Pause", "active": false}, {"name": "Fail", "active": false},
  {"name": "Hint", "components": [{"type": "Label", "text": "authored"}]},
  {"name": "Innocent", "tag": "hit_body", "components": [{"type": "BoxCollider"}, {"type": "Hit_Normal", "num": 1}]},
  {"name": "Runner", "tag": "enemy", "position": [50, 0, 50], "components": [{"type": "BoxCollider"}]},
  {"name": "Next", "active": false},
  {"name": "Finish", "tag": "enemyFinish", "position": [100, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
     {"type": "EnemyCheckPoints", "nextCheckPoint": "Next"}]},
  {"name": "Cliff", "tag": "End", "position": [200, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Obstacles"}]},
  {"name": "System", "components": [{"type": "LevelManager", "gpm": "System", "guns": ["Player/Rifle"]},
     {"type": "GamePlayManager", "player": "Player", "mainGun": "Player/Rifle", "mainCanvas": "HUD",
      "pausePanel": "Pause", "levelFailPanel": "Fail", "failCauseText": "Hint", "lm": "System"}]},
  {"name": "ActionCamera", "components": [{"type": "Camera", "enabled": false}, {"type": "AS_ActionCamera"}]}
]})";

class LevelEndTest : public ::testing::Test {
  public:
    LevelEndTest() {
        GameConstants::setDefaults();
        GameConstants::activeLevel = 1;
        t.game().addSubsystem(std::make_unique<PhysicsSubsystem>());
        t.writeScene("End", kScene);
        load();
    }
    void load() {
        ASSERT_TRUE(t.game().loadSceneNow("End"));
        t.frames(1);
        gpm = t.scene().findObjectOfType<GamePlayManager>();
        camera = t.scene().findObjectOfType<AS_ActionCamera>();
        gun = t.scene().findObjectOfType<Gun>();
    }
    template <class T>
    T& at(const char* path) {
        return *t.scene().find(path)->getComponent<T>();
    }
    Collider& collider(const char* path) { return at<Collider>(path); }

    testing_support::TestGame t;
    GamePlayManager* gpm = nullptr;
    AS_ActionCamera* camera = nullptr;
    Gun* gun = nullptr;
};

TEST_F(LevelEndTest, AFailureStaysFrozenAndTakesTheControlsAwayWhateverEndedIt) {
    struct Case {
        const char* cause;
        std::function<void(LevelEndTest&)> end;
        const char* says;
    };
    const Case cases[] = {
        {"bullets spent", [](LevelEndTest& f) { f.gun->Clip = 0; },
         "Out of bullets short of the first star."},
        {"innocent hit", [](LevelEndTest& f) { f.at<Hit_Normal>("Innocent").failed(); },
         "An innocent bystander was hit."},
        {"enemy escaped",
         [](LevelEndTest& f) {
             auto& finish = f.at<EnemyCheckPoints>("Finish");
             finish.triggerEntered(f.collider("Runner"));
             f.t.scene().find("Finish")->setActive(true);
             finish.triggerEntered(f.collider("Runner"));
         },
         "An enemy got away."},
        {"fail volume",
         [](LevelEndTest& f) {
             f.at<Obstacles>("Cliff").triggerEntered(f.collider("Player"));
             f.t.seconds(1.1);
         },
         "You walked into danger."},
        {"a scene event", [](LevelEndTest& f) { f.gpm->GameOver(); }, "authored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        load();
        // A shot in slow motion, easing back towards normal speed.
        camera->SlowmotionNow(0.2f, 100);
        t.frames(3);
        c.end(*this);
        // What runs after the end in the same frame: the bullet camera's easing.
        camera->frame();
        t.frames(1);
        ASSERT_TRUE(gpm->adCheck);
        EXPECT_TRUE(t.scene().find("Fail")->activeSelf());
        EXPECT_EQ(at<Label>("Hint").text, c.says);
        camera->frame();
        t.frames(60);
        EXPECT_EQ(t.game().clock().scale(), 0);

        gpm->pauseGame();
        EXPECT_FALSE(t.scene().find("Pause")->activeSelf());
        gpm->resumeGame();
        EXPECT_EQ(t.game().clock().scale(), 0);

        const int ammo = gun->AmmoIn;
        at<FireControls>("Player").shoot();
        at<GunHanddle>("Player").Reload();
        EXPECT_EQ(gun->AmmoIn, ammo);
        EXPECT_EQ(gun->gunState, Gun::kReady);

        auto& finish = at<EnemyCheckPoints>("Finish");
        const int counted = finish.enemyHitCount;
        t.scene().find("Finish")->setActive(true);
        finish.triggerEntered(collider("Runner"));
        EXPECT_EQ(finish.enemyHitCount, counted);

        // Leaving the level starts time again.
        gpm->restartGame();
        t.frames(2);
        EXPECT_EQ(t.game().clock().scale(), 1);
        EXPECT_FALSE(t.game().clock().frozen());
    }
}

TEST_F(LevelEndTest, NoFullScreenAdStartsOverTheBulletCameraOrTheEndBeforeItsPanel) {
    int asked = 0;
    const int sink = Log::addSink(
        [&](LogLevel, const std::string& line) { asked += line.find("ads: show") != std::string::npos; });
    // The last bullet spent below the first star while the bullet camera follows the shot.
    camera->SlowmotionNow(0.2f, 100);
    camera->ActionBullet(0.5f);
    t.frames(2);
    gun->Clip = 0;
    t.frames(2);
    ASSERT_TRUE(gpm->adCheck);
    EXPECT_EQ(asked, 0);
    // The camera gives the view back (on real time, though the game is frozen): the ad comes.
    t.frames(40);
    EXPECT_EQ(asked, 1);

    // Paused while the end is being shown (decided, its panel not yet up): the pause ad waits
    // for the result panel.
    load();
    asked = 0;
    GameConstants::score = GameConstants::threeStar[0];
    t.frames(1);
    ASSERT_TRUE(gpm->oneTimeCheck);
    gpm->pauseGame();
    t.frames(5);
    EXPECT_EQ(asked, 0);
    gpm->resumeGame();
    t.seconds(4.1);
    ASSERT_TRUE(gpm->adCheck);
    t.frames(1);
    EXPECT_EQ(asked, 1);
    Log::removeSink(sink);
}

TEST_F(LevelEndTest, PauseHoldsTimeAgainstTheBulletCameraUntilResumed) {
    camera->SlowmotionNow(0.2f, 100);
    t.frames(3);
    gpm->pauseGame();
    camera->frame();
    t.frames(30);
    EXPECT_EQ(t.game().clock().scale(), 0);
    EXPECT_TRUE(t.scene().find("Pause")->activeSelf());
    gpm->resumeGame();
    EXPECT_EQ(t.game().clock().scale(), 1);
    EXPECT_FALSE(t.scene().find("Pause")->activeSelf());
}

}  // namespace
