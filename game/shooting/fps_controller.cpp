/*
 * Turns the stored look input into the view's rotation each frame, and eases the camera's bob and
 * roll on the physics step. Movement, jumps and boosts are passed straight to the motor, without
 * which frame() and physicsStep() do nothing. holdAim() and afterFrame() work as a pair through
 * held_, holding_ and away_: one records the aim, the other puts it back once the view has been
 * away and returned. The rifle reads rotationDif and direction from here for its own sway.
 */
#include "game/shooting/fps_controller.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"

namespace game {

using namespace engine;

void FPSController::started() {
    if (!FPSCamera)
        for (Transform* child : transform().children())
            if (Camera* cam = child->object().getComponentInChildren<Camera>(true)) {
                FPSCamera = cam;
                break;
            }
    // The camera's starting pose is the rest that physicsStep() eases back to, so it is read
    // before any bob moves it.
    if (Camera* cam = FPSCamera.get()) {
        localCameraPositionTemp = cam->transform().localPosition();
        localCameraRotationTemp = cam->transform().localRotation();
    }
    motor = getComponent<CharacterMotor>();
    if (RigidBody* body = getComponent<RigidBody>()) body->setFreezeRotation(true);
    originalRotation = transform().localRotation();
}

void FPSController::frame() {
    CharacterMotor* m = motor.get();
    if (!m) return;  // the rig cannot look or move without its motor
    // A boost fades toward 1 by itself: 1.4 becomes 1.36 after a frame of 0.1 s. Holding it takes
    // a Boost() call every frame.
    m->boostMults += (1 - m->boostMults) * clock().frameTime();

    turnView(look({mouseDirection, Vec2(sensitivityXMult, sensitivityYMult), clock().scale()}));

    if (Camera* cam = FPSCamera.get()) {
        Vec3 euler = cam->transform().eulerAngles();
        rotationDif = euler - lastRotation;
        lastRotation = euler;
    }
}

// FPSmain, when set, takes the look as it is; otherwise the rig itself turns, relative to the
// rotation it started with.
void FPSController::turnView(const Quat& rotation) {
    if (SceneObject* main = FPSmain.get())
        main->transform().setLocalRotation(rotation);
    else
        transform().setLocalRotation(originalRotation * rotation);
}

bool FPSController::viewShown() const {
    const Camera* cam = FPSCamera.get();
    return cam && cam->isActiveAndEnabled();
}

// Must run before a shot's kick is written to stunY, or the kick would be part of the aim that
// comes back. A second call replaces the held aim and waits for the view to leave anew.
void FPSController::holdAim() {
    held_ = {rotationX, rotationY, rotationXtemp, rotationYtemp, stunY};
    holding_ = true;
    away_ = false;
}

// After the frame's work and before it is drawn: the frame that shows the view again already
// shows it aimed as before the shot.
void FPSController::afterFrame() {
    if (!holding_) return;
    if (!viewShown()) {
        away_ = true;  // this frame is drawn by another camera
        return;
    }
    // The view has not left yet, so the aim stays held and the player keeps turning freely.
    if (!away_) return;
    rotationX = held_.x;
    rotationY = held_.y;
    rotationXtemp = held_.xTarget;
    rotationYtemp = held_.yTarget;
    stunY = held_.stun;
    noisedeltaX = noisedeltaY = 0;
    turnView(angleAxis(rotationX, axis::up) * angleAxis(rotationY + stunY, axis::left));
    // The rifle's sway follows the view's turn of the last frame, and this was no turn.
    rotationDif = Vec3(0);
    // Read after turnView(), or the next frame() would take the jump back for a turn and swing the
    // rifle.
    if (Camera* cam = FPSCamera.get()) lastRotation = cam->transform().eulerAngles();
    holding_ = away_ = false;
}

void FPSController::physicsStep() {
    Camera* cam = FPSCamera.get();
    CharacterMotor* m = motor.get();
    if (!cam || !m) return;
    const float step = clock().physicsStep();
    // Half the motor's speed picks the bob: a velocity of 8 gives 4, so f is 1.8 and a is 2.
    // Standing still f is 0, which leaves a steady offset of 0.3 upward.
    float speed = glm::length(m->velocity()) / 2;
    float f = 0, a = 1;
    if (speed > 3) {
        f = 1.8f;
        a = 2;
    } else if (speed > 1) {
        f = 1;
        a = 1;
    }
    // A roll is written once and dies away here: 20 becomes 18.8 after a step of 0.02 s.
    localCameraRotationOffset = lerpClamped(localCameraRotationOffset, Vec3(0), 3 * step);
    const float t = static_cast<float>(clock().physicsTime());
    Vec3 bob(a * std::sin(f * t * 5) * 0.2f, a * std::cos(f * t * 10) * 0.3f, 0);
    Transform& ct = cam->transform();
    ct.setLocalPosition(lerpClamped(ct.localPosition(), localCameraPositionTemp + bob, 3 * step));
    Quat wanted = fromEuler(toEuler(localCameraRotationTemp) + localCameraRotationOffset);
    ct.setLocalRotation(lerpClamped(ct.localRotation(), wanted, 3 * step));
}

void FPSController::Move(Vec3 directionVector) {
    direction = directionVector;
    Vec3 v = directionVector;
    float len = glm::length(v);
    // Zero input skips the division, and input longer than 1 is held to full speed.
    if (len > 0) {
        // Half-way stick deflection gives a quarter of full speed.
        float m = std::min(1.0f, len);
        v = v / len * (m * m);
    }
    // Only the heading's yaw is used, so looking up or down neither slows the walk nor lifts it.
    const Transform& heading = FPSmain ? FPSmain->transform() : transform();
    Quat yaw = angleAxis(heading.eulerAngles().y, axis::up);
    if (CharacterMotor* mo = motor.get()) mo->inputMoveDirection = yaw * v;
}

void FPSController::Jump(bool jump) {
    if (CharacterMotor* m = motor.get()) m->inputJump = jump;
}

void FPSController::Boost(float mult) {
    if (CharacterMotor* m = motor.get()) m->boostMults = mult;
}

// The argument says whether the rifle's camera shows: Gun::frame() passes false while zooming.
void FPSController::HideGun(bool visible) {
    if (Camera* gv = GunView.get()) gv->setEnabled(visible);
}

void FPSController::reflect(TypeBuilder<FPSController>& t) {
    reflectLook(t);
    t.field("motor", &FPSController::motor)
        .field("mouseDirection", &FPSController::mouseDirection)
        .field("FPSCamera", &FPSController::FPSCamera)
        .field("FPSmain", &FPSController::FPSmain)
        .field("GunView", &FPSController::GunView)
        .field("sensitivityXMult", &FPSController::sensitivityXMult)
        .field("sensitivityYMult", &FPSController::sensitivityYMult)
        .field("direction", &FPSController::direction)
        .field("rotationDif", &FPSController::rotationDif)
        .field("lastRotation", &FPSController::lastRotation)
        .field("localCameraPositionTemp", &FPSController::localCameraPositionTemp)
        .field("localCameraRotationTemp", &FPSController::localCameraRotationTemp)
        .field("localCameraRotationOffset", &FPSController::localCameraRotationOffset)
        .method("Move", &FPSController::Move)
        .method("Aim", &FPSController::Aim)
        .method("Jump", &FPSController::Jump)
        .method("Boost", &FPSController::Boost)
        .method("CameraForceRotation", &FPSController::CameraForceRotation)
        .method("HideGun", &FPSController::HideGun)
        .method("holdAim", &FPSController::holdAim);
}

}  // namespace game
