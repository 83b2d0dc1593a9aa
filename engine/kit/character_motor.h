#pragma once
// The first-person walking motor: a capsule driven by a dynamic, upright RigidBody, so that it
// walks on the ground, slides along walls, cannot pass through static colliders, pushes loose
// things and is seen by triggers. Each physics step it turns the wanted move direction into a
// velocity (maximum speeds forward, sideways and backwards, multiplied by `boostMults`), reached
// with a limited acceleration; it falls with its own gravity, jumps when `inputJump` goes down
// on the ground and slides off ground steeper than `slopeLimit`. A kinematic body holds it still.
//
// On creation the motor makes its object a rig: a CapsuleCollider (added when missing, without
// friction so that only the motor decides the speed) and a RigidBody (added when missing, mass
// 70) with rotation frozen and the world's gravity off.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace engine {

class CapsuleCollider;
class RigidBody;

class CharacterMotor : public Component {
  public:
    // World space, length at most 1 (longer is cut to 1).
    Vec3 inputMoveDirection{0};
    bool inputJump = false;
    float boostMults = 1;
    float maxForwardSpeed = 5;
    float maxSidewaysSpeed = 5;
    float maxBackwardsSpeed = 5;
    // Units per second squared.
    float maxGroundAcceleration = 30;
    float maxAirAcceleration = 10;
    float gravity = 20;
    float maxFallSpeed = 30;
    // How high a jump rises, in units.
    float jumpHeight = 1;
    // Ground steeper than this many degrees is slid down, not stood on.
    float slopeLimit = 45;

    // The velocity of the capsule: what the last physics step left it with, also for code that
    // runs after the motor within a step (the body then holds the speed asked for next).
    Vec3 velocity() const;
    bool isGrounded() const { return grounded_; }
    const Vec3& groundNormal() const { return groundNormal_; }

    void created() override;
    void physicsStep() override;

    static void reflect(TypeBuilder<CharacterMotor>& t);

  private:
    Vec3 desiredVelocity() const;
    void probeGround(RigidBody& body);

    Ref<RigidBody> body_;
    Ref<CapsuleCollider> capsule_;
    bool grounded_ = false;
    Vec3 groundNormal_{0, 1, 0};
    bool jumpWasDown_ = false;
    bool rising_ = false;
    // The body's velocity as this physics step found it, and the physics time of that step.
    Vec3 stepVelocity_{0};
    double steppedAt_ = -1;
    // Game time of the last press of jump not yet used; a press just before landing still jumps.
    double jumpPressedAt_ = -1e9;
};

// Registers CharacterMotor.
void registerCharacterMotorTypes();

}  // namespace engine
