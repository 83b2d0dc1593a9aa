/*
 * Turns a bullet's reports into orders for the action camera, each preset with its own mix of
 * placement, view and slow motion. InAction, Detected and HitTarget live on the camera and decide
 * which reports still act. Derived methods read those flags first and call the base last, because
 * the base sets Detected and HitTarget. Objects to follow or look at are set before SetPosition(),
 * which uses them at once.
 */
#include "game/ballistics/as_action_preset.h"

#include "engine/core/scene.h"
#include "game/ballistics/as_action_camera.h"
#include "game/ballistics/as_bullet.h"
#include "game/ballistics/as_bullet_hiter.h"

namespace game {

using namespace engine;

// Callers unpack this by position as [P, F, R]. The three share a type, so reordering the members
// would still compile but swap their meaning.
AS_ActionPreset::BulletFrame AS_ActionPreset::frameOf(const SceneObject& bullet) {
    const Transform& t = bullet.transform();
    return {t.position(), t.forward(), t.right()};
}

// Runs from started() and from the camera's own started(), so ActionCam is looked up whichever of
// the two starts first.
void AS_ActionPreset::Initialize() {
    ActionCam = scene()->findObjectOfType<AS_ActionCamera>();
}

void AS_ActionPreset::Shoot(SceneObject&) {}

void AS_ActionPreset::FirstDetected(AS_Bullet&, AS_BulletHiter& target, Vec3) {
    if (AS_ActionCamera* cam = ActionCam.get()) {
        cam->Detected = true;
        cam->ObjectLookAtRoot = target.RootObject;
        cam->noteTarget(target.object());
    }
}

void AS_ActionPreset::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) {
    // Named with its class so the call is not virtual; a plain FirstDetected() would run the
    // derived preset's launch step.
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AS_ActionPreset::TargetHited(AS_Bullet&, AS_BulletHiter& target, Vec3) {
    if (AS_ActionCamera* cam = ActionCam.get()) {
        // Most presets test this flag to skip later hits, so setting it before their own step
        // would make them skip the first hit too.
        cam->HitTarget = true;
        cam->ObjectLookAtRoot = target.RootObject;
        cam->noteTarget(target.object());
    }
}

void AS_ActionPreset::OnBulletDestroy() {
    AS_ActionCamera* cam = ActionCam.get();
    // A bullet that ends without a seen hit drops the action at once.
    if (!cam || cam->HitTarget) return;
    cam->ClearTarget();
    // ClearTarget() does not touch the time scale, so the target is reset here and frame() eases
    // the clock back. After a hit the timers end the shot instead, and the view outlives the
    // bullet.
    cam->timeScaleTarget = 1;
}

// --- AP_BulletFollowPreset ---

void AP_BulletFollowPreset::Shoot(SceneObject& bullet) {
    AS_ActionCamera* cam = ActionCam.get();
    if (!cam) return;
    auto [P, F, R] = frameOf(bullet);
    // Lets this bullet's FirstDetected() pass its InAction test even if an earlier shot is still
    // playing.
    cam->InAction = false;
    cam->ObjectLookAt = cam->ObjectFollowing = &bullet;
    cam->SetPosition(P - F, false);
}

void AP_BulletFollowPreset::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) {
    AS_ActionCamera* cam = ActionCam.get();
    if (cam && !cam->InAction) {
        auto [P, F, R] = frameOf(bullet.object());
        cam->ObjectLookAt = cam->ObjectFollowing = &bullet.object();
        cam->Follow = true;
        // One right and two back is only a direction: at the default Length of 15 with no
        // LengthOffset, the camera wants to be about 6.7 right and 13.4 behind.
        cam->SetPosition(P + R - 2.0f * F, false);
        cam->ActionBullet(10);
        cam->SlowmotionNow(0.1f, 10);
    }
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_BulletFollowPreset::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) {
    AS_ActionCamera* cam = ActionCam.get();
    if (cam && !cam->HitTarget) {
        auto [P, F, R] = frameOf(bullet.object());
        cam->ObjectLookAt = cam->ObjectFollowing = &bullet.object();
        cam->ActionBullet(10);
        cam->SlowmotionNow(0.01f, 10);
        cam->Follow = true;
        // Ride one unit from the bullet.
        cam->LengthOffset = 1 - cam->Length;
        // Detected is still false if no target was reported before, which makes the camera jump;
        // later reports leave the move to physicsStep(). LengthOffset must already be set, as the
        // distance is worked out in this call.
        cam->SetPosition(P + R - F, cam->Detected);
    }
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_BulletFollowPreset::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) {
    // There is no HitTarget test here, so each further hit moves the camera to the new target and
    // restarts the 1.2 seconds.
    if (AS_ActionCamera* cam = ActionCam.get()) {
        auto [P, F, R] = frameOf(bullet.object());
        cam->Follow = false;
        cam->ObjectFollowing = cam->ObjectLookAt = &target.object();
        cam->ActionBullet(1.2f);
        cam->Slowmotion(0.05f, 1.2f);
        cam->SetPosition(point + 2.0f * R, cam->Detected);
    }
    AS_ActionPreset::TargetHited(bullet, target, point);
}

