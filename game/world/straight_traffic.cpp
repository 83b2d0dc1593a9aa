/*
 * Zeroes the local x and z angles, so a tilted parent still tilts it.
 */
#include "game/world/straight_traffic.h"

#include "engine/core/scene_object.h"

namespace game {

void StraightTraffic::frame() {
    transform().setLocalEulerAngles(engine::Vec3(0, transform().localEulerAngles().y, 0));
}

}  // namespace game
