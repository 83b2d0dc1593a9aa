#pragma once

#include "engine/physics/joint.h"

namespace engine {

// Turns about `axis` only (an elbow, a knee), between the limits when they are on. Angles are
// degrees from the pose the joint connected in.
class HingeJoint : public Joint {
  public:
    bool useLimits = false;
    float minLimit = -90;
    float maxLimit = 90;

    static void reflect(TypeBuilder<HingeJoint>& t);

  private:
    std::unique_ptr<btTypedConstraint> buildConstraint(btRigidBody& own, btRigidBody* connected,
                                                       const btTransform& frameInOwn,
                                                       const btTransform& frameInConnected) const override;
    int frameAxis() const override { return 2; }
};

}  // namespace engine
