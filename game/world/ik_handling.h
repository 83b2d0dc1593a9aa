#pragma once
// Reaches the right hand of an animated figure for IKTarget on every inverse-kinematics pass.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace engine {
class Animator;
}

namespace game {

class IKHandling : public engine::Component {
  public:
    engine::Ref<engine::Animator> anim;
    float IKWeight = 1;
    engine::Ref<engine::SceneObject> IKTarget;

    void started() override;
    void ikPass() override;

    static void reflect(engine::TypeBuilder<IKHandling>& t);
};

}  // namespace game
