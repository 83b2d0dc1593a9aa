/*
 * Looks for the player once, in started(); while the target is missing, frame() leaves the
 * rotation alone.
 */
#include "game/world/my_look_at.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace game {

void MyLookAt::started() {
    if (!target && scene()) target = scene()->findWithTag("Player");
}

void MyLookAt::frame() {
    if (engine::SceneObject* t = target.get()) transform().lookAt(t->transform().position());
}

}  // namespace game
