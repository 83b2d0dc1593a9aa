// The scoring receiver: points on every hit, the silent "broken" parts, the innocent that fails
// the level 3 s of game time later, breaking apart, level 4's two-stage reaction and the
// explosive levels.

#include "game/ballistics/hit_normal.h"

#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/kit/path_follower.h"
#include "engine/physics/collider.h"
#include "engine/ui/label.h"
#include "game/play/game_play_manager.h"
#include "game/state/game_constants.h"
#include "tests/game/ballistics/ballistics_fixture.h"

using namespace engine;
using namespace game;

namespace ballistics_test {
namespace {

// The targets stand 5 apart along x, and their num values let a sum tell which hits were counted.
// Pop starts as "-", so a test can tell a label that was not touched from one showing a score. The
// loose pieces start kinematic, and Board sits one level deeper than Plank, so breaking has to
// reach below the direct children. Bomb starts inactive and is wired to the barrel through OBJ.
constexpr const char* kScene = R"({"objects": [
  {"name": "Rifle", "components": [{"type": "Gun", "Clip": 30}]},
  {"name": "Pop", "components": [{"type": "Label", "text": "-"}]},
  {"name": "Idle", "components": [{"type": "Animator"}]},
  {"name": "Route", "children": [{"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [0, 0, 50]}]},
  {"name": "Walker", "components": [{"type": "Animator"}, {"type": "PathFollower", "path": "Route", "playOnStart": true}]},
  {"name": "Target", "position": [0, 0, 10], "components": [{"type": "BoxCollider"}, {"type": "Hit_Normal", "num": 2}]},
  {"name": "Armour", "tag": "broken", "position": [5, 0, 10], "components": [{"type": "BoxCollider"}, {"type": "Hit_Normal", "num": 3}]},
  {"name": "Innocent", "tag": "hit_body", "position": [-5, 0, 10], "components": [{"type": "BoxCollider"}, {"type": "Hit_Normal", "num": 1}]},
  {"name": "Crate", "tag": "breakable", "position": [10, 0, 10], "components": [{"type": "BoxCollider"}, {"type": "Hit_Normal", "num": 4}],
   "children": [{"name": "Plank", "layer": 2, "components": [{"type": "BoxCollider"}, {"type": "RigidBody", "isKinematic": true}]},
                {"name": "Lid", "children": [{"name": "Board", "layer": 2, "components": [{"type": "BoxCollider"}, {"type": "RigidBody", "isKinematic": true}]}]}]},
  {"name": "Skull", "position": [15, 0, 10], "components": [{"type": "BoxCollider"}, {"type": "Hit_Normal", "num": 4}, {"type": "VitalPart"}]},
  {"name": "Bomb", "active": false, "position": [20, 0, 10], "components": [{"type": "Grenade"}]},
  {"name": "Barrel", "tag": "broken", "position": [20, 0, 10], "components": [{"type": "BoxCollider"}, {"type": "Hit_Normal", "num": 5, "OBJ": "Bomb"}],
   "children": [{"name": "Stave", "layer": 2, "components": [{"type": "BoxCollider"}, {"type": "RigidBody", "isKinematic": true}]}]},
  {"name": "System", "components": [
    {"type": "LevelManager", "idleGirl": ["Idle"], "walkGirl": ["Walker"]},
    {"type": "GamePlayManager", "mainGun": "Rifle", "lm": "System", "scoreText": "Pop"}]}
]})";

// Runs one scene under whichever level a test names and collects the log, because some level rules
// show themselves there as "1hit" and "2hit" lines. The usual order is play(), then shoot(), then
// a look at the score, the label, the log or the scene.
class HitNormalTest : public BallisticsTest {
  protected:
    HitNormalTest() {
        GameConstants::setDefaults();
        t.writeScene("Hits", kScene);
        sink_ = Log::addSink([this](LogLevel, const std::string& line) { log.push_back(line); });
    }
    // The sink's lambda holds a pointer to this fixture. Left in place, it would push later log
    // lines into a vector that no longer exists.
    ~HitNormalTest() override { Log::removeSink(sink_); }

