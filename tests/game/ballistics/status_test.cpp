// Health, death into a dead body with its pose copy and impulses, the body receiver, the dummy
// target that stands up again, and the spawner.

#include "game/ballistics/status.h"

#include <limits>

#include "engine/core/scene.h"
#include "engine/physics/ground_collider.h"
#include "game/ballistics/dummy_target.h"
#include "game/ballistics/hit_body.h"
#include "game/ballistics/hit_head.h"
#include "game/ballistics/spawner.h"
#include "game/play/game_play_manager.h"
#include "game/shooting/gun.h"
#include "game/state/game_constants.h"
#include "tests/game/ballistics/ballistics_fixture.h"

using namespace engine;
using namespace game;

namespace ballistics_test {
namespace {

// A dead body whose root is a weightless unit-mass body, with the bones named below it.
constexpr const char* kDeadBody = R"({
  "name": "Dead",
  "components": [
    {"type": "RigidBody", "mass": 1, "useGravity": false},
    {"type": "AS_RagdollReplace", "LootAtObject": "Dead/Hips/Spine"},
    {"type": "BoxCollider"}
  ],
  "children": [
    {"name": "Hips", "children": [
      {"name": "Spine", "children": [{"name": "Head"}, {"name": "OnlyInTheDeadBody"}]},
      {"name": "LegL"}
    ]}
  ]
})";

// Builds a living figure and a dead-body template whose node names partly match, then damages the
// figure and looks at what takes its place. Damage acts at once, while the dead figure itself
// leaves the scene a frame later, so the tests can read both in between.
class StatusTest : public BallisticsTest {
  protected:
    StatusTest() { t.writeTemplate("Dead", kDeadBody); }
    // A figure at (3, 1, 4), turned, with Hips/Spine/Head and Hips/LegL under its root: five
    // nodes whose names the dead body shares.
    Status& figure() {
        // The spine and its children get offsets and a turn that the template's nodes lack, so a
        // dead body that did not copy the pose would stand out. OnlyInTheFigure here and
        // OnlyInTheDeadBody in the template have no partner, so they must be passed over without
        // harm.
        SceneObject& root = scene().createObject("Figure");
        root.transform().setPosition(Vec3(3, 1, 4));
        root.transform().setEulerAngles(Vec3(0, 90, 0));
        SceneObject& hips = scene().createObject("Hips", &root.transform());
        SceneObject& spine = scene().createObject("Spine", &hips.transform());
        spine.transform().setLocalPosition(Vec3(0, 0.4f, 0));
        spine.transform().setLocalEulerAngles(Vec3(20, 0, 0));
        scene().createObject("Head", &spine.transform()).transform().setLocalPosition(Vec3(0, 0.5f, 0));
        scene().createObject("LegL", &hips.transform()).transform().setLocalPosition(Vec3(-0.1f, -0.5f, 0));
        scene().createObject("OnlyInTheFigure", &hips.transform());
        auto& status = root.addComponent<Status>();
        status.deadbody = {Asset<Template>::load("Dead")};
        return status;
    }
    // Null until a figure has died, and again once its dead body has been destroyed.
    SceneObject* deadBody() { return scene().find("Dead"); }
};

// A figure starts with 100 hit points. At 34 a hit, two hits leave 32 and the third goes below
// zero, while 10 a hit reaches exactly zero on the tenth, which also kills.
TEST_F(StatusTest, DamageKillsWhenHitPointsRunOut) {
    struct Case {
        int damage;
        int hitsToDie;
    };
    for (Case c : {Case{10, 10}, Case{150, 1}, Case{34, 3}}) {
        SCOPED_TRACE(c.damage);
        Status& s = figure();
        for (int i = 1; i < c.hitsToDie; ++i) s.ApplyDamage(c.damage, Vec3(0, 0, 1), 0);
        EXPECT_EQ(deadBody(), nullptr);
        s.ApplyDamage(c.damage, Vec3(0, 0, 1), 0);
        ASSERT_NE(deadBody(), nullptr);
        // The figure is marked for removal in the same call that creates the dead body, and goes
        // with the next frame.
        EXPECT_TRUE(s.object().isPendingDestroy());
        t.frames(1);
        // Cleared away so that the next case starts with no dead body, which its first check
        // relies on.
        scene().destroy(*deadBody());
        t.frames(1);
    }
}

