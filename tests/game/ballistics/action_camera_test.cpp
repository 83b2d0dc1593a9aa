// The bullet-time camera: preset choice, time easing and its timers, handing the view over and
// back, and which presets still react once a hit has been seen.

#include <functional>
#include <set>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "tests/game/ballistics/ballistics_fixture.h"

using namespace engine;
using namespace game;

namespace ballistics_test {
namespace {

class ActionCameraTest : public BallisticsTest {
  protected:
    ActionCameraTest() {
        SceneObject& o = scene().createObject("ActionCamera");
        own = &o.addComponent<Camera>();
        own->setEnabled(false);
        ownListener = &o.addComponent<AudioListener>();
        ownListener->setEnabled(false);
        cam = &o.addComponent<AS_ActionCamera>();
        cam->PresetIndex = -1;
    }
    template <class P>
    P& addPreset() {
        P& p = scene().createObject("Preset").addComponent<P>();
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
    for (Case c : {Case{-1, 3}, Case{3, 3}, Case{7, 3}, Case{1, 1}}) {
        SCOPED_TRACE(c.index);
        cam->PresetIndex = c.index;
        std::set<AS_ActionPreset*> seen;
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
    for (Case c : {Case{1, 1000, 1}, Case{1, -100, 1}, Case{0, 1, 0}, Case{1, 0.5f, 0.91666f}}) {
        SCOPED_TRACE(c.target);
        t.game().clock().setScale(c.scale);
        cam->timeScaleTarget = c.target;
        cam->slowtimeTemp = static_cast<float>(t.game().clock().realTime()) + 100;
        cam->SlowTimeDuration = 100;
        t.frames(1);
        EXPECT_NEAR(t.game().clock().scale(), c.expected, 1e-4);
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
    for (Camera* c : scene().findObjectsOfType<Camera>()) EXPECT_EQ(c->isEnabled(), c == own);
    EXPECT_TRUE(ownListener->isEnabled());
    EXPECT_FALSE(scene().find("View")->getComponent<AudioListener>()->isEnabled());

    preset.OnBulletDestroy();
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
        preset.Initialize();
        AS_Bullet& b = bullet(Vec3(0, 1, 0));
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

}  // namespace
}  // namespace ballistics_test
