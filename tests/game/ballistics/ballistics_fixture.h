#pragma once
// A headless game with physics for the bullet, camera and health tests: walls to shoot at,
// bullets made in code, receivers and a preset that record what reaches them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/ballistics/as_action_camera.h"
#include "game/ballistics/as_action_preset.h"
#include "game/ballistics/as_bullet.h"
#include "game/ballistics/as_bullet_hiter.h"
#include "tests/support/test_env.h"

namespace ballistics_test {

// A receiver that counts its hits and can rewrite the bullet's budget.
class CountingHiter : public game::AS_BulletHiter {
  public:
    int hits = 0;
    int setBudget = -1;
    void OnHit(const engine::RaycastHit&, game::AS_Bullet& bullet) override {
        ++hits;
        if (setBudget >= 0) bullet.HitCountMax = setBudget;
    }
};

// A preset that writes down every call: "Shoot", "FirstDetected:NAME", "TargetHited:NAME", ...
class RecordingPreset : public game::AS_ActionPreset {
  public:
    std::vector<std::string> calls;
    void Shoot(engine::SceneObject&) override { calls.push_back("Shoot"); }
    void FirstDetected(game::AS_Bullet&, game::AS_BulletHiter& t, engine::Vec3) override {
        calls.push_back("FirstDetected:" + t.object().name());
    }
    void TargetDetected(game::AS_Bullet&, game::AS_BulletHiter& t, engine::Vec3) override {
        calls.push_back("TargetDetected:" + t.object().name());
    }
    void TargetHited(game::AS_Bullet&, game::AS_BulletHiter& t, engine::Vec3) override {
        calls.push_back("TargetHited:" + t.object().name());
    }
    void OnBulletDestroy() override { calls.push_back("OnBulletDestroy"); }
};

class BallisticsTest : public ::testing::Test {
  protected:
    BallisticsTest();

    engine::Scene& scene() { return t.scene(); }
    engine::PhysicsWorld& world() { return engine::PhysicsWorld::of(scene()); }

    // A static box of `size` centred at `position`.
    engine::BoxCollider& wall(const std::string& name, const engine::Vec3& position,
                              const engine::Vec3& size = engine::Vec3(2, 2, 0.2f),
                              const std::string& tag = "Untagged");
    // A bullet at `position` facing `forward`, with a body that ignores gravity unless asked.
    game::AS_Bullet& bullet(const engine::Vec3& position, const engine::Vec3& forward = engine::Vec3(0, 0, 1),
                            bool gravity = false);
    // An action camera holding one recording preset, so every bullet made after it reports to it.
    RecordingPreset& recordingCamera();
    // One trailing-ray pass of `bullet` as a flying bullet would make it, moving along +Z and
    // ending at `end`, over the stretch of `length` units.
    bool trailingPass(game::AS_Bullet& bullet, const engine::Vec3& end, float length);
    int countNamed(const std::string& name);

    testing_support::TestGame t;
};

}  // namespace ballistics_test
