#pragma once
// Pulses its object's size between minSize and maxSize times the size it started with.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class ScalingObject : public engine::Component {
  public:
    float startSize = 1;
    float minSize = 1;
    float maxSize = 1.2f;
    float speed = 0.8f;
    engine::Vec3 targetScale{1};
    engine::Vec3 baseScale{1};
    float currScale = 1;

    void started() override;
    void frame() override;
    void ChangeSize(bool bigger);

    static void reflect(engine::TypeBuilder<ScalingObject>& t);
};

}  // namespace game
