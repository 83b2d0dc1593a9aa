// Walkers on waypoint chains, the enemy route's finish checkpoint and the "End" fail volume.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_subsystem.h"
#include "engine/physics/rigid_body.h"
#include "game/play/game_play_manager.h"
#include "game/state/game_constants.h"
#include "game/world/enemy_check_points.h"
#include "game/world/my_way_point.h"
#include "game/world/obstacles.h"
#include "game/world/scaling_object.h"
#include "tests/support/test_env.h"

using namespace engine;
using namespace game;

namespace {

// The finish is left without its supervisor, as in a level file: it finds the scene's own.
constexpr const char* kScene = R"({"objects": [
  {"name": "Chain", "children": [{"name": "W0", "position": [0, 0, 4]}, {"name": "W1", "position": [4, 0, 4]},
                                 {"name": "W2", "position": [4, 0, 0]}]},
  {"name": "Forward", "components": [{"type": "MyWayPoint", "path": "Chain", "speed": 4, "minDistance": 0.2}]},
  {"name": "Reverse", "components": [{"type": "MyWayPoint", "path": "Chain", "speed": 4, "minDistance": 0.2, "reverse": true}]},
  {"name": "Pulse", "components": [{"type": "ScalingObject", "startSize": 1.5}]},
  {"name": "Rifle", "components": [{"type": "Gun", "Clip": 30}]},
  {"name": "HUD"},
  {"name": "Runner", "tag": "enemy", "position": [50, 0, 50], "components": [{"type": "BoxCollider"}]},
  {"name": "Walker", "tag": "Untagged", "position": [60, 0, 50], "components": [{"type": "BoxCollider"}]},
  {"name": "Player", "tag": "Player", "position": [70, 0, 50], "components": [{"type": "BoxCollider"}, {"type": "RigidBody", "useGravity": false}]},
  {"name": "Next", "active": false},
  {"name": "Finish", "tag": "enemyFinish", "position": [100, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
     {"type": "EnemyCheckPoints", "nextCheckPoint": "Next"}]},
  {"name": "Cliff", "tag": "End", "position": [200, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Obstacles", "gpm": "System"}]},
  {"name": "System", "components": [{"type": "LevelManager"},
     {"type": "GamePlayManager", "mainGun": "Rifle", "lm": "System", "mainCanvas": "HUD"}]}
]})";

// Loads the world above with physics and records the log lines, because some outcomes show up
// nowhere else. The tests call triggerEntered() themselves instead of moving bodies into the
// volumes, so they do not depend on contacts or timing in the physics.
class WorldActorsTest : public ::testing::Test {
  protected:
    WorldActorsTest() {
        GameConstants::setDefaults();
        t.game().addSubsystem(std::make_unique<PhysicsSubsystem>());
        t.writeScene("World", kScene);
        // Added before the scene loads, so lines written while it starts are recorded too.
        sink_ = Log::addSink([this](LogLevel, const std::string& line) { log.push_back(line); });
        EXPECT_TRUE(t.game().loadSceneNow("World"));
        t.frames(1);
        gpm = t.scene().findObjectOfType<GamePlayManager>();
    }
    // The sink writes to this object's log, so it has to be removed before the members are
    // destroyed.
    ~WorldActorsTest() override { Log::removeSink(sink_); }
    SceneObject& find(const char* path) { return *t.scene().find(path); }
    Collider& collider(const char* path) { return *find(path).getComponent<Collider>(); }
    // Counts whole lines that match exactly. Tests use it to show that something was logged once
    // and not on each frame.
    long lines(const std::string& line) { return std::count(log.begin(), log.end(), line); }

    testing_support::TestGame t;
    GamePlayManager* gpm = nullptr;
    std::vector<std::string> log;
    int sink_ = 0;
};