// --- AP_FastHit ---

void AP_FastHit::Shoot(SceneObject&) {
    if (AS_ActionCamera* cam = ActionCam.get()) {
        cam->InAction = false;
        cam->Follow = false;
    }
}

void AP_FastHit::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) {
    AS_ActionCamera* cam = ActionCam.get();
    if (cam && !cam->InAction) {
        auto [P, F, R] = frameOf(bullet.object());
        cam->Follow = true;
        cam->SetPosition(P + R - 2.0f * F, false);
        // Without ActionBullet() the view is not taken yet; only time eases towards half speed.
        cam->Slowmotion(0.5f, 10);
    }
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_FastHit::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) {
    AS_ActionCamera* cam = ActionCam.get();
    if (cam && !cam->HitTarget) {
        auto [P, F, R] = frameOf(bullet.object());
        // With nothing followed and no object looked at, SetPosition() keeps the given place, one
        // unit right and two short of the point, apart from what keepClear() changes.
        cam->ObjectFollowing = nullptr;
        cam->SetLookAtPosition(point);
        cam->SetPosition(point + R - 2.0f * F, false);
    }
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_FastHit::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) {
    AS_ActionCamera* cam = ActionCam.get();
    if (cam && !cam->HitTarget) {
        cam->Follow = true;
        // The camera stays where it was last placed, and frameStruck() falls back to the noted
        // target. Later hits skip this block, but the base still notes their target, so the
        // framing can move on without restarting the 3 seconds.
        cam->ObjectFollowing = cam->ObjectLookAt = nullptr;
        cam->ActionBullet(3);
        cam->SlowmotionNow(0.2f, 3);
    }
    AS_ActionPreset::TargetHited(bullet, target, point);
}

// --- AP_HitSlowPreset ---

void AP_HitSlowPreset::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) {
    AS_ActionCamera* cam = ActionCam.get();
    if (cam && !cam->HitTarget) {
        auto [P, F, R] = frameOf(bullet.object());
        cam->ObjectFollowing = cam->ObjectLookAt = &bullet.object();
        // Slow motion lasts 3 real seconds from the latest report, while the view is held for 10.
        cam->SlowmotionNow(0.08f, 3);
        cam->SetPosition(P + R - 2.0f * F, false);
        cam->ActionBullet(10);
    }
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_HitSlowPreset::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) {
    AS_ActionCamera* cam = ActionCam.get();
    if (cam && !cam->HitTarget) {
        cam->Follow = true;
        // Letting go of the bullet keeps the looked-at point at its last position, so the view
        // does not chase a bullet that flies on.
        cam->ObjectFollowing = cam->ObjectLookAt = nullptr;
        cam->ActionBullet(3);
        cam->SlowmotionNow(0.1f, 3);
    }
    AS_ActionPreset::TargetHited(bullet, target, point);
}

// --- AP_SlowHitPreset ---

void AP_SlowHitPreset::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) {
    AS_ActionCamera* cam = ActionCam.get();
    if (cam && !cam->InAction) {
        auto [P, F, R] = frameOf(bullet.object());
        cam->Follow = true;
        cam->SetPosition(P + R - 2.0f * F, false);
        cam->Slowmotion(0.1f, 10);
    }
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_SlowHitPreset::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) {
    AS_ActionCamera* cam = ActionCam.get();
    if (cam && !cam->HitTarget) {
        auto [P, F, R] = frameOf(bullet.object());
        cam->ObjectFollowing = &target.object();
        cam->ObjectLookAt = &bullet.object();
        cam->SlowmotionNow(0.08f, 3);
        // Two units right and two beyond the point along the flight, so the camera looks back at
        // the bullet as it comes in.
        cam->SetPosition(point + 2.0f * R + 2.0f * F, false);
        cam->ActionBullet(10);
    }
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_SlowHitPreset::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, Vec3 point) {
    AS_ActionCamera* cam = ActionCam.get();
    if (cam && !cam->HitTarget) {
        // Follow can stay as it is: it acts only while ObjectLookAt is set.
        cam->ObjectFollowing = cam->ObjectLookAt = nullptr;
        cam->ActionBullet(3);
        cam->SlowmotionNow(0.1f, 3);
    }
    AS_ActionPreset::TargetHited(bullet, target, point);
}

void AS_ActionPreset::reflect(TypeBuilder<AS_ActionPreset>& t) {
    t.field("ActionCam", &AS_ActionPreset::ActionCam)
        .method("OnBulletDestroy", &AS_ActionPreset::OnBulletDestroy)
        .method("Initialize", &AS_ActionPreset::Initialize);
}

}  // namespace game
