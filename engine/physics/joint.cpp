#include "engine/physics/joint.h"

#include "engine/core/scene.h"
#include "engine/physics/native_objects.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

Joint::Joint() = default;

Joint::~Joint() {
    if (world_) world_->removeJoint(*this);
}

bool Joint::isConnected() const {
    return native_ && native_->constraint;
}

void Joint::reconnect() {
    if (!world_) return;
    PhysicsWorld* w = world_;
    w->removeJoint(*this);
    w->addJoint(*this);
}

void Joint::enabled() {
    if (Scene* s = scene()) PhysicsWorld::of(*s).addJoint(*this);
}

void Joint::disabled() {
    if (world_) world_->removeJoint(*this);
}

void Joint::movedToScene(Scene&) {
    if (world_) world_->removeJoint(*this);
    if (isActiveAndEnabled()) PhysicsWorld::of(*scene()).addJoint(*this);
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