TEST_F(StatusTest, NegativeDamageHealsUpToTheMostHitPointsAnIntHolds) {
    Status& s = figure();
    s.ApplyDamage(-50, Vec3(0, 0, 1), 0);
    // Taking away -50 adds 50 to the starting 100, so healing is not held to the starting value.
    EXPECT_EQ(s.hp, 150);
    // Subtracting the most negative int overflowed.
    s.ApplyDamage(std::numeric_limits<int>::min(), Vec3(0, 0, 1), 0);
    // 150 plus 2147483648 does not fit an int, so the result stops at the largest value,
    // 2147483647.
    EXPECT_EQ(s.hp, std::numeric_limits<int>::max());
    EXPECT_EQ(deadBody(), nullptr);
}

TEST_F(StatusTest, DeadCharacterIgnoresDamage) {
    Status& s = figure();
    s.ApplyDamage(100, Vec3(0, 0, 5), 0);
    s.ApplyDamage(10, Vec3(1, 0, 0), 0);
    EXPECT_EQ(s.hp, 0);
    // The force of the killing hit is kept. The later blow along x changes neither it nor the hit
    // points.
    EXPECT_EQ(s.velositydamage, Vec3(0, 0, 5));
}

// The deadbody list holds one template, so index 1 is outside it. The hit points still run out,
// but no dead body appears and the figure is not removed. A second hit with the valid index 0 does
// nothing, since the character already counts as dead.
TEST_F(StatusTest, DeathIndexOutsideTheTemplatesLeavesTheCharacterStandingAndUndamageable) {
    Status& s = figure();
    s.ApplyDamage(100, Vec3(0, 0, 5), 1);
    EXPECT_EQ(deadBody(), nullptr);
    EXPECT_FALSE(s.object().isPendingDestroy());
    s.ApplyDamage(10, Vec3(0, 0, 5), 0);
    EXPECT_EQ(s.hp, 0);
    EXPECT_EQ(deadBody(), nullptr);
}

TEST_F(StatusTest, DeadBodyTakesThePoseAndGetsOneImpulsePerMatchingNodeWhileTheCameraFollows) {
    // One camera serves both rounds, so what it follows has to be set again each time.
    auto& cam = scene().createObject("ActionCamera").addComponent<AS_ActionCamera>();
    for (bool following : {true, false}) {
        SCOPED_TRACE(following ? "followed" : "not followed");
        Status& s = figure();
        cam.ObjectLookAtRoot = following ? &s.object() : nullptr;
        // Copied before the damage, as the dead body must end up in the pose the figure had when
        // it was hit.
        const Vec3 spineAt = s.object().transform().find("Hips/Spine")->position();
        const Quat spineTurn = s.object().transform().find("Hips/Spine")->rotation();
        s.ApplyDamage(100, Vec3(0, 0, 2), 0);

        SceneObject* dead = deadBody();
        ASSERT_NE(dead, nullptr);
        Transform* spine = dead->transform().find("Hips/Spine");
        EXPECT_NEAR(glm::distance(spine->position(), spineAt), 0, 1e-5);
        // A quaternion and its negative are the same turn, so the sign of the dot product is
        // dropped.
        EXPECT_NEAR(std::abs(glm::dot(spine->rotation(), spineTurn)), 1, 1e-5);
        // Root, Hips, Spine, Head and LegL: five impulses of (0, 0, 2) on a body of mass 1.
        EXPECT_NEAR(dead->getComponent<RigidBody>()->velocity().z, following ? 10.0f : 0.0f, 1e-4);
        // When followed, the camera is turned to the Spine named by the template's LootAtObject.
        // Otherwise it is given the root of the dead body.
        EXPECT_EQ(cam.ObjectLookAt.get(), following ? &spine->object() : dead);
        t.frames(1);
        EXPECT_EQ(scene().find("Figure"), nullptr);
        scene().destroy(*dead);
        t.frames(1);
    }
}