TEST_F(WorldActorsTest, ForwardWalkerStopsAtTheEndReverseWalkerLoops) {
    MyWayPoint& forward = *find("Forward").getComponent<MyWayPoint>();
    MyWayPoint& reverse = *find("Reverse").getComponent<MyWayPoint>();
    // Walking in reverse starts at the last of the three waypoints, index 2.
    EXPECT_EQ(reverse.num, 2);
    std::vector<int> visited;
    // The chain is 12 units long from the origin, about 3 seconds at speed 4. The long run gives
    // the reverse walker time for two rounds and would show a forward walker that set off again.
    for (int i = 0; i < 60 * 20; ++i) {
        t.frames(1);
        // Notes the waypoint index when it changes, so the many frames spent on one leg leave a
        // single entry.
        if (visited.empty() || visited.back() != reverse.num) visited.push_back(reverse.num);
    }
    EXPECT_FALSE(forward.go);
    // Having reached the end, the forward walker is switched off and its index is back at 0,
    // though it stays standing at W2.
    EXPECT_EQ(forward.num, 0);
    EXPECT_EQ(lines("outside"), 1);
    // A waypoint counts as reached within minDistance, 0.2, so the walker stops short of it. The
    // bound of 0.3 leaves room for that.
    EXPECT_LT(glm::distance(find("Forward").transform().position(), Vec3(4, 0, 0)), 0.3f);
    // 2, 1, 0, then round again from the last waypoint.
    ASSERT_GE(visited.size(), 6u);
    EXPECT_EQ(std::vector<int>(visited.begin(), visited.begin() + 6), (std::vector<int>{2, 1, 0, 2, 1, 0}));
}

TEST_F(WorldActorsTest, ScalingObjectStartsAtItsStartSizeThenPulsesInsideTheClamp) {
    Transform& pulse = find("Pulse").transform();
    // One frame has already run in the fixture, so the size may have moved a little from 1.5.
    EXPECT_GT(pulse.localScale().x, 1.45f);
    // The start size lies above the pulse's upper bound of 1.2, so it needs time to come inside
    // before the extremes are measured.
    t.seconds(1);
    // Both start beyond the expected range on the wrong side, so the first sample replaces them.
    float low = 10, high = 0;
    for (int i = 0; i < 300; ++i) {
        t.frames(1);
        low = std::min(low, pulse.localScale().x);
        high = std::max(high, pulse.localScale().x);
    }
    EXPECT_NEAR(low, 1.0f, 1e-4f);
    EXPECT_NEAR(high, 1.2f, 1e-4f);
}

TEST_F(WorldActorsTest, FinishCheckpointFailsTheLevelOnTheSecondEnemy) {
    EnemyCheckPoints& finish = *find("Finish").getComponent<EnemyCheckPoints>();
    // An untagged object is ignored: it neither counts nor uses up the checkpoint.
    finish.triggerEntered(collider("Walker"));
    EXPECT_TRUE(find("Finish").activeSelf());
    EXPECT_EQ(finish.enemyHitCount, 0);

    finish.triggerEntered(collider("Runner"));
    EXPECT_EQ(finish.enemyHitCount, 1);
    // The first enemy moves the finish on: this checkpoint switches off and the next one on, with
    // the level still running.
    EXPECT_FALSE(find("Finish").activeSelf());
    EXPECT_TRUE(find("Next").activeSelf());
    EXPECT_FALSE(gpm->adCheck);

    // Entries are counted, not distinct enemies, so the same runner can serve as the second. The
    // direct call reaches the component although its object is now inactive.
    finish.triggerEntered(collider("Runner"));
    EXPECT_EQ(lines("enemyHitCount: 2"), 1);
    EXPECT_TRUE(gpm->adCheck);
}

TEST_F(WorldActorsTest, EndVolumeStopsThePlayerAndFailsASecondLater) {
    Obstacles& cliff = *find("Cliff").getComponent<Obstacles>();
    // An enemy in the volume changes nothing, which the HUD still being up shows.
    cliff.triggerEntered(collider("Runner"));
    EXPECT_TRUE(find("HUD").activeSelf());
    cliff.triggerEntered(collider("Player"));
    EXPECT_EQ(lines("player triggered"), 1);
    // Stopping the player and hiding the HUD happen within the call, and the failure itself
    // follows later.
    EXPECT_TRUE(find("Player").getComponent<RigidBody>()->isKinematic());
    EXPECT_FALSE(find("HUD").activeSelf());
    // Checks at 0.9 and 1.1 seconds bracket the one-second delay without depending on the exact
    // frame.
    t.seconds(0.9);
    EXPECT_FALSE(gpm->adCheck);
    t.seconds(0.2);
    EXPECT_TRUE(gpm->adCheck);
    // The HUD comes back once the level has failed.
    EXPECT_TRUE(find("HUD").activeSelf());
}

}  // namespace
