/*
 * Keeps a body's settings in plain fields and carries changes over to Bullet while the body is in
 * a world. Mass, gravity use, kinematic and freeze changes are stored first, then the world is
 * asked to refresh the body from them. Velocities, forces and torques go straight to the native
 * body, which exists only while the world has made one. The enable, disable and scene change hooks
 * move the body in and out of the world, and reflection puts checks with error messages in front
 * of the same setters.
 */
#include "engine/physics/rigid_body.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/scene_membership.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/native_objects.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/value_checks.h"

namespace engine {

constexpr SceneMembership<PhysicsWorld, RigidBody> kBodies{&PhysicsWorld::addBody, &PhysicsWorld::removeBody};

RigidBody::RigidBody() = default;

// The world lists bodies by raw pointer, so the body must leave while its members are still alive.
RigidBody::~RigidBody() {
    if (world_) world_->removeBody(*this);
}

// Outside a world this does nothing; the fields hold the settings until the body joins one.
void RigidBody::settingsChanged() {
    if (world_) world_->refreshBody(*this);
}

void RigidBody::setMass(float mass) {
    // Bullet treats a mass of zero as a static object, so zero is refused along with negative and
    // non-finite values.
    if (!std::isfinite(mass) || mass <= 0) return;
    mass_ = mass;
    settingsChanged();
}

void RigidBody::setDrag(float drag) {
    // Stored without a refresh, unlike the mass.
    if (std::isfinite(drag) && drag >= 0) drag_ = drag;
}

void RigidBody::setAngularDrag(float drag) {
    if (std::isfinite(drag) && drag >= 0) angularDrag_ = drag;
}

void RigidBody::setMaxAngularVelocity(float limit) {
    // NaN fails the comparison and is refused, while infinity passes and means no limit.
    if (limit >= 0) maxAngularVelocity_ = limit;
}

void RigidBody::setUseGravity(bool use) {
    useGravity_ = use;
    settingsChanged();
}

void RigidBody::setKinematic(bool kinematic) {
    // Setting the value it already has must not disturb a moving body with a refresh.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    settingsChanged();
}

void RigidBody::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    settingsChanged();
}

Vec3 RigidBody::velocity() const {
    // The simulation changes only the native velocity; the field holds the last value set.
    return native_ ? bt::vec(native_->body->getLinearVelocity()) : velocity_;
}

void RigidBody::setVelocity(const Vec3& velocity) {
    if (!checks::isFinite(velocity)) return;
    velocity_ = velocity;
    // Bullet works out a kinematic body's velocity from its motion, so the value is only stored,
    // and velocity() goes on returning Bullet's figure.
    if (!native_ || isKinematic_) return;
    native_->body->setLinearVelocity(bt::vec(velocity));
    // Bullet does not wake a sleeping body when its velocity is set, and it would stay where it
    // is.
    native_->body->activate(true);
}

