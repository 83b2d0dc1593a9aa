/*
 * Enters clip players and animators in the shared type registry, each under its own class name.
 */
#include "engine/anim/anim_types.h"

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/registry/type_registry.h"

namespace engine {

void registerAnimTypes() {
    Registry& r = Registry::instance();
    r.add<ClipPlayer>("ClipPlayer");
    r.add<Animator>("Animator");
}

}  // namespace engine
