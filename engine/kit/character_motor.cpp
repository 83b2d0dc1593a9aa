/*
 * Steers a physics body as a walker. Each step reads the velocity the body arrived with, probes
 * for ground, moves the horizontal speed towards the wanted one, picks a vertical speed for
 * jumping, standing or falling, and writes the result back. The measured velocity is kept with its
 * time, because the body holds the new request from then on. A flag for the rising part of a jump
 * keeps the ground probe from ending the jump as it begins.
 */
#include "engine/kit/character_motor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/scene.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigid_body.h"

namespace engine {
namespace {

constexpr float kRigMass = 70;
// A jump pressed this long before landing still happens on landing.
constexpr double kJumpBuffer = 0.2;
// Ground this far below the capsule still counts as under the feet.
constexpr float kGroundReach = 0.1f;
// Presses a walker onto the ground so that it follows the ground down slopes and steps.
constexpr float kStickSpeed = 1;

// The largest speed along the unit direction (x sideways, z forward) inside the ellipse of the
// sideways and forward (or backward) limits.
float speedLimit(float x, float z, float sideways, float along) {
    // Solves for the speed at which the direction touches the ellipse. For (0.6, 0.8) with limits
    // 5 and 10 the sum is 0.0144 + 0.0064 = 0.0208, which gives about 6.93.
    float sum = 0;
    for (auto [part, limit] : {std::pair{x, sideways}, std::pair{z, along}}) {
        // An unused axis is skipped, so a zero limit sideways does not stop a walk straight ahead.
        // A zero limit on an axis in use stops the whole move.
        if (std::abs(part) < 1e-6f) continue;
        if (limit <= 0) return 0;
        sum += (part / limit) * (part / limit);
    }
    return sum > 0 ? 1 / std::sqrt(sum) : 0;
}

}  // namespace

void CharacterMotor::created() {
    SceneObject& o = object();
    CapsuleCollider* capsule = o.getComponent<CapsuleCollider>();
    if (!capsule) capsule = &o.addComponent<CapsuleCollider>();
    capsule->setFriction(0);
    RigidBody* body = o.getComponent<RigidBody>();
    // Only a body added here gets the rig's mass; one already present keeps its own, but still
    // loses its drag, gravity and rotation.
    if (!body) {
        body = &o.addComponent<RigidBody>();
        body->setMass(kRigMass);
    }
    body->setFreezeRotation(true);
    body->setUseGravity(false);
    body->setDrag(0);
    capsule_ = capsule;
    body_ = body;
}

Vec3 CharacterMotor::velocity() const {
    RigidBody* body = body_.get();
    if (!body) return Vec3(0);
    // steppedAt_ is a copy of this same clock value, so the exact comparison holds until physics
    // time moves on.
    return steppedAt_ == clock().physicsTime() ? stepVelocity_ : body->velocity();
}

Vec3 CharacterMotor::desiredVelocity() const {
    Vec3 dir(inputMoveDirection.x, 0, inputMoveDirection.z);
    float length = glm::length(dir);
    // Input that is not finite counts as none, and the tiny length is caught before the division
    // by it below.
    if (!std::isfinite(length) || length < 1e-6f) return Vec3(0);
    if (length > 1) {
        dir /= length;
        length = 1;
    }
    // Facing is flattened, so looking up or down does not change the walk. Looking straight up
    // leaves nothing to normalize, hence the fallback.
    Vec3 forward = transform().forward();
    forward.y = 0;
    forward = glm::length(forward) > 1e-6f ? glm::normalize(forward) : axis::forward;
    Vec3 right = glm::cross(axis::up, forward);
    Vec3 unit = dir / length;
    float z = glm::dot(unit, forward);
    float limit =
        speedLimit(glm::dot(unit, right), z, maxSidewaysSpeed, z >= 0 ? maxForwardSpeed : maxBackwardsSpeed);
    // dir keeps the input's length: an input of 0.5 with a limit of 5 and a boost of 1 gives 2.5.
    return dir * (limit * boostMults);
}

void CharacterMotor::probeGround(RigidBody& body) {
    grounded_ = false;
    CapsuleCollider* capsule = capsule_.get();
    // Leaving early means airborne. While rising, the ground is still within reach for the first
    // steps and would cancel the jump.
    if (rising_ || !capsule || !capsule->isInWorld()) return;
    const Transform& t = transform();
    Vec3 scale = glm::abs(t.lossyScale());
    int a = capsule->direction();
    // The radius follows the larger scale across the capsule's axis. half runs from the centre to
    // the centre of the end ball: height 2 and radius 0.5 give 0.5, and a capsule shorter than its
    // ball gives 0.
    float radius = capsule->radius() * std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    float half = std::max(0.0f, capsule->height() * scale[a] / 2 - radius);
    Vec3 along(0);
    along[a] = 1;
    along = t.rotation() * along;
    // Makes the axis point up, so subtracting it finds the lower end even on a capsule turned
    // over.
    if (along.y < 0) along = -along;
    Vec3 lowerCentre = t.transformPoint(capsule->center()) - along * half;
    // A smaller ball inside the capsule's lower end, swept down a little past it: it meets the
    // ground under the feet but not the walls beside them.
    float probe = radius * 0.9f;
    // With radius 0.5 the ball is 0.45 and sweeps 0.15, so its underside ends 0.1 below the
    // capsule.
    RaycastHit hit;
    if (!PhysicsWorld::of(*scene()).sphereCast(lowerCentre, probe, axis::down, radius - probe + kGroundReach,
                                               hit, ~0u, &body))
        return;
    groundNormal_ = hit.normal;
    // The normal's y is the cosine of the slope, so a limit of 45 degrees asks for at least 0.707.
    // Steeper ground leaves grounded_ false and gravity pulls the walker down it.
    grounded_ = hit.normal.y >= std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));
}

