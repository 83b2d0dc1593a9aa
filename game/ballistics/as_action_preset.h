#pragma once
// A bullet-time strategy. A bullet reports its moments (the shot, a target found at launch, a
// target close ahead, the hit, its own end) to the preset chosen for it; the preset drives the
// action camera. The base keeps the camera's detection state; the derived presets add their own
// placement and slow motion first and then call the base.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class AS_ActionCamera;
class AS_Bullet;
class AS_BulletHiter;

class AS_ActionPreset : public engine::Component {
  public:
    engine::Ref<AS_ActionCamera> ActionCam;

    virtual void Shoot(engine::SceneObject& bullet);
    virtual void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point);
    virtual void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point);
    virtual void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point);
    virtual void OnBulletDestroy();
    void Initialize();
    // What the player sees with this preset, for the help overlay's choice.
    virtual const char* styleName() const { return "Bullet camera"; }

    void started() override { Initialize(); }

    // Derived presets inherit these through TypeBuilder::base.
    static void reflect(engine::TypeBuilder<AS_ActionPreset>& t);

  protected:
    // The bullet's pose, as the presets name it: position, forward and right.
    struct BulletFrame {
        engine::Vec3 P, F, R;
    };
    static BulletFrame frameOf(const engine::SceneObject& bullet);
};

// Rides with the bullet; reacts to every hit report, even after a hit.
class AP_BulletFollowPreset : public AS_ActionPreset {
  public:
    void Shoot(engine::SceneObject& bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point) override;
    const char* styleName() const override { return "Ride with the bullet"; }
    static void reflect(engine::TypeBuilder<AP_BulletFollowPreset>& t) { t.template base<AS_ActionPreset>(); }
};

// Slows time at launch, watches the target point, and takes the view over for the hit.
class AP_FastHit : public AS_ActionPreset {
  public:
    void Shoot(engine::SceneObject& bullet) override;
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point) override;
    const char* styleName() const override { return "Replay the hit"; }
    static void reflect(engine::TypeBuilder<AP_FastHit>& t) { t.template base<AS_ActionPreset>(); }
};

// Like AP_FastHit at launch; follows the bullet in deep slow motion when a target is close.
class AP_HitSlowPreset : public AP_FastHit {
  public:
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point) override;
    const char* styleName() const override { return "Slow-motion bullet"; }
    static void reflect(engine::TypeBuilder<AP_HitSlowPreset>& t) { t.template base<AP_FastHit>(); }
};

// Watches the bullet arrive from beside the target.
class AP_SlowHitPreset : public AP_FastHit {
  public:
    void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point) override;
    void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point) override;
    void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point) override;
    const char* styleName() const override { return "Watch from the target"; }
    static void reflect(engine::TypeBuilder<AP_SlowHitPreset>& t) { t.template base<AP_FastHit>(); }
};

}  // namespace game
