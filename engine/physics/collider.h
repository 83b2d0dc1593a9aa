#pragma once
// The base of every collider. A collider joins its scene's physics world while it is enabled on
// an active object. On an object with a RigidBody, or below one, it becomes part of that body
// (the nearest body up the hierarchy); otherwise it is static scenery that follows its object
// when the object is moved. Triggers never push anything: they report what enters them.
// Sizes scale with the object's world scale.
//
// Friction and bounciness of two touching colliders combine as the lower friction and the
// higher bounciness; a body's colliders share the lowest friction and highest bounciness among
// them.

#include <memory>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
struct BuiltShape;
struct ColliderNative;

class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    // Offset of the shape from the object's origin, in the object's own (scaled) space.
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& center);
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    float friction() const { return friction_; }
    void setFriction(float friction);
    // 0: no bounce; 1: bounces back at the speed it came.
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

    // The body this collider moves with (the nearest one in the world on its object or above),
    // or null.
    RigidBody* attachedRigidbody() const;
    bool isInWorld() const { return world_ != nullptr; }

    void enabled() override;
    void disabled() override;
    void movedToScene(Scene& from) override;

    static void reflect(TypeBuilder<Collider>& t);

  protected:
    // A subclass whose shape parameters changed.
    void shapeChanged();

  private:
    friend class PhysicsWorld;
    // The shape for the object's world scale; null when there is nothing to collide with.
    // `partOfBody`: the shape goes into a moving body's compound.
    virtual BuiltShape buildShape(const Vec3& scale, bool partOfBody) const = 0;
    // Ground stays static scenery even below a body.
    virtual bool canJoinBody() const { return true; }

    Vec3 center_{0};
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<ColliderNative> native_;
};

}  // namespace engine
