/*
 * Turns its own object from the mouse axes, applying the accumulated look on top of the rotation
 * it had at the start.
 */
#include "game/shooting/mouse_looking.h"

#include "engine/core/game.h"
#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"

namespace game {

using namespace engine;

void MouseLooking::started() {
    if (RigidBody* body = getComponent<RigidBody>()) body->setFreezeRotation(true);
    originalRotation = transform().localRotation();
}

void MouseLooking::frame() {
    // The X setting governs both axes, so a separate Y value is overwritten every frame.
    sensitivityY = sensitivityX;
    Input& in = Input::of(game());
    Vec2 delta(in.getAxis("Mouse X"), in.getAxis("Mouse Y"));
    transform().setLocalRotation(originalRotation * look({delta, Vec2(1), 1.0f}));
}

}  // namespace game
