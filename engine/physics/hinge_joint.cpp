/*
 * Builds Bullet's hinge constraint from the joint's frames, with optional limits, and exposes its
 * settings to the type registry.
 */
#include "engine/physics/hinge_joint.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

std::unique_ptr<btTypedConstraint> HingeJoint::buildConstraint(btRigidBody& own, btRigidBody* connected,
                                                               const btTransform& frameInOwn,
                                                               const btTransform& frameInConnected) const {
    std::unique_ptr<btHingeConstraint> hinge =
        connected ? std::make_unique<btHingeConstraint>(own, *connected, frameInOwn, frameInConnected)
                  : std::make_unique<btHingeConstraint>(own, frameInOwn);
    // Bullet's hinge turns about the frame's Z axis, hence frameAxis() returns 2. Without a
    // setLimit call it turns freely; the defaults of -90 and 90 become about -1.571 and 1.571
    // radians.
    if (useLimits) hinge->setLimit(btRadians(minLimit), btRadians(maxLimit));
    return hinge;
}

void HingeJoint::reflect(TypeBuilder<HingeJoint>& t) {
    t.base<Joint>();
    t.field("useLimits", &HingeJoint::useLimits)
        .field("minLimit", &HingeJoint::minLimit)
        .field("maxLimit", &HingeJoint::maxLimit);
}

}  // namespace engine
