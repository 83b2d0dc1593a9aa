#pragma once
// A body moved by physics. Its colliders are those on its object and below it (down to the next
// body). A dynamic body writes its object's pose after every step; moving the object by hand
// teleports the body and keeps its velocity. A kinematic body is not moved by physics: it
// follows its object and pushes dynamic bodies out of its way.

#include <limits>
#include <memory>

#include "engine/core/component.h"
#include "engine/registry/enum_codec.h"
#include "engine/registry/type_registry.h"

namespace engine {

class PhysicsWorld;
struct BodyNative;

enum class ForceMode {
    // Spread over the next step: the velocity changes by force / mass x step.
    Force,
    // At once: the velocity changes by impulse / mass.
    Impulse,
};

template <>
struct EnumNames<ForceMode> {
    static constexpr std::pair<ForceMode, const char*> values[] = {{ForceMode::Force, "Force"},
                                                                   {ForceMode::Impulse, "Impulse"}};
};

class RigidBody : public Component {
  public:
    RigidBody();
    ~RigidBody() override;

    float mass() const { return mass_; }
    // Above 0; other values are refused.
    void setMass(float mass);
    // Slows the body by 1 / (1 + drag x step) every step.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    // Radians per second the body's spin is cut to after every step; unlimited by default. Small
    // light bodies given a hefty torque (spent cases) would otherwise spin fast enough to tunnel
    // and bounce off the ground at absurd speeds.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float limit);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    // Switching to dynamic lets the body fall from where its object is now, at rest.
    void setKinematic(bool kinematic);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);

    Vec3 velocity() const;
    void setVelocity(const Vec3& velocity);
    // Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& velocity);

    // Forces and torques act on dynamic bodies in the world only, and wake them.
    void addForce(const Vec3& force);
    void addForce(const Vec3& force, ForceMode mode);
    void addTorque(const Vec3& torque);
    void addTorque(const Vec3& torque, ForceMode mode);
    // Pushes away from `centre` along the line from it to the body: the full `force` at the
    // centre, falling off linearly to nothing at `radius`, nothing beyond it.
    void addExplosionForce(float force, const Vec3& centre, float radius, ForceMode mode = ForceMode::Force);

    // A body that has come to rest sleeps until something touches or pushes it.
    bool isSleeping() const;
    void wakeUp();
    bool isInWorld() const { return world_ != nullptr; }

    void enabled() override;
    void disabled() override;
    void movedToScene(Scene& from) override;

    static void reflect(TypeBuilder<RigidBody>& t);

  private:
    friend class PhysicsWorld;
    void settingsChanged();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = std::numeric_limits<float>::infinity();
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    // Kept for a body that is not in a world yet.
    Vec3 velocity_{0};
    Vec3 angularVelocity_{0};
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<BodyNative> native_;
};

}  // namespace engine
