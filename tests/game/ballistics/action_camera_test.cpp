// The bullet-time camera: preset choice, time easing and its timers, handing the view over and
// back, and which presets still react once a hit has been seen.

#include <functional>
#include <set>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "tests/game/ballistics/ballistics_fixture.h"

using namespace engine;
using namespace game;

namespace ballistics_test {
namespace {

// Puts a disabled camera, a disabled listener and the action camera on one object, so the enabled
// flags tell who holds the view. There is no player's view until a test calls rig(), and tests
// call the preset hooks directly, so no bullet has to fly first.
class ActionCameraTest : public BallisticsTest {
  protected:
    ActionCameraTest() {
        SceneObject& o = scene().createObject("ActionCamera");
        own = &o.addComponent<Camera>();
        own->setEnabled(false);
        ownListener = &o.addComponent<AudioListener>();
        ownListener->setEnabled(false);
        cam = &o.addComponent<AS_ActionCamera>();
        // An index outside the list means a random pick, so with a single preset added the choice
        // is still certain.
        cam->PresetIndex = -1;
    }
    template <class P>
    P& addPreset() {
        P& p = scene().createObject("Preset").addComponent<P>();
        // The position in the list follows the order of the calls, and PresetIndex counts in that
        // order from 0.
        cam->ActionPresets.emplace_back(&p);
        return p;
    }
    // The player's view: an enabled camera with its listener, and a second camera left off.
    void rig() {
        SceneObject& view = scene().createObject("View");
        view.addComponent<Camera>();
        view.addComponent<AudioListener>();
        scene().createObject("Spare").addComponent<Camera>().setEnabled(false);
    }
    // Holds one flag per camera in the order the scene reports them, so two results compare
    // meaningfully only if no camera was added or removed in between.
    std::vector<bool> cameraStates() {
        std::vector<bool> out;
        for (Camera* c : scene().findObjectsOfType<Camera>()) out.push_back(c->isEnabled());
        return out;
    }
    AS_BulletHiter& target() { return scene().createObject("Target").addComponent<AS_BulletHiter>(); }

