#pragma once
// Turning the first-person view straight at a point, at once: for the console's `aim`, level
// tests and a player bot. The yaw and pitch and their targets are set together (no easing), the
// kick and the sway offsets are cleared and the look rotation is applied before returning, so a
// shot fired next leaves along the line from the view camera to the point.

#include "engine/core/math.h"

namespace game {

class FPSController;

// Aims `view` at `worldPoint`. The angles are worked out in the frame the look turns in (the
// parent of FPSmain, or the controller's parent and its starting rotation without FPSmain), from
// where the view camera is; the camera is taken to look along its pivot's forward axis. The pitch
// stays within the controller's limits, and so does the yaw, taken the way round nearest the
// current one. False, with nothing changed, without a view camera or with the point at the camera.
bool aimViewAt(FPSController& view, const engine::Vec3& worldPoint);

}  // namespace game
