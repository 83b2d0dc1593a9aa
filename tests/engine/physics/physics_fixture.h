#pragma once
// A headless game with the physics subsystem, and short ways to put colliders and bodies in its
// scene.

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/ground_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/test_env.h"

namespace physics_test {

constexpr float kStep = 0.02f;

class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest();

    engine::Scene& scene() { return t.scene(); }
    engine::PhysicsWorld& world() { return engine::PhysicsWorld::of(scene()); }

    engine::SceneObject& object(const std::string& name, const engine::Vec3& position);
    engine::BoxCollider& box(const std::string& name, const engine::Vec3& position,
                             const engine::Vec3& size = engine::Vec3(1));
    engine::SphereCollider& ball(const std::string& name, const engine::Vec3& position, float radius = 0.5f);
    engine::RigidBody& body(engine::Collider& collider, float mass = 1);
    engine::GroundCollider& ground(float height = 0);
    // Steps the world directly, as the physics subsystem does once per game-loop step.
    void steps(int n, float seconds = kStep);

    testing_support::TestGame t;
};

}  // namespace physics_test