// The receiver sits two levels below the Status and finds its root when it is added. The hit takes
// the bullet's Damage, 100 - 25 = 75, and its force is the flight direction times HitForce, here
// (40, 0, 0).
TEST_F(StatusTest, BodyReceiverDamagesTheRootWithTheBulletsDirectionAndForce) {
    Status& s = figure();
    auto& receiver = s.object().transform().find("Hips/Spine")->object().addComponent<Hit_Body>();
    EXPECT_EQ(receiver.RootObject.get(), &s.object());
    AS_Bullet& b = bullet(Vec3(0, 1, 0), Vec3(1, 0, 0));
    b.Damage = 25;
    b.HitForce = 40;
    RaycastHit hit;
    hit.point = Vec3(3, 1.4f, 4);
    receiver.OnHit(hit, b);
    EXPECT_EQ(s.hp, 75);
    EXPECT_NEAR(glm::distance(s.velositydamage, Vec3(40, 0, 0)), 0, 1e-4);
    SceneObject* sound = scene().find("SoundHit");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->transform().position(), hit.point);
}

TEST_F(StatusTest, HeadAndBodyHitsAndTheKillGoToTheShotTally) {
    // A supervisor with a rifle in hand, so the level it watches goes on.
    GameConstants::setDefaults();
    scene().createObject("Rifle").addComponent<Gun>().Clip = 10;
    auto& supervisor = scene().createObject("System").addComponent<GamePlayManager>();
    supervisor.mainGun = scene().find("Rifle");
    // The tally belongs to the supervisor and not to the figure, so it can still be read after the
    // kill.
    ShotTally& tally = supervisor.shots();
    Status& s = figure();
    // The body receiver picks either of two dead bodies.
    s.deadbody.push_back(s.deadbody.front());
    auto& body = s.object().transform().find("Hips/Spine")->object().addComponent<Hit_Body>();
    auto& head = s.object().transform().find("Hips/Spine/Head")->object().addComponent<Hit_Head>();
    // Fired from 100 m in front of where it strikes.
    AS_Bullet& b = bullet(Vec3(3, 1.4f, -96));
    // A body hit of 60 leaves 40 of the 100 hit points and a second one kills. That is why the
    // kill count is still zero after the first body hit and one after the next.
    b.Damage = 60;
    RaycastHit hit;
    hit.point = Vec3(3, 1.4f, 4);
    head.OnHit(hit, b);
    EXPECT_TRUE(tally.last()->head);
    EXPECT_EQ(tally.headShots(), 1);
    // A frame between shots keeps each one a hit of its own in the tally.
    t.frames(1);
    body.OnHit(hit, b);
    EXPECT_EQ(tally.hits(), 2);
    EXPECT_EQ(tally.kills(), 0);
    t.frames(1);
    // The killing hit is one hit, a kill.
    body.OnHit(hit, b);
    EXPECT_EQ(tally.hits(), 3);
    EXPECT_EQ(tally.kills(), 1);
    EXPECT_TRUE(tally.last()->target && tally.last()->kill);
    // The bullet started at z -96 and struck at z 4, with x and y the same, which makes 100.
    EXPECT_FLOAT_EQ(tally.last()->metres, 100);
    EXPECT_FLOAT_EQ(tally.longestHit(), 100);
}

TEST_F(BallisticsTest, DummyStandsUpAgainFiveSecondsAfterBeingTurnedButNotAfterBeingMoved) {
    SceneObject& plate = scene().createObject("Plate");
    plate.transform().setPosition(Vec3(0, 1, 0));
    auto& dummy = scene().createObject("Dummy").addComponent<DummyTarget>();
    dummy.Target = &plate;
    // A frame before the plate is touched, so that the dummy knows (0, 1, 0) as the place to
    // return to.
    t.frames(1);

    plate.transform().translate(Vec3(0, 0, 2));
    // Six seconds is longer than the five it takes to stand up, so a move that counted as a hit
    // would have been undone by now.
    t.seconds(6);
    EXPECT_FALSE(dummy.hited);
    EXPECT_EQ(plate.transform().position(), Vec3(0, 1, 2));

    plate.transform().setEulerAngles(Vec3(80, 0, 0));
    t.frames(1);
    EXPECT_TRUE(dummy.hited);
    EXPECT_NEAR(dummy.timeTemp, t.game().clock().playTime(), 1e-4);
    // Counted from the hit, 4.9 s is just short of five and the next 0.2 s goes past it.
    t.seconds(4.9);
    EXPECT_TRUE(dummy.hited);
    t.seconds(0.2);
    EXPECT_FALSE(dummy.hited);
    // Standing up restores the position as well as the turn, so the earlier shift of 2 along z is
    // undone too.
    EXPECT_EQ(plate.transform().position(), Vec3(0, 1, 0));
    EXPECT_NEAR(std::abs(glm::dot(plate.transform().rotation(), kIdentity)), 1, 1e-6);
}

