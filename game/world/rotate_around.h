#pragma once
// Circles the place its target had when the scene started, about the world's up axis.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class RotateAround : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> target;
    float speedMod = 10;
    engine::Vec3 point{0};

    void started() override;
    void frame() override;

    static void reflect(engine::TypeBuilder<RotateAround>& t) {
        t.field("target", &RotateAround::target)
            .field("speedMod", &RotateAround::speedMod)
            .field("point", &RotateAround::point);
    }
};

}  // namespace game
