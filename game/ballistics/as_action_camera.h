#pragma once
// The bullet-time camera. Each bullet asks it for a preset; presets slow time, hand the view to
// this camera (switching every other camera and listener off and remembering their states),
// and decide what it follows and looks at. Real-time timers end the slow motion and the shot.

#include <vector>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"
#include "engine/render/camera.h"
#include "game/ballistics/bounding_sphere.h"

namespace game {

class AS_ActionPreset;

class AS_ActionCamera : public engine::Component {
  public:
    std::vector<engine::Ref<AS_ActionPreset>> ActionPresets;
    int PresetIndex = 0;
    engine::Ref<engine::SceneObject> ObjectLookAt;
    engine::Ref<engine::SceneObject> ObjectFollowing;
    engine::Ref<engine::SceneObject> ObjectLookAtRoot;
    bool Follow = false;
    bool InAction = false;
    bool Detected = false;
    bool HitTarget = false;
    float TimeDuration = 2;
    float SlowTimeDuration = 2;
    float TimeChangeSpeed = 10;
    float timeScaleTarget = 1;
    float timeTemp = 0;
    float slowtimeTemp = 0;
    float Length = 15;
    float LengthOffset = 0;
    float Damping = 10;
    int IgnoreCameraLayer = 11;
    engine::Vec3 CameraOffset{0};
    engine::Vec3 cameraPosition{0};
    engine::Vec3 lookAtPosition{0};
    engine::Vec3 LookAtOffset{0};
    std::vector<engine::Ref<engine::Camera>> cams;
    std::vector<bool> cameraEnabledTemp;
    std::vector<bool> audiolistenerEnabledTemp;
    bool cameraTemp = false;

    // The physics step at normal speed, shared by every action camera.
    static inline float initialFixedTimeStep = 1;

    engine::Ref<AS_ActionPreset> GetPresets();
    void ActionBullet(float actionduration);
    void Slowmotion(float timescale, float slowduration);
    void SlowmotionNow(float timescale, float slowduration);
    void TimeSet(float scale);
    void TimeSetNow(float scale);
    void SetLookAtPosition(engine::Vec3 pos);
    void SetPosition(engine::Vec3 position, bool blend);
    void setTarget();
    void CameraActive();
    void CameraRestore();
    void ClearTarget();
    static engine::Vec3 Direction(engine::Vec3 point1, engine::Vec3 point2);

    // The target a bullet is about to strike or struck, told by the presets with every report:
    // the camera looks past its own colliders, and once the hit is seen with the view the
    // camera's, it frames that thing (or what it looks at after, a falling body) so its bounds
    // fill a good part of the picture, from where nothing solid stands in between.
    void noteTarget(engine::SceneObject& target);
    // A blast the shot set off: the framing widens to take it in for the rest of the shot.
    void watchBlast(engine::Vec3 centre, float radius);
    // The sphere the camera frames now; empty while it frames nothing.
    const BoundingSphere& framing() const { return framing_; }
    // How much of the picture's height a framed thing's bounds fill, and how far a framed camera
    // keeps from every surface.
    static constexpr float kFramedFill = 0.55f;
    static constexpr float kClearance = 0.3f;

    void started() override;
    void frame() override;
    void physicsStep() override;
    static void reflect(engine::TypeBuilder<AS_ActionCamera>& t);

  private:
    float now() const;
    void updatePlacement();
    // Moves the wanted place to frame the struck thing, when there is one to frame.
    void frameStruck();
    // Keeps the wanted place out of solid objects, seen from the looked-at point.
    void keepClear();
    // How far a sphere of the camera's clearance travels from `from` along `dir`, up to `length`.
    float freeDistance(engine::Vec3 from, engine::Vec3 dir, float length) const;
    // Every camera in the scene, in hierarchy order.
    std::vector<engine::Ref<engine::Camera>> gatherCameras() const;
    // Whether a hit collider may push the camera.
    bool blocksView(const engine::SceneObject& hitObject) const;

    engine::Ref<engine::SceneObject> target_;
    engine::Ref<engine::SceneObject> targetThing_;
    // The whole thing framed, found again only when what is looked at changes.
    engine::Ref<engine::SceneObject> framedPart_;
    engine::Ref<engine::SceneObject> framedThing_;
    BoundingSphere framing_;
    BoundingSphere blast_;
};

}  // namespace game