// Every test here has ground at height zero and a tagged walker template. The tag matters, because
// the spawner's population is counted by it.
class SpawnerTest : public BallisticsTest {
  protected:
    SpawnerTest() {
        t.writeTemplate("Walker", R"({"name": "Walker", "tag": "walker"})");
        scene().createObject("Ground").addComponent<GroundCollider>();
    }
    Spawner& spawner(const Vec3& at, int count, int radius) {
        SceneObject& o = scene().createObject("Spawner");
        o.transform().setPosition(at);
        auto& s = o.addComponent<Spawner>();
        s.Objectman = Asset<Template>::load("Walker");
        s.enemyCount = count;
        s.radiun = radius;
        return s;
    }
};

// The two walkers already there count towards the limit of 4, so two more are made. With one every
// 3 s, the population is 2 at 2.9 s, 3 at 3.1 s, still 3 at 5.8 s and 4 at 6.2 s, and ten more
// seconds add none.
TEST_F(SpawnerTest, SpawnsAtMostOneObjectPerSpawnTimeUntilThePopulationIsFull) {
    for (int i = 0; i < 2; ++i) scene().createObject("Already there").setTag("walker");
    spawner(Vec3(0, 0, 0), 4, 5);
    const auto population = [&] { return scene().countActiveWithTag("walker"); };
    t.frames(1);
    t.seconds(2.9);
    EXPECT_EQ(population(), 2u);
    t.seconds(0.2);
    EXPECT_EQ(population(), 3u);
    t.seconds(2.7);
    EXPECT_EQ(population(), 3u);
    t.seconds(0.4);
    EXPECT_EQ(population(), 4u);
    t.seconds(10);
    EXPECT_EQ(population(), 4u);
}

// With no radius there is no scatter, so all three walkers stand at the spawner's x and z. Their
// height of 1 comes from the ground at 0 and not from the spawner's own height of 4.
TEST_F(SpawnerTest, RadiusZeroSpawnsOneUnitAboveTheGroundStraightBelow) {
    spawner(Vec3(5, 4, 7), 3, 0);
    t.frames(1);
    t.seconds(10);
    const auto walkers = scene().findObjectsWithTag("walker");
    ASSERT_EQ(walkers.size(), 3u);
    for (SceneObject* w : walkers) EXPECT_EQ(w->transform().position(), Vec3(5, 1, 7));
}

TEST_F(SpawnerTest, TheMostNegativeRadiusStillSpawns) {
    // Its negation does not fit an int (the sanitizer build stops on the overflow).
    spawner(Vec3(0, 0, 0), 1, std::numeric_limits<int>::min());
    t.frames(1);
    // Longer than the 3 s spawn time, so one walker is due.
    t.seconds(4);
    EXPECT_EQ(scene().countActiveWithTag("walker"), 1u);
}

// Uses the plain fixture, because the spawner's own one would add ground. With nothing below to
// find, the point is returned 101 higher, from 2 to 103.
TEST_F(BallisticsTest, SpawnerWithoutGroundPlacesObjectsHighAboveItsCandidatePoint) {
    t.writeTemplate("Walker", R"({"name": "Walker", "tag": "walker"})");
    auto& s = scene().createObject("Spawner").addComponent<Spawner>();
    EXPECT_EQ(s.TerrainFloor(Vec3(1, 2, 3)), Vec3(1, 103, 3));
}

}  // namespace
}  // namespace ballistics_test
