#pragma once
// The first-person view controller on the rig's root: turns look input into the view's yaw and
// pitch, bobs the camera with walking, lets a rifle roll the camera, hands movement to the
// character motor in the view's heading, and shows or hides the rifle's own camera.

#include "engine/kit/character_motor.h"
#include "engine/render/camera.h"
#include "game/shooting/view_look.h"

namespace game {

class FPSController : public ViewLook {
  public:
    engine::Ref<engine::CharacterMotor> motor;
    engine::Vec2 mouseDirection{0};
    engine::Ref<engine::Camera> FPSCamera;
    engine::Ref<engine::SceneObject> FPSmain;
    engine::Ref<engine::Camera> GunView;
    float sensitivityXMult = 1;
    float sensitivityYMult = 1;
    engine::Vec3 direction{0};
    engine::Vec3 rotationDif{0};
    engine::Vec3 lastRotation{0};
    engine::Vec3 localCameraPositionTemp{0};
    engine::Quat localCameraRotationTemp = engine::kIdentity;
    engine::Vec3 localCameraRotationOffset{0};

    void Move(engine::Vec3 directionVector);
    void Aim(engine::Vec2 dir) { mouseDirection = dir; }
    void Jump(bool jump);
    void Boost(float mult);
    void CameraForceRotation(engine::Vec3 axis) { localCameraRotationOffset = axis; }
    void HideGun(bool visible);
    // The aim a shot leaves from: when another camera then takes the view (the bullet camera),
    // the view comes back aimed exactly there, in the very frame it comes back, whatever the
    // sway, the kick or the mouse did meanwhile.
    void holdAim();

    void started() override;
    void frame() override;
    void afterFrame() override;
    void physicsStep() override;

    static void reflect(engine::TypeBuilder<FPSController>& t);

  private:
    struct HeldAim {
        float x, y, xTarget, yTarget, stun;
    };
    void turnView(const engine::Quat& rotation);
    bool viewShown() const;
    HeldAim held_{};
    bool holding_ = false;
    // A frame since the aim was held was drawn by another camera.
    bool away_ = false;
};

}  // namespace game
