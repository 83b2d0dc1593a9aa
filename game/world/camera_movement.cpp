/*
 * Applies the frame's input directly to the object's transform, without easing. Wheel and arrow
 * keys move it by steps, while dragging adds to two stored angles from which the local rotation is
 * rebuilt.
 */
#include "game/world/camera_movement.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/game.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"

namespace game {

using namespace engine;

void CameraMovement::frame() {
    const Input& in = Input::of(game());
    const float dt = clock().frameTime();
    const float w = in.getAxis("Mouse ScrollWheel");
    // The step is not scaled by frame time: a wheel value of 0.1 at zoomSpeed 2 moves 0.2 on y and
    // 0.2 on z.
    transform().translate(Vec3(0, w * zoomSpeed, w * zoomSpeed));
    // The keys are tested separately, so opposite ones cancel and two at right angles add up: at
    // speed 2 the diagonal covers about 2.83 units a second.
    if (in.getKey(Key::Right)) transform().translate(axis::right * speed * dt);
    if (in.getKey(Key::Left)) transform().translate(axis::left * speed * dt);
    if (in.getKey(Key::Up)) transform().translate(axis::forward * speed * dt);
    if (in.getKey(Key::Down)) transform().translate(axis::back * speed * dt);
    if (in.getMouseButton(MouseButton::Left)) {
        // At sensX 100 and a frame of 0.02 s, a mouse value of 1 turns 2 degrees. The yaw has no
        // limit.
        rotationX += in.getAxis("Mouse X") * sensX * dt;
        rotationY += in.getAxis("Mouse Y") * sensY * dt;
        // Clamping the stored angle means a drag back takes effect at once. minY must not exceed
        // maxY.
        rotationY = std::clamp(rotationY, minY, maxY);
        // Replaces the whole local rotation, so a starting orientation survives the first drag
        // only if rotationX and rotationY already hold it.
        transform().setLocalEulerAngles(Vec3(-rotationY, rotationX, 0));
    }
}

void CameraMovement::reflect(TypeBuilder<CameraMovement>& t) {
    t.field("speed", &CameraMovement::speed)
        .field("zoomSpeed", &CameraMovement::zoomSpeed)
        .field("minY", &CameraMovement::minY)
        .field("maxY", &CameraMovement::maxY)
        .field("sensX", &CameraMovement::sensX)
        .field("sensY", &CameraMovement::sensY)
        .field("rotationX", &CameraMovement::rotationX)
        .field("rotationY", &CameraMovement::rotationY);
}

}  // namespace game