    Camera* own = nullptr;
    AudioListener* ownListener = nullptr;
    AS_ActionCamera* cam = nullptr;
};

TEST_F(ActionCameraTest, PresetIndexOutsideTheListPicksAtRandom) {
    for (int i = 0; i < 3; ++i) addPreset<AP_FastHit>();
    struct Case {
        int index;
        size_t distinct;
    };
    // With three presets, -1, 3 and 7 fall outside the list and should reach all three over the
    // draws, while 1 is inside and must give the second preset each time.
    for (Case c : {Case{-1, 3}, Case{3, 3}, Case{7, 3}, Case{1, 1}}) {
        SCOPED_TRACE(c.index);
        cam->PresetIndex = c.index;
        std::set<AS_ActionPreset*> seen;
        // If the picks are even, the chance that 60 draws miss one of three presets is about 3 *
        // (2/3)^60, under one in a billion, so the count is steady enough to assert.
        for (int i = 0; i < 60; ++i) seen.insert(cam->GetPresets().get());
        EXPECT_EQ(seen.size(), c.distinct);
        if (c.distinct == 1) {
            EXPECT_EQ(*seen.begin(), cam->ActionPresets[1].get());
        }
    }
    cam->ActionPresets.clear();
    EXPECT_EQ(cam->GetPresets().get(), nullptr);
}

TEST_F(ActionCameraTest, SlowmotionNowHoldsForItsRealTimeThenEasesBackSlowlyAtFirst) {
    t.frames(1);
    // The hold is measured in real time, because game time itself crawls at a hundredth of its
    // speed during the slow motion.
    const double start = t.game().clock().realTime();
    cam->SlowmotionNow(0.01f, 10);
    EXPECT_FLOAT_EQ(t.game().clock().scale(), 0.01f);
    // A frame short of ten seconds the target still holds; the one after ten seconds frees it.
    while (t.game().clock().realTime() + 2.0 / 60 < start + 10) t.frames(1);
    EXPECT_FLOAT_EQ(cam->timeScaleTarget, 0.01f);
    EXPECT_NEAR(t.game().clock().scale(), 0.01f, 1e-6);
    t.frames(2);
    EXPECT_FLOAT_EQ(cam->timeScaleTarget, 1);
    // The frame time is itself scaled, so the climb starts from a crawl and then speeds up.
    t.frames(1);
    // The scale moves toward its target by 10 times the scaled frame time. At 0.01 that is 10 *
    // 0.01 / 60, or 0.00167 of the way, giving 0.01 + 0.99 * 0.00167 = 0.0117.
    const float first = t.game().clock().scale();
    EXPECT_GT(first, 0.01f);
    EXPECT_LT(first, 0.02f);
    t.frames(30);
    EXPECT_GT(t.game().clock().scale(), 0.5f);
    t.frames(60);
    EXPECT_NEAR(t.game().clock().scale(), 1, 1e-3);
}

TEST_F(ActionCameraTest, ComputedScaleOutsideTheRangeIsNotApplied) {
    struct Case {
        float scale, target;
        float expected;
    };
    // At scale 1 a frame covers a sixth of the way to the target, so 0.5 gives 1 - 0.5 / 6 =
    // 0.9167. Targets 1000 and -100 would give 167.5 and -15.8, which are refused and leave the
    // scale at 1. At scale 0 the frame time is 0, so the scale cannot climb by itself.
    for (Case c : {Case{1, 1000, 1}, Case{1, -100, 1}, Case{0, 1, 0}, Case{1, 0.5f, 0.91666f}}) {
        SCOPED_TRACE(c.target);
        t.game().clock().setScale(c.scale);
        cam->timeScaleTarget = c.target;
        // Keeps the hold running far beyond the single frame below; once it ran out, the target
        // would go back to 1 and the case would test nothing.
        cam->slowtimeTemp = static_cast<float>(t.game().clock().realTime()) + 100;
        cam->SlowTimeDuration = 100;
        t.frames(1);
        EXPECT_NEAR(t.game().clock().scale(), c.expected, 1e-4);
        // The physics step shrinks with the scale, so slow motion keeps about the same number of
        // steps per rendered frame.
        EXPECT_NEAR(t.game().clock().physicsStep(), Clock::kDefaultPhysicsStep * c.expected, 1e-6);
    }
}

TEST_F(ActionCameraTest, BulletEndingAfterTargetDetectedWithoutAHitRestoresEveryCameraAtOnce) {
    rig();
    auto& preset = addPreset<AP_HitSlowPreset>();
    AS_BulletHiter& receiver = target();
    t.frames(1);
    const std::vector<bool> before = cameraStates();
    AS_Bullet& b = bullet(Vec3(0, 1, 0));

    preset.TargetDetected(b, receiver, Vec3(0, 1, 20));
    EXPECT_TRUE(cam->InAction);
    // Covers the spare camera too, which was off before and must stay off while the action camera
    // has the view.
    for (Camera* c : scene().findObjectsOfType<Camera>()) EXPECT_EQ(c->isEnabled(), c == own);
    EXPECT_TRUE(ownListener->isEnabled());
    EXPECT_FALSE(scene().find("View")->getComponent<AudioListener>()->isEnabled());

    preset.OnBulletDestroy();
    // Comparing with the saved flags catches a restore that simply enables everything, since the
    // spare camera has to come back disabled.
    EXPECT_EQ(cameraStates(), before);
    EXPECT_TRUE(scene().find("View")->getComponent<AudioListener>()->isEnabled());
    EXPECT_FALSE(ownListener->isEnabled());
    EXPECT_FALSE(cam->InAction);
    EXPECT_FLOAT_EQ(cam->timeScaleTarget, 1);
}

TEST_F(ActionCameraTest, SeenHitKeepsTheViewUntilItsTimerRunsOut) {
    rig();
    auto& preset = addPreset<AP_HitSlowPreset>();
    AS_BulletHiter& receiver = target();
    t.frames(1);
    AS_Bullet& b = bullet(Vec3(0, 1, 0));
    preset.TargetHited(b, receiver, Vec3(0, 1, 20));
    preset.OnBulletDestroy();
    EXPECT_TRUE(own->isEnabled());
    // Still set, so the saved camera states have not been handed back yet; ClearTarget is what
    // resets it.
    EXPECT_TRUE(cam->cameraTemp);
}

TEST_F(ActionCameraTest, TheMusicIsDuckedWhileTheCameraHasTheView) {
    rig();
    const NullAudioBackend& silent = *AudioSystem::of(t.game()).silentBackend();
    t.frames(1);
    cam->setTarget();
    t.frames(2);
    EXPECT_TRUE(silent.musicDucked());
    cam->ClearTarget();
    t.frames(1);
    EXPECT_FALSE(silent.musicDucked());
}

TEST_F(ActionCameraTest, ChangedCameraCountRestoresNothing) {
    rig();
    t.frames(1);
    cam->setTarget();
    // Three cameras exist when the view is taken and four when it is cleared. The saved flags no
    // longer match the scene's cameras, so none are applied and the action camera stays on, though
    // cameraTemp is still reset.
    scene().createObject("Late").addComponent<Camera>();
    cam->ClearTarget();
    EXPECT_FALSE(scene().find("View")->getComponent<Camera>()->isEnabled());
    EXPECT_FALSE(scene().find("View")->getComponent<AudioListener>()->isEnabled());
    EXPECT_TRUE(own->isEnabled());
    EXPECT_FALSE(cam->cameraTemp);
}

TEST_F(ActionCameraTest, OnlyTheBulletFollowPresetReactsToAHitAfterHitTarget) {
    struct Case {
        const char* name;
        // Makes the preset when its case runs, not when the table is built.
        std::function<AS_ActionPreset&()> make;
        bool reacts;
    };
    const Case cases[] = {
        {"AP_BulletFollowPreset", [this]() -> AS_ActionPreset& { return addPreset<AP_BulletFollowPreset>(); },
         true},
        {"AP_FastHit", [this]() -> AS_ActionPreset& { return addPreset<AP_FastHit>(); }, false},
        {"AP_HitSlowPreset", [this]() -> AS_ActionPreset& { return addPreset<AP_HitSlowPreset>(); }, false},
        {"AP_SlowHitPreset", [this]() -> AS_ActionPreset& { return addPreset<AP_SlowHitPreset>(); }, false},
    };
    AS_BulletHiter& receiver = target();
    SceneObject& watched = scene().createObject("Watched");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AS_ActionPreset& preset = c.make();
        // No frame runs in this test, so the preset has to be set up by hand.
        preset.Initialize();
        AS_Bullet& b = bullet(Vec3(0, 1, 0));
        // The first case leaves InAction set, and without this clear the later cases would fail
        // their check. It comes before the two assignments so that it cannot undo them.
        cam->ClearTarget();
        cam->HitTarget = true;
        cam->ObjectLookAt = &watched;
        preset.TargetHited(b, receiver, Vec3(0, 1, 20));
        EXPECT_EQ(cam->ObjectLookAt.get() == &receiver.object(), c.reacts);
        EXPECT_EQ(cam->InAction, c.reacts);
        // The base's part runs for every preset.
        EXPECT_EQ(cam->ObjectLookAtRoot.get(), receiver.RootObject.get());
    }
}

// A robot of drawn, solid parts, 2 m tall, standing at `at`; its head receives the shot.
SceneObject& robot(Scene& scene, Vec3 at) {
    SceneObject& body = scene.createObject("Robot");
    body.transform().setPosition(at);
    struct Part {
        const char* name;
        Vec3 place, size;
    };
    // The parts stack without gaps: legs from 0 to 1, torso from 1 to 1.7, head from 1.7 to 2.
    // Just the head gets a receiver, so framing the whole robot means looking beyond the object
    // that was struck.
    for (const Part& p :
         {Part{"Legs", {0, 0.5f, 0}, {0.6f, 1, 0.4f}}, Part{"Torso", {0, 1.35f, 0}, {0.8f, 0.7f, 0.5f}},
          Part{"Head", {0, 1.85f, 0}, {0.3f, 0.3f, 0.3f}}}) {
        SceneObject& o = scene.createObject(p.name, &body.transform());
        o.transform().setLocalPosition(p.place);
        o.transform().setLocalScale(p.size);
        o.addComponent<MeshRenderer>();
        o.addComponent<BoxCollider>();
        if (std::string(p.name) == "Head") o.addComponent<AS_BulletHiter>();
    }
    return body;
}

AS_BulletHiter& headOf(SceneObject& robot) {
    // Expects an object made by robot(); the lookups are dereferenced unchecked.
    return *robot.transform().find("Head")->object().getComponent<AS_BulletHiter>();
}

// Whether a sphere round `point` stands inside any collider.
bool insideSomething(PhysicsWorld& world, Vec3 point) {
    return !world.overlapSphere(point, 0.05f).empty();
}

TEST_F(ActionCameraTest, AfterAHitTheCameraFramesTheStruckThingFromWhereNothingStandsInBetween) {
    struct Case {
        const char* what;
        std::vector<std::pair<Vec3, Vec3>> walls;  // centre, size
        bool keepsThePresetsSide;                  // else it may look from wherever it sees the robot
    };
    // The right wall fills x from 1.0 to 1.4, between the robot, whose torso ends at 0.4, and a
    // camera 2 m to the right. The shed adds a back wall and a roof, leaving the view open from
    // the front, the side the shot comes from.
    const Case cases[] = {
        {"in the open: the preset's side of the robot", {}, true},
        {"a wall just right of the robot, where the preset puts the camera",
         {{{1.2f, 1, 40}, {0.4f, 6, 8}}},
         false},
        {"walls right and left", {{{1.2f, 1, 40}, {0.4f, 6, 8}}, {{-1.2f, 1, 40}, {0.4f, 6, 8}}}, false},
        {"a shed round it but the front",
         {{{1.2f, 1, 40}, {0.4f, 6, 4}},
          {{-1.2f, 1, 40}, {0.4f, 6, 4}},
          {{0, 1, 41.6f}, {2.8f, 6, 0.4f}},
          {{0, 3.4f, 40}, {2.8f, 0.4f, 4}}},
         false},
    };
    auto& preset = addPreset<AP_BulletFollowPreset>();
    preset.Initialize();
    // Must agree with the 55 degrees used below to work out how much of the picture is filled.
    own->fieldOfView = 55;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SceneObject*> made;
        SceneObject& robotObject = robot(scene(), Vec3(0, 0, 40));
        AS_BulletHiter& head = headOf(robotObject);
        made.push_back(&robotObject);
        for (const auto& [centre, size] : c.walls) made.push_back(&wall("Wall", centre, size).object());
        t.frames(1);

        // The bullet arrives from the firing point down +Z and strikes the head.
        // The bullet ends itself on the head; it is not one of the things to clear away.
        AS_Bullet& b = bullet(Vec3(0, 1.85f, 39.7f));
        cam->ClearTarget();
        preset.TargetHited(b, head, Vec3(0, 1.85f, 39.85f));
        t.frames(6);

        const Vec3 eye = cam->transform().position();
        const BoundingSphere& framed = cam->framing();
        ASSERT_FALSE(framed.empty);
        // The robot's middle is at height 1 and its head at 1.85, so the 0.3 tolerance tells the
        // two apart.
        EXPECT_NEAR(framed.centre.y, 1, 0.3f) << "the whole robot is framed, not its head";
        EXPECT_FALSE(insideSomething(world(), eye)) << "the camera stands in the open";
        // Nothing solid between the camera and the robot.
        RaycastHit hit;
        // The ray ends at the robot's middle, so it must meet something; the assertion also guards
        // the use of hit.collider below.
        ASSERT_TRUE(world().raycast(eye, framed.centre - eye, glm::distance(eye, framed.centre), hit));
        EXPECT_TRUE(hit.collider->transform().isChildOf(robotObject.transform()))
            << "the ray from the camera meets " << hit.collider->object().path();
        // The robot's bounds fill a good part of the picture's height, and lie in its middle.
        const float fill =
            2 * std::asin(framed.radius / glm::distance(eye, framed.centre)) / glm::radians(55.0f);
        // The fill is the angle the bounding sphere spans, divided by the field of view. A radius
        // of 1.1 seen from 4 m spans 2 * asin(0.275), about 32 degrees, or 0.58 of 55. From inside
        // the sphere asin gives NaN and both checks fail.
        EXPECT_GT(fill, 0.4f);
        EXPECT_LT(fill, 0.8f);
        // A dot product of 0.99 allows the view to be about 8 degrees off the centre.
        EXPECT_GT(glm::dot(cam->transform().forward(), glm::normalize(framed.centre - eye)), 0.99f);
        if (c.keepsThePresetsSide) {
            EXPECT_GT(eye.x, 0.5f) << "the preset put the camera 2 m to the bullet's right";
        }
        for (SceneObject* o : made) scene().destroy(*o);
        for (AS_Bullet* left : scene().findObjectsOfType<AS_Bullet>(true)) scene().destroy(left->object());
        // Destruction is deferred, so a frame must pass before the next case builds its robot on
        // the same spot.
        t.frames(1);
    }
}