    // Sets the level before loading, so the scene comes up under that level's rules. A failed
    // ASSERT here leaves just this method and not the test, and gpm then keeps its former value.
    void play(int level) {
        GameConstants::activeLevel = level;
        ASSERT_TRUE(t.game().loadSceneNow("Hits"));
        t.frames(1);
        gpm = scene().findObjectOfType<GamePlayManager>();
    }
    // One bullet's hit on the receiver of `name`, handed over as the bullet's pass would; the
    // bullet then flies up and away, so it strikes nothing more.
    AS_Bullet& shoot(const std::string& name) {
        // Every call makes a new bullet and so counts as a new shot. It starts 50 above the part,
        // which is the distance the tally is expected to report.
        SceneObject* o = scene().find(name);
        return shoot(name, bullet(o->transform().position() + Vec3(0, 50, 0), Vec3(0, 1, 0)));
    }
    // The same bullet's hit on a further receiver, as when it passes through several parts.
    AS_Bullet& shoot(const std::string& name, AS_Bullet& b) {
        // Reusing the bullet makes this hit part of the same shot, so the label goes on adding
        // instead of starting again.
        SceneObject* o = scene().find(name);
        RaycastHit hit;
        hit.point = o->transform().position();
        hit.collider = o->getComponent<Collider>();
        hit.object = o;
        o->getComponent<Hit_Normal>()->OnHit(hit, b);
        return b;
    }
    std::string pop() { return scene().find("Pop")->getComponent<Label>()->text; }
    // Compares whole lines, and looks through everything logged since the fixture was made or the
    // log was last cleared.
    bool has(const std::string& line) {
        for (const auto& l : log)
            if (l == line) return true;
        return false;
    }

