/*
 * Ties a collider's settings to the physics world it is in. The enabled, disabled and scene-move
 * hooks handle membership through one shared helper, and setters store their value and then ask
 * the world, if there is one, to refresh the collider. Outside a world a setter changes only the
 * stored value.
 */
#include "engine/physics/collider.h"

#include "engine/core/scene.h"
#include "engine/core/scene_membership.h"
#include "engine/physics/native_objects.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/value_checks.h"

namespace engine {

constexpr SceneMembership<PhysicsWorld, Collider> kColliders{&PhysicsWorld::addCollider,
                                                             &PhysicsWorld::removeCollider};

Collider::Collider() = default;

// Defined here, not in the header, because destroying `native_` needs the full ColliderNative
// type. The subclass part is already gone at this point, so removal must not call buildShape().
Collider::~Collider() {
    if (world_) world_->removeCollider(*this);
}

void Collider::setCenter(const Vec3& center) {
    center_ = center;
    shapeChanged();
}

void Collider::setTrigger(bool trigger) {
    // Setting the same value again skips the refresh.
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setFriction(float friction) {
    friction_ = friction;
    shapeChanged();
}

void Collider::setBounciness(float bounciness) {
    bounciness_ = bounciness;
    shapeChanged();
}

RigidBody* Collider::attachedRigidbody() const {
    // `native_` may be null, and the answer is then no body.
    return native_ ? native_->attached : nullptr;
}

void Collider::shapeChanged() {
    if (world_) world_->refreshCollider(*this);
}

void Collider::enabled() {
    kColliders.join(*this);
}

void Collider::disabled() {
    kColliders.leave(*this, scene());
}

void Collider::movedToScene(Scene& from) {
    kColliders.follow(*this, from);
}

void Collider::reflect(TypeBuilder<Collider>& t) {
    t.checkedProperty<Vec3>(
        "center", [](const Collider& c) { return c.center(); },
        [](Collider& c, Vec3 v, std::string& error) {
            if (!checks::finiteVector(v, error)) return false;
            c.setCenter(v);
            return true;
        });
    t.property<bool>(
        "isTrigger", [](const Collider& c) { return c.isTrigger(); },
        [](Collider& c, bool v) { c.setTrigger(v); });
    // The range checks for friction and bounciness live only in these reflected properties; C++
    // callers of the setters must keep to the ranges themselves.
    t.checkedProperty<float>(
        "friction", [](const Collider& c) { return c.friction(); },
        [](Collider& c, float v, std::string& error) {
            if (!checks::atLeast(v, 0, error)) return false;
            c.setFriction(v);
            return true;
        });
    t.checkedProperty<float>(
        "bounciness", [](const Collider& c) { return c.bounciness(); },
        [](Collider& c, float v, std::string& error) {
            if (!checks::inRange(v, 0, 1, error)) return false;
            c.setBounciness(v);
            return true;
        });
    t.property<Ref<RigidBody>>(
        "attachedRigidbody", [](const Collider& c) { return Ref<RigidBody>(c.attachedRigidbody()); },
        nullptr);
}

}  // namespace engine
