// The bullet's hit rules: which crossed colliders are struck, when the bullet ends, what the
// preset is told, and which impact effect appears.

#include "engine/core/scene.h"
#include "game/ballistics/hit_head.h"
#include "tests/game/ballistics/ballistics_fixture.h"

using namespace engine;
using namespace game;

namespace ballistics_test {
namespace {

const Vec3 kEnd(0, 1, 10);

struct SetHitCase {
    const char* name;
    // How the single wall in the bullet's path is made unfit to strike.
    void (*prepare)(AS_Bullet& bullet, Collider& wall);
};

class SetDestroyWhenHit : public BallisticsTest, public ::testing::WithParamInterface<SetHitCase> {};

// With DestroyWhenHit set, any crossed collider ends the bullet, even one it may not strike.
TEST_P(SetDestroyWhenHit, AnyCrossedColliderEndsTheBulletWithoutAHit) {
    BoxCollider& w = wall("Wall", Vec3(0, 1, 5));
    auto& receiver = w.object().addComponent<CountingHiter>();
    AS_Bullet& b = bullet(kEnd);
    GetParam().prepare(b, w);
    const size_t listed = b.hittedList.size();

    EXPECT_FALSE(trailingPass(b, kEnd, 10));
    EXPECT_EQ(receiver.hits, 0);
    EXPECT_EQ(b.hittedList.size(), listed);
    EXPECT_TRUE(b.destroyed);
    EXPECT_TRUE(b.object().isPendingDestroy());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetDestroyWhenHit,
    ::testing::Values(SetHitCase{"IgnoredTag", [](AS_Bullet&, Collider& w) { w.object().setTag("Player"); }},
                      SetHitCase{"OwnTag", [](AS_Bullet&, Collider& w) { w.object().setTag("bullet"); }},
                      SetHitCase{"AlreadyStruck",
                                 [](AS_Bullet& b, Collider& w) { ASSERT_TRUE(b.hitedCheck(w)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BallisticsTest, ClearDestroyWhenHitStrikesUpToOneMoreThanTheBudgetInOnePass) {
    std::vector<CountingHiter*> receivers;
    for (int i = 0; i < 4; ++i)
        receivers.push_back(&wall("Wall" + std::to_string(i), Vec3(0, 1, 2.0f + 2 * i))
                                 .object()
                                 .addComponent<CountingHiter>());
    AS_Bullet& b = bullet(kEnd);
    b.DestroyWhenHit = false;
    b.HitCountMax = 2;

    EXPECT_TRUE(trailingPass(b, kEnd, 10));
    // The list holds exactly the budget when the third collider comes, and is not over it yet.
    EXPECT_EQ(b.hittedList.size(), 3u);
    int struck = 0;
    for (auto* r : receivers) struck += r->hits;
    EXPECT_EQ(struck, 3);
    EXPECT_TRUE(b.destroyed);
}

TEST_F(BallisticsTest, ClearDestroyWhenHitFliesOnWhileUnderTheBudget) {
    wall("A", Vec3(0, 1, 3));
    wall("B", Vec3(0, 1, 6));
    AS_Bullet& b = bullet(kEnd);
    b.DestroyWhenHit = false;
    b.HitCountMax = 3;

    EXPECT_TRUE(trailingPass(b, kEnd, 10));
    EXPECT_EQ(b.hittedList.size(), 2u);
    EXPECT_FALSE(b.destroyed);
    EXPECT_FALSE(b.object().isPendingDestroy());
}

// A receiver that empties the budget ends the bullet after that pass; one that leaves it alone
// lets the bullet fly on.
TEST_F(BallisticsTest, ReceiverThatEmptiesTheBudgetEndsTheBullet) {
    struct Case {
        bool head;
        bool ends;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.head ? "head" : "plain");
        const float x = c.head ? 0.0f : 10.0f;
        BoxCollider& w = wall("Target", Vec3(x, 1, 5));
        if (c.head)
            w.object().addComponent<Hit_Head>();
        else
            w.object().addComponent<CountingHiter>();
        AS_Bullet& b = bullet(Vec3(x, 1, 10));
        b.DestroyWhenHit = false;
        EXPECT_TRUE(trailingPass(b, Vec3(x, 1, 10), 10));
        EXPECT_EQ(b.destroyed, c.ends);
    }
}

TEST_F(BallisticsTest, SceneTaggedColliderEndsTheBulletEvenWhenStruckBeforeOrIgnored) {
    for (bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "ignored" : "struck before");
        const float x = ignored ? 10.0f : 0.0f;
        BoxCollider& ground = wall("Ground", Vec3(x, 1, 5), Vec3(2, 2, 0.2f), "scene");
        auto& receiver = ground.object().addComponent<CountingHiter>();
        AS_Bullet& b = bullet(Vec3(x, 1, 10));
        b.DestroyWhenHit = false;
        if (ignored)
            b.IgnoreTag.push_back("scene");
        else
            ASSERT_TRUE(b.hitedCheck(ground));
        EXPECT_FALSE(trailingPass(b, Vec3(x, 1, 10), 10));
        EXPECT_EQ(receiver.hits, 0);
        EXPECT_TRUE(b.destroyed);
    }
}

TEST_F(BallisticsTest, LaunchCheckAtRestFindsNothingAndStraightDetectionReportsEveryReceiverInQueryOrder) {
    RecordingPreset& preset = recordingCamera();
    // The launch check's ray would cover the last 20 units behind the bullet: a wall there is
    // not found, because the body is still at rest.
    wall("Behind", Vec3(0, 1, -5)).object().addComponent<CountingHiter>();
    for (const char* name : {"Near", "Middle", "Far"})
        wall(name, Vec3(0, 1,
                        name[0] == 'N'   ? 30.0f
                        : name[0] == 'M' ? 60.0f
                                         : 90.0f))
            .object()
            .addComponent<CountingHiter>();
    wall("Plain", Vec3(0, 1, 45));
    // The order the world reports them in, whatever it is.
    std::vector<std::string> expected = {"Shoot"};
    for (const RaycastHit& h : world().raycastAll(Vec3(0, 1, 0), Vec3(0, 0, 1), 2000))
        if (h.collider->object().getComponent<AS_BulletHiter>())
            expected.push_back("FirstDetected:" + h.collider->object().name());
    ASSERT_EQ(expected.size(), 4u);

    AS_Bullet& b = bullet(Vec3(0, 1, 0));
    t.game().scene().runPendingStarts();

    EXPECT_FALSE(b.firsthited);
    EXPECT_EQ(preset.calls, expected);
    EXPECT_FLOAT_EQ(b.getComponent<RigidBody>()->velocity().z, 1500);
}

TEST_F(BallisticsTest, PredictionUnderGravityStopsAtTheFirstReceiverOnThePath) {
    RecordingPreset& preset = recordingCamera();
    wall("Near", Vec3(0, 1, 30)).object().addComponent<CountingHiter>();
    wall("Far", Vec3(0, 1, 60)).object().addComponent<CountingHiter>();
    bullet(Vec3(0, 1, 0), Vec3(0, 0, 1), true);
    t.game().scene().runPendingStarts();
    EXPECT_EQ(preset.calls, (std::vector<std::string>{"Shoot", "FirstDetected:Near"}));
}

TEST_F(BallisticsTest, HitMadeWhileFirsthitedIsSetNeverReachesTargetHited) {
    RecordingPreset& preset = recordingCamera();
    for (bool silenced : {false, true}) {
        SCOPED_TRACE(silenced ? "firsthited" : "not firsthited");
        const float x = silenced ? 10.0f : 0.0f;
        auto& receiver = wall("Target", Vec3(x, 1, 5)).object().addComponent<CountingHiter>();
        AS_Bullet& b = bullet(Vec3(x, 1, 10));
        b.firsthited = silenced;
        preset.calls.clear();
        EXPECT_TRUE(trailingPass(b, Vec3(x, 1, 10), 10));
        EXPECT_EQ(receiver.hits, 1);
        std::vector<std::string> expected;
        if (!silenced) expected.push_back("TargetHited:Target");
        expected.push_back("OnBulletDestroy");
        EXPECT_EQ(preset.calls, expected);
    }
}

TEST_F(BallisticsTest, ReceiverEffectTakesPrecedenceOverTheBulletsOwn) {
    t.writeTemplate("FxBullet", R"({"name": "FxBullet"})");
    t.writeTemplate("FxReceiver", R"({"name": "FxReceiver"})");
    struct Case {
        const char* name;
        bool receiver;
        bool receiverEffect;
        const char* expected;
    };
    const Case cases[] = {{"receiver with effect", true, true, "FxReceiver"},
                          {"receiver without effect", true, false, nullptr},
                          {"no receiver", false, false, "FxBullet"}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 10;
        BoxCollider& w = wall("Target", Vec3(x, 1, 5));
        if (c.receiver) {
            auto& r = w.object().addComponent<CountingHiter>();
            if (c.receiverEffect) r.ParticleHit = Asset<Template>::load("FxReceiver");
        }
        AS_Bullet& b = bullet(Vec3(x, 1, 10));
        b.ParticleHit = Asset<Template>::load("FxBullet");
        const int before[2] = {countNamed("FxBullet"), countNamed("FxReceiver")};
        trailingPass(b, Vec3(x, 1, 10), 10);
        const int bulletFx = countNamed("FxBullet") - before[0],
                  receiverFx = countNamed("FxReceiver") - before[1];
        EXPECT_EQ(bulletFx, c.expected && std::string(c.expected) == "FxBullet" ? 1 : 0);
        EXPECT_EQ(receiverFx, c.expected && std::string(c.expected) == "FxReceiver" ? 1 : 0);
        // Turned to the wall's normal, which faces the incoming ray.
        if (c.expected) {
            SceneObject* fx = scene().find(c.expected);
            ASSERT_NE(fx, nullptr);
            EXPECT_NEAR(fx->transform().forward().z, -1, 1e-4);
        }
        // A struck receiver also brings the bullet to the hit point.
        if (c.receiver) {
            EXPECT_NEAR(b.transform().position().z, 4.9f, 1e-3);
        }
    }
}

// Frames (60 a second) and physics steps (50) do not line up: some frames run no step, and the
// step after such a frame flies the whole 30 units while the frame's own distance reads 0.2. No
// stretch of the path may go untested: every thin board along it is struck once.
TEST_F(BallisticsTest, TrailingRaysLeaveNoGapWhenFramesAndStepsDoNotLineUp) {
    std::vector<CountingHiter*> boards;
    for (int i = 1; i <= 40; ++i) {
        BoxCollider& w =
            wall("Board" + std::to_string(i), Vec3(0, 0, 7.5f * static_cast<float>(i)), Vec3(2, 2, 0.1f));
        boards.push_back(&w.object().addComponent<CountingHiter>());
    }
    AS_Bullet& b = bullet(Vec3(0, 0, 0));
    b.DestroyWhenHit = false;
    b.HitCountMax = 100;
    t.frames(30);  // half a second: 750 units of flight
    for (size_t i = 0; i < boards.size(); ++i) EXPECT_EQ(boards[i]->hits, 1) << "board " << i + 1;
}

TEST_F(BallisticsTest, RunningMagnitudeIsAFifthOfAUnitForAFrameWithoutMovement) {
    SceneObject& o = scene().createObject("Still");
    auto& b = o.addComponent<AS_Bullet>();
    t.frames(2);
    EXPECT_FLOAT_EQ(b.runningmMagnitude, 0.2f);
    o.transform().translate(Vec3(0, 0, 3));
    t.frames(1);
    EXPECT_FLOAT_EQ(b.runningmMagnitude, 3.0f);
}

}  // namespace
}  // namespace ballistics_test
