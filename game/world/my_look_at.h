#pragma once
// Keeps its object's forward axis pointed at `target`, every frame while enabled. Left unset, the
// target is the player (the object tagged "Player"), which is whom cheering bystanders face.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class MyLookAt : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> target;

    void started() override;
    void frame() override;
    static void reflect(engine::TypeBuilder<MyLookAt>& t) { t.field("target", &MyLookAt::target); }
};

}  // namespace game