Vec3 RigidBody::angularVelocity() const {
    return native_ ? bt::vec(native_->body->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(const Vec3& velocity) {
    if (!checks::isFinite(velocity)) return;
    angularVelocity_ = velocity;
    if (!native_ || isKinematic_) return;
    // The field keeps the requested spin even while frozen rotation sends zero to Bullet.
    native_->body->setAngularVelocity(freezeRotation_ ? btVector3(0, 0, 0) : bt::vec(velocity));
    native_->body->activate(true);
}

void RigidBody::addForce(const Vec3& force) {
    addForce(force, ForceMode::Force);
}

void RigidBody::addForce(const Vec3& force, ForceMode mode) {
    if (!native_ || isKinematic_ || !checks::isFinite(force)) return;
    btRigidBody& b = *native_->body;
    // On a mass of 2, an impulse of 10 adds 5 to the speed at once; a force of 10 over a 0.02
    // second step adds 0.1.
    if (mode == ForceMode::Impulse)
        b.applyCentralImpulse(bt::vec(force));
    else
        b.applyCentralForce(bt::vec(force));
    b.activate(true);
}

void RigidBody::addTorque(const Vec3& torque) {
    addTorque(torque, ForceMode::Force);
}

void RigidBody::addTorque(const Vec3& torque, ForceMode mode) {
    // Outside a world, or on a kinematic body, the torque is dropped and not kept for later.
    if (!native_ || isKinematic_ || !checks::isFinite(torque)) return;
    btRigidBody& b = *native_->body;
    if (mode == ForceMode::Impulse)
        b.applyTorqueImpulse(bt::vec(torque));
    else
        b.applyTorque(bt::vec(torque));
    b.activate(true);
}

void RigidBody::addExplosionForce(float force, const Vec3& centre, float radius, ForceMode mode) {
    // Written as a negation so that a NaN radius is refused too. An infinite radius passes and
    // gives the full force at any distance.
    if (!(radius > 0) || !std::isfinite(force) || !checks::isFinite(centre)) return;
    Vec3 away = transform().position() - centre;
    float distance = glm::length(away);
    // A body exactly at the radius goes on with a force of zero, which still wakes it.
    if (distance > radius) return;
    // A body right at the centre has no line to be pushed along; it goes up.
    Vec3 direction = distance > 1e-6f ? away / distance : axis::up;
    // With force 100 and radius 4, a body 1 away gets 100 * (1 - 1/4) = 75. A negative force pulls
    // towards the centre.
    addForce(direction * (force * (1 - distance / radius)), mode);
}

bool RigidBody::isSleeping() const {
    // A body that Bullet has only marked as wanting to sleep still counts as awake.
    return native_ && native_->body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::wakeUp() {
    // The flag forces the wake-up; without it Bullet ignores the call for static and kinematic
    // objects.
    if (native_) native_->body->activate(true);
}

void RigidBody::enabled() {
    kBodies.join(*this);
}

void RigidBody::disabled() {
    kBodies.leave(*this, scene());
}

void RigidBody::movedToScene(Scene& from) {
    kBodies.follow(*this, from);
}

// The setters drop bad values silently, so each numeric property runs its check first and can
// report why a value was refused.
void RigidBody::reflect(TypeBuilder<RigidBody>& t) {
    t.checkedProperty<float>(
        "mass", [](const RigidBody& b) { return b.mass(); },
        [](RigidBody& b, float v, std::string& error) {
            if (!checks::above(v, 0, error)) return false;
            b.setMass(v);
            return true;
        });
    t.checkedProperty<float>(
        "drag", [](const RigidBody& b) { return b.drag(); },
        [](RigidBody& b, float v, std::string& error) {
            if (!checks::atLeast(v, 0, error)) return false;
            b.setDrag(v);
            return true;
        });
    t.checkedProperty<float>(
        "angularDrag", [](const RigidBody& b) { return b.angularDrag(); },
        [](RigidBody& b, float v, std::string& error) {
            if (!checks::atLeast(v, 0, error)) return false;
            b.setAngularDrag(v);
            return true;
        });
    t.checkedProperty<float>(
        "maxAngularVelocity", [](const RigidBody& b) { return b.maxAngularVelocity(); },
        [](RigidBody& b, float v, std::string& error) {
            if (!checks::atLeast(v, 0, error)) return false;
            b.setMaxAngularVelocity(v);
            return true;
        });
    t.property<bool>(
        "useGravity", [](const RigidBody& b) { return b.useGravity(); },
        [](RigidBody& b, bool v) { b.setUseGravity(v); });
    t.property<bool>(
        "isKinematic", [](const RigidBody& b) { return b.isKinematic(); },
        [](RigidBody& b, bool v) { b.setKinematic(v); });
    t.property<bool>(
        "freezeRotation", [](const RigidBody& b) { return b.freezeRotation(); },
        [](RigidBody& b, bool v) { b.setFreezeRotation(v); });
    t.checkedProperty<Vec3>(
        "velocity", [](const RigidBody& b) { return b.velocity(); },
        [](RigidBody& b, Vec3 v, std::string& error) {
            if (!checks::finiteVector(v, error)) return false;
            b.setVelocity(v);
            return true;
        });
    t.checkedProperty<Vec3>(
        "angularVelocity", [](const RigidBody& b) { return b.angularVelocity(); },
        [](RigidBody& b, Vec3 v, std::string& error) {
            if (!checks::finiteVector(v, error)) return false;
            b.setAngularVelocity(v);
            return true;
        });
    // A null setter leaves the property without a way to write it.
    t.property<bool>(
        "isSleeping", [](const RigidBody& b) { return b.isSleeping(); }, nullptr);
    // The bare method name would be ambiguous, so overload picks each signature by its parameters.
    t.method("addForce", overload<const Vec3&>(&RigidBody::addForce));
    t.method("addForce", overload<const Vec3&, ForceMode>(&RigidBody::addForce));
    t.method("addTorque", overload<const Vec3&>(&RigidBody::addTorque));
    t.method("addTorque", overload<const Vec3&, ForceMode>(&RigidBody::addTorque));
    t.method("wakeUp", &RigidBody::wakeUp);
}

}  // namespace engine
