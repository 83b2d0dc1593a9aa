#pragma once
// Puts a knocked-over target back into its pose a few seconds after it was hit.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class DummyTarget : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> Target;
    engine::Vec3 positionTemp{0};
    engine::Quat rotationTemp = engine::kIdentity;
    float timeTemp = 0;
    bool hited = false;

    void started() override;
    void frame() override;
    static void reflect(engine::TypeBuilder<DummyTarget>& t);
};

}  // namespace game
