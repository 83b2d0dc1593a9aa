#pragma once
// Marks the root of a dead-body template (see Status): the part the bullet-time camera should
// look at, the root itself unless set.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class AS_RagdollReplace : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> LootAtObject;

    void started() override;
    static void reflect(engine::TypeBuilder<AS_RagdollReplace>& t) {
        t.field("LootAtObject", &AS_RagdollReplace::LootAtObject);
    }
};

}  // namespace game
