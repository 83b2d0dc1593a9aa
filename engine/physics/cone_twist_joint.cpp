/*
 * Builds Bullet's cone-twist constraint from the joint's frames and its limits in degrees, and
 * exposes those limits to the type registry.
 */
#include "engine/physics/cone_twist_joint.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

std::unique_ptr<btTypedConstraint> ConeTwistJoint::buildConstraint(
    btRigidBody& own, btRigidBody* connected, const btTransform& frameInOwn,
    const btTransform& frameInConnected) const {
    std::unique_ptr<btConeTwistConstraint> cone =
        connected ? std::make_unique<btConeTwistConstraint>(own, *connected, frameInOwn, frameInConnected)
                  : std::make_unique<btConeTwistConstraint>(own, frameInOwn);
    // Bullet twists about the frame's X axis, which is why frameAxis() returns 0. It expects
    // radians, so the default swing of 45 becomes about 0.785.
    cone->setLimit(btRadians(swingLimit1), btRadians(swingLimit2), btRadians(twistLimit));
    return cone;
}

void ConeTwistJoint::reflect(TypeBuilder<ConeTwistJoint>& t) {
    t.base<Joint>();
    t.field("swingLimit1", &ConeTwistJoint::swingLimit1)
        .field("swingLimit2", &ConeTwistJoint::swingLimit2)
        .field("twistLimit", &ConeTwistJoint::twistLimit);
}

}  // namespace engine
