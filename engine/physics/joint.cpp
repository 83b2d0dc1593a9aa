/*
 * Ties a joint's membership in a PhysicsWorld to its component events; the constraint itself is
 * kept in native_.
 */
#include "engine/physics/joint.h"

#include "engine/core/scene.h"
#include "engine/core/scene_membership.h"
#include "engine/physics/native_objects.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

constexpr SceneMembership<PhysicsWorld, Joint> kJoints{&PhysicsWorld::addJoint, &PhysicsWorld::removeJoint};

Joint::Joint() = default;

Joint::~Joint() {
    // Keeps the world from holding a pointer to a destroyed joint.
    if (world_) world_->removeJoint(*this);
}

// A native object may exist without a constraint, so both are checked.
bool Joint::isConnected() const {
    return native_ && native_->constraint;
}

void Joint::reconnect() {
    if (!world_) return;
    // Kept in a local so that adding again does not depend on what removeJoint leaves in world_. A
    // joint in no world returns above, unchanged.
    PhysicsWorld* w = world_;
    w->removeJoint(*this);
    w->addJoint(*this);
}

void Joint::enabled() {
    kJoints.join(*this);
}

void Joint::disabled() {
    kJoints.leave(*this, scene());
}

void Joint::movedToScene(Scene& from) {
    kJoints.follow(*this, from);
}

void Joint::reflect(TypeBuilder<Joint>& t) {
    t.field("connectedBody", &Joint::connectedBody)
        .field("anchor", &Joint::anchor)
        .field("axis", &Joint::axis)
        .field("enableCollision", &Joint::enableCollision)
        .property<bool>(
            "isConnected", [](const Joint& j) { return j.isConnected(); }, nullptr)
        .method("reconnect", &Joint::reconnect);
}

}  // namespace engine
