/*
 * Reads the target's position once at start, so a target that moves later does not shift the
 * centre.
 */
#include "game/world/rotate_around.h"

#include "engine/core/clock.h"
#include "engine/core/scene_object.h"

namespace game {

using namespace engine;

void RotateAround::started() {
    if (SceneObject* t = target.get()) point = t->transform().position();
    transform().lookAt(point);
}

void RotateAround::frame() {
    transform().rotateAround(point, axis::up, 20 * speedMod * clock().frameTime());
}

}  // namespace game