    // Points into the loaded scene, so play() must look it up again after each load.
    GamePlayManager* gpm = nullptr;
    std::vector<std::string> log;
    int sink_ = 0;
};

TEST_F(HitNormalTest, EveryHitScoresAndKeepsTheBulletGoing) {
    play(1);
    AS_Bullet& first = shoot("Target");
    EXPECT_EQ(first.HitCountMax, 100);
    shoot("Target");
    EXPECT_EQ(GameConstants::score, 4);
    // The score adds up over both shots, 2 + 2, while the label shows 2, because the second call
    // fired a bullet of its own.
    EXPECT_EQ(pop(), "2");
    EXPECT_TRUE(has("2hit: Target"));
}

// The armour leaves the label alone when it is hit, yet its 3 points are in the shot's sum: the
// label next reads 5, which is 3 + 2, and then 9 with the crate's 4.
TEST_F(HitNormalTest, ThePopShowsWhatTheWholeShotScored) {
    play(7);
    // Through armour (silent), a target and a crate: 3 + 2 + 4.
    AS_Bullet& through = shoot("Armour");
    EXPECT_EQ(pop(), "-");
    shoot("Target", through);
    EXPECT_EQ(pop(), "5");
    shoot("Crate", through);
    EXPECT_EQ(pop(), "9");
    // The next shot counts from nothing.
    shoot("Target");
    EXPECT_EQ(pop(), "2");
    // The level's score keeps every hit, 3 + 2 + 4 from the first bullet and 2 from the second.
    EXPECT_EQ(GameConstants::score, 11);
}

TEST_F(HitNormalTest, ScoringHitsHeadsAndInnocentsGoToTheShotTallyWithTheirDistance) {
    play(1);
    ShotTally& tally = gpm->shots();
    // Each shot comes from 50 m above what it strikes; one frame apart, so each is a hit of its own.
    shoot("Target");
    EXPECT_EQ(tally.hits(), 1);
    EXPECT_FLOAT_EQ(tally.last()->metres, 50);
    EXPECT_TRUE(tally.last()->target);
    t.frames(1);
    shoot("Skull");
    EXPECT_TRUE(tally.last()->head);
    EXPECT_EQ(tally.headShots(), 1);
    t.frames(1);
    shoot("Innocent");
    EXPECT_TRUE(tally.last()->innocent);
    EXPECT_EQ(tally.innocents(), 1);
    // Three shots have landed, but the one on the innocent is counted apart, which leaves the
    // target and the skull as the two hits.
    EXPECT_EQ(tally.hits(), 2);
    EXPECT_FLOAT_EQ(tally.longestHit(), 50);
    // Once the level has ended a stray hit neither scores nor counts.
    gpm->GameOver();
    t.frames(1);
    shoot("Target");
    EXPECT_EQ(tally.hits(), 2);
}

// A part tagged "broken" gives its 3 points without the label changing from its starting text.
TEST_F(HitNormalTest, BrokenPartsScoreSilently) {
    play(2);
    shoot("Armour");
    EXPECT_EQ(GameConstants::score, 3);
    EXPECT_EQ(pop(), "-");
}

TEST_F(HitNormalTest, AnInnocentScoresThenFailsTheLevelThreeGameSecondsLater) {
    play(1);
    // Half a second for the walker to get under way, so that finding it stopped after the shot
    // means something.
    t.frames(30);
    shoot("Innocent");
    EXPECT_EQ(GameConstants::score, 1);
    EXPECT_FALSE(scene().find("Walker")->getComponent<PathFollower>()->isRunning());
    // Bullet time at half speed: three game seconds take six.
    t.game().clock().setScale(0.5f);
    // 300 frames are 5 real seconds, or 2.5 game seconds at half speed, which is still short of
    // three.
    t.frames(5 * 60);
    EXPECT_FALSE(gpm->adCheck);
    // 70 more make 370 frames, about 6.2 real and 3.1 game seconds, so the level has now failed. A
    // delay counted in real time would already have run out at the check before.
    t.frames(70);
    EXPECT_TRUE(gpm->adCheck);
}

TEST_F(HitNormalTest, BreakableFallsApartAndGoesASecondLater) {
    play(7);
    shoot("Crate");
    EXPECT_FALSE(scene().find("Crate/Plank")->getComponent<RigidBody>()->isKinematic());
    EXPECT_FALSE(scene().find("Crate/Lid/Board")->getComponent<RigidBody>()->isKinematic());
    // Two lines for two loose pieces, Plank and Board.
    EXPECT_EQ(std::count(log.begin(), log.end(), "loop"), 2);
    // The crate is still there at 0.9 s and scores again, 4 + 4 = 8. It is gone by 1.1 s, so the
    // second hit does not start the second's wait anew.
    t.seconds(0.9);
    shoot("Crate");
    EXPECT_EQ(GameConstants::score, 8);
    t.seconds(0.2);
    EXPECT_EQ(scene().find("Crate"), nullptr);
}

// On level 4 the first hit logs "2hit" and leaves the planks kinematic, and the second logs "1hit"
// and frees them. Both hits score.
TEST_F(HitNormalTest, LevelFourStaggersFirstAndBreaksOnTheSecondHit) {
    play(4);
    shoot("Crate");
    EXPECT_TRUE(has("2hit: Crate"));
    EXPECT_TRUE(scene().find("Crate/Plank")->getComponent<RigidBody>()->isKinematic());
    shoot("Crate");
    EXPECT_TRUE(has("1hit: Crate"));
    EXPECT_FALSE(scene().find("Crate/Plank")->getComponent<RigidBody>()->isKinematic());
    EXPECT_EQ(GameConstants::score, 8);
    // Counted from the second hit, the crate is there at 1.9 s and gone at 2.1 s, about twice as
    // long as on level 7.
    t.seconds(1.9);
    EXPECT_NE(scene().find("Crate"), nullptr);
    t.seconds(0.2);
    EXPECT_EQ(scene().find("Crate"), nullptr);
}

TEST_F(HitNormalTest, ExplosiveLevelsBlowUpBrokenPartsAndEndTheBullet) {
    play(21);
    AS_Bullet& b = shoot("Barrel");
    // Taken while the bullet still lives. The component is gone after the next frame, so b must
    // not be used from then on, while its object can still be asked.
    SceneObject& bulletObject = b.object();
    EXPECT_TRUE(has("1hit: Barrel"));
    EXPECT_FALSE(scene().find("Barrel/Stave")->getComponent<RigidBody>()->isKinematic());
    t.frames(1);
    EXPECT_EQ(scene().find("Bomb"), nullptr);
    EXPECT_EQ(bulletObject.getComponent<AS_Bullet>(), nullptr);
    EXPECT_EQ(GameConstants::score, 5);
}

// A hit after the end must add no score and leave the label alone, and the part must still react
// by the rules of the level that was played, although activeLevel may have moved on.
TEST_F(HitNormalTest, StrayHitsAfterTheEndScoreNothingAndReactAsThePlayedLevel) {
    struct Case {
        // A null line or next means that nothing is checked for it.
        int level;
        bool completed;
        const char* part;
        const char* line;  // what the played level's rules log
        const char* next;  // what the next level's would
    };
    // Completing level 3 (or 20) has already moved activeLevel on to level 4 (or 21), whose
    // props stagger first (or blow up).
    const Case cases[] = {
        {3, true, "Crate", "1hit: Crate", "2hit: Crate"},
        {20, true, "Barrel", nullptr, "1hit: Barrel"},
        {7, false, "Target", "2hit: Target", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The log outlives each load, so without this a line from an earlier case could satisfy or
        // spoil the checks of the next.
        log.clear();
        play(c.level);
        if (c.completed)
            gpm->LevelComplete();
        else
            gpm->GameOver();
        // Read once the level has ended, so any change seen below comes from the stray hit.
        const int score = GameConstants::score;
        shoot(c.part);
        EXPECT_EQ(GameConstants::score, score);
        EXPECT_EQ(pop(), "-");
        if (c.line) {
            EXPECT_TRUE(has(c.line));
        }
        if (c.next) {
            EXPECT_FALSE(has(c.next));
        }
    }
}

}  // namespace
}  // namespace ballistics_test
