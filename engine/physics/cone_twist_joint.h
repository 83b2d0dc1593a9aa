#pragma once

#include "engine/physics/joint.h"

namespace engine {

// A ball joint for shoulders, hips and necks: the connected bone may swing away from `axis`
// within a cone and twist about it. Limits are degrees from the pose the joint connected in;
// the two swing limits are about the two axes across `axis`.
class ConeTwistJoint : public Joint {
  public:
    float swingLimit1 = 45;
    float swingLimit2 = 45;
    float twistLimit = 30;

    static void reflect(TypeBuilder<ConeTwistJoint>& t);

  private:
    std::unique_ptr<btTypedConstraint> buildConstraint(btRigidBody& own, btRigidBody* connected,
                                                       const btTransform& frameInOwn,
                                                       const btTransform& frameInConnected) const override;
    int frameAxis() const override { return 0; }
};

}  // namespace engine
