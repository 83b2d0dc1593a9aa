#pragma once
// A camera that trails its target from behind and above, easing its heading and height.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class SmoothFollowCSharp : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> target;
    float distance = 10;
    float height = 5;
    float heightDamping = 2;
    float rotationDamping = 3;

    void afterFrame() override;
    static void reflect(engine::TypeBuilder<SmoothFollowCSharp>& t);
};

}  // namespace game