void CharacterMotor::physicsStep() {
    RigidBody* body = body_.get();
    float dt = clock().physicsStep();
    if (!body || !body->isInWorld() || dt <= 0) return;
    if (body->isKinematic()) {
        grounded_ = false;
        return;
    }
    double now = clock().physicsTime();
    // Only the change from up to down is a press, so holding jump does not jump again on landing.
    if (inputJump && !jumpWasDown_) jumpPressedAt_ = now;
    jumpWasDown_ = inputJump;

    Vec3 v = body->velocity();
    stepVelocity_ = v;
    steppedAt_ = now;
    // Cleared at the top of the jump, and before the probe, so that ground can be found again in
    // this same step.
    if (rising_ && v.y <= 0) rising_ = false;
    probeGround(*body);

    // An acceleration of 30 over a step of 0.02 changes the speed by at most 0.6.
    Vec3 horizontal = moveTowards(Vec3(v.x, 0, v.z), desiredVelocity(),
                                  (grounded_ ? maxGroundAcceleration : maxAirAcceleration) * dt);
    float vy;
    if (grounded_ && now - jumpPressedAt_ <= kJumpBuffer) {
        // The take-off speed that gravity uses up at jumpHeight: 20 and 1 give the root of 40,
        // about 6.32.
        vy = std::sqrt(2 * std::max(0.0f, gravity) * std::max(0.0f, jumpHeight));
        // Spends the press, or the buffer could fire it again.
        jumpPressedAt_ = -1e9;
        rising_ = true;
        grounded_ = false;
    } else if (grounded_) {
        const Vec3& n = groundNormal_;
        // Keeps the motion in the ground's plane, then presses down. With normal (0, 0.8, -0.6)
        // and 4 forward along z, the climb is 3 and vy is 2.
        vy = -(n.x * horizontal.x + n.z * horizontal.z) / n.y - kStickSpeed;
    } else {
        vy = std::max(v.y - gravity * dt, -maxFallSpeed);
    }
    body->setVelocity({horizontal.x, vy, horizontal.z});
}

void CharacterMotor::reflect(TypeBuilder<CharacterMotor>& t) {
    t.field("inputMoveDirection", &CharacterMotor::inputMoveDirection)
        .field("inputJump", &CharacterMotor::inputJump)
        .field("boostMults", &CharacterMotor::boostMults)
        .field("maxForwardSpeed", &CharacterMotor::maxForwardSpeed)
        .field("maxSidewaysSpeed", &CharacterMotor::maxSidewaysSpeed)
        .field("maxBackwardsSpeed", &CharacterMotor::maxBackwardsSpeed)
        .field("maxGroundAcceleration", &CharacterMotor::maxGroundAcceleration)
        .field("maxAirAcceleration", &CharacterMotor::maxAirAcceleration)
        .field("gravity", &CharacterMotor::gravity)
        .field("maxFallSpeed", &CharacterMotor::maxFallSpeed)
        .field("jumpHeight", &CharacterMotor::jumpHeight)
        .field("slopeLimit", &CharacterMotor::slopeLimit)
        .property<Vec3>(
            "velocity", [](const CharacterMotor& m) { return m.velocity(); }, nullptr)
        .property<bool>(
            "isGrounded", [](const CharacterMotor& m) { return m.isGrounded(); }, nullptr);
}

void registerCharacterMotorTypes() {
    Registry::instance().add<CharacterMotor>("CharacterMotor");
}

}  // namespace engine
