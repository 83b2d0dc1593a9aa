/*
 * Falls back to the top of the object's hierarchy when LootAtObject is unset.
 */
#include "game/ballistics/as_ragdoll_replace.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace game {

void AS_RagdollReplace::started() {
    if (!LootAtObject) LootAtObject = &transform().root().object();
}

}  // namespace game
