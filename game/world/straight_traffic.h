#pragma once
// Keeps a vehicle upright: only its heading survives each frame, tilt and roll are cancelled.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class StraightTraffic : public engine::Component {
  public:
    void frame() override;
    static void reflect(engine::TypeBuilder<StraightTraffic>&) {}
};

}  // namespace game
