/*
 * Builds small physics scenes by hand and steps them. Colliders each get a new scene object
 * through object(), while body() adds a rigid body to the object of a collider made earlier, so
 * the collider comes first.
 */
#include "tests/engine/physics/physics_fixture.h"

#include "engine/physics/physics_subsystem.h"

using namespace engine;

namespace physics_test {

PhysicsTest::PhysicsTest() {
    t.game().addSubsystem(std::make_unique<PhysicsSubsystem>());
}

SceneObject& PhysicsTest::object(const std::string& name, const Vec3& position) {
    SceneObject& o = scene().createObject(name);
    o.transform().setPosition(position);
    return o;
}

BoxCollider& PhysicsTest::box(const std::string& name, const Vec3& position, const Vec3& size) {
    auto& c = object(name, position).addComponent<BoxCollider>();
    c.setSize(size);
    return c;
}

SphereCollider& PhysicsTest::ball(const std::string& name, const Vec3& position, float radius) {
    auto& c = object(name, position).addComponent<SphereCollider>();
    c.setRadius(radius);
    return c;
}

RigidBody& PhysicsTest::body(Collider& collider, float mass) {
    auto& b = collider.object().addComponent<RigidBody>();
    b.setMass(mass);
    return b;
}

GroundCollider& PhysicsTest::ground(float height) {
    return object("Ground", Vec3(0, height, 0)).addComponent<GroundCollider>();
}

void PhysicsTest::steps(int n, float seconds) {
    // Advances this scene's world alone, n times by the same length, without running the game
    // loop.
    for (int i = 0; i < n; ++i) world().step(seconds);
}

}  // namespace physics_test
