#pragma once
// The base of the joints that hold a figure's bones together. A joint sits on an object with a
// RigidBody and ties that body to `connectedBody`, or to its place in the world when no body is
// given. It connects once both bodies are in the world, from the pose they have then; the
// fields are read at that moment, so after changing them call reconnect(). A joint whose
// connected body leaves the world lets go until that body returns.

#include <memory>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace engine {

class PhysicsWorld;
class RigidBody;
struct JointNative;

class Joint : public Component {
  public:
    Joint();
    ~Joint() override;

    Ref<RigidBody> connectedBody;
    // The joint's point, in this object's own (scaled) space.
    Vec3 anchor{0};
    // The joint's main axis in this object's space: the hinge's axle, the cone's twist axis.
    Vec3 axis{1, 0, 0};
    // Whether the two joined bodies still collide with each other.
    bool enableCollision = false;

    bool isConnected() const;
    void reconnect();

    void enabled() override;
    void disabled() override;
    void movedToScene(Scene& from) override;

    static void reflect(TypeBuilder<Joint>& t);

  private:
    friend class PhysicsWorld;
    // `frameInOwn` and `frameInConnected` put the joint's axis on the frame axis frameAxis().
    virtual std::unique_ptr<btTypedConstraint> buildConstraint(btRigidBody& own, btRigidBody* connected,
                                                               const btTransform& frameInOwn,
                                                               const btTransform& frameInConnected) const = 0;
    virtual int frameAxis() const = 0;

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<JointNative> native_;
};

}  // namespace engine
