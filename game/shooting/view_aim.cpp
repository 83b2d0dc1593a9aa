#include "game/shooting/view_aim.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "game/shooting/fps_controller.h"

namespace game {

using namespace engine;

namespace {

// Of the turns equivalent to `yaw`, the one nearest `current` that the limits allow; the yaw
// snaps to 0 at a full turn, so a full turn itself is never chosen.
float nearestYaw(float yaw, float current, float minimum, float maximum) {
    float best = yaw;
    bool found = false;
    for (float candidate : {yaw - 360, yaw, yaw + 360}) {
        if (candidate < minimum || candidate > maximum || std::abs(candidate) >= 360) continue;
        if (!found || std::abs(candidate - current) < std::abs(best - current)) best = candidate;
        found = true;
    }
    return found ? best : FPSController::ClampAngle(yaw, minimum, maximum);
}

}  // namespace

bool aimViewAt(FPSController& view, const Vec3& worldPoint) {
    Camera* cam = view.FPSCamera.get();
    if (!cam) return false;
    SceneObject* main = view.FPSmain.get();
    Transform& turned = main ? main->transform() : view.transform();
    if (glm::length(worldPoint - cam->transform().position()) < 1e-4f) return false;

    // The camera moves a little as its pivot turns (it sits off the pivot, bobbing): a few
    // rounds bring the line from the camera onto the point.
    for (int round = 0; round < 4; ++round) {
        Quat frame = turned.parent() ? turned.parent()->rotation() : kIdentity;
        if (!main) frame = frame * view.originalRotation;
        Vec3 d = glm::inverse(frame) * (worldPoint - cam->transform().position());
        float yaw = glm::degrees(std::atan2(d.x, d.z));
        float pitch = glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)));

        view.rotationX = view.rotationXtemp = nearestYaw(yaw, view.rotationX, view.minimumX, view.maximumX);
        view.rotationY = view.rotationYtemp = FPSController::ClampAngle(pitch, view.minimumY, view.maximumY);
        view.stunY = 0;
        view.noisedeltaX = view.noisedeltaY = 0;

        Quat look = angleAxis(view.rotationX, axis::up) * angleAxis(view.rotationY, axis::left);
        turned.setLocalRotation(main ? look : view.originalRotation * look);
    }
    // The rifle's sway must not read the jump as a turn of the view.
    view.lastRotation = cam->transform().eulerAngles();
    view.rotationDif = Vec3(0);
    return true;
}

}  // namespace game