TEST_F(ActionCameraTest, ABlastTheShotSetsOffWidensTheFramingToTakeItIn) {
    auto& preset = addPreset<AP_FastHit>();
    preset.Initialize();
    own->fieldOfView = 55;
    AS_BulletHiter& head = headOf(robot(scene(), Vec3(0, 0, 40)));
    AS_Bullet& b = bullet(Vec3(0, 1.85f, 39.7f));
    preset.TargetDetected(b, head, Vec3(0, 1.85f, 39.85f));
    preset.TargetHited(b, head, Vec3(0, 1.85f, 39.85f));
    t.frames(3);
    const float robotDistance = glm::distance(cam->transform().position(), cam->framing().centre);
    cam->watchBlast(Vec3(0, 1, 40), 6);
    t.frames(3);
    EXPECT_GE(cam->framing().radius, 6);
    const Vec3 eye = cam->transform().position();
    // The blast's radius of 6 is over five times the robot's, roughly 1.1, so keeping a similar
    // fill needs about that much more distance; a factor of 3 leaves slack.
    EXPECT_GT(glm::distance(eye, Vec3(0, 1, 40)), 3 * robotDistance) << "far enough back to see the blast";
    EXPECT_GT(glm::dot(cam->transform().forward(), glm::normalize(cam->framing().centre - eye)), 0.99f);
    // Without the view taken there is nothing to widen; a clear forgets the blast.
    cam->ClearTarget();
    cam->watchBlast(Vec3(0, 1, 40), 6);
    t.frames(1);
    EXPECT_TRUE(cam->framing().empty);
}

}  // namespace
}  // namespace ballistics_test
