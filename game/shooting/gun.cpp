/*
 * Runs one rifle: firing, the bolt and reload cycle, zoom, sway and crosshair. Shoot() fires only
 * from kReady; runCycle(), called by frame(), then moves gunState on. A bolt rifle passes through
 * kFired, back to kReady with an empty chamber, and through kBolting to kReady loaded; an empty
 * magazine leads to kReloadRequested and kReloading. Cartridges go from AmmoPack to Clip to
 * AmmoIn, the chamber. The rifle writes its kick, roll and sensitivity into the FPSController and
 * reads the view's last turn and sideways input back.
 */
#include "game/shooting/gun.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/game.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/builtin_textures.h"
#include "engine/ui/overlay.h"
#include "game/replay/attempt_recorder.h"
#include "game/shooting/crosshair.h"
#include "game/shooting/fps_controller.h"
#include "game/shooting/range_marks.h"
#include "game/state/gameplay_pitch.h"
#include "game/state/options.h"

namespace game {

using namespace engine;

namespace {
// A fresh or re-selected rifle starts this far below its rest point and rises into place.
constexpr float kRaiseFrom = 1.0f;
}  // namespace

float Gun::now() const {
    return static_cast<float>(clock().playTime());
}

bool Gun::viewCameraEnabled() const {
    const Camera* cam = NormalCamera.get();
    return cam && cam->isActiveAndEnabled();
}

void Gun::created() {
    // The rest pose is read before the rifle is lowered, since the sway, the rise and SetActive()
    // all work from it.
    positionTemp = transform().localPosition();
    rotationTemp = transform().localRotation();
    transform().setLocalPosition(positionTemp - Vec3(0, kRaiseFrom, 0));
    if (Camera* cam = NormalCamera.get()) fovTemp = cam->fieldOfView;
}

void Gun::started() {
    // The bolt and the reload end by their clips' times, so the clips must run on while the scope
    // hides the rifle.
    if (ClipPlayer* anim = clips()) anim->animateOffscreen = true;
    FPSmotor = transform().root().object().getComponentInChildren<FPSController>();
    Zooming = false;
    audiosource = getComponent<AudioSource>();
    // The chamber starts with one cartridge at most; 0 is left for runCycle() to fill.
    if (AmmoIn >= 2) AmmoIn = 1;
}

void Gun::play(const Asset<AudioClip>& clip) {
    AudioSource* source = audiosource.get();
    if (source && clip) source->playOneShot(clip);
}

void Gun::Shoot() {
    // FireRate is a wait, not a rate: with 0.5 and a shot at 10, the next can leave only after
    // 10.5. A refused press is dropped, not queued, and the recorder does not hear of it.
    if (!Active || !(now() > timefire + FireRate) || gunState != kReady || AmmoIn < 1) return;
    if (AttemptRecorder* r = AttemptRecorder::of(game())) r->shotFired();
    if (FPSController* view = FPSmotor.get()) {
        // The aim is held before the kick is added, so the view returns to where the shot was
        // aimed.
        view->holdAim();
        view->stunY = KickPower;
    }
    play(SoundGunFire);

    Camera* cam = NormalCamera.get();
    // Without a bullet to spawn or a camera nothing flies, but the rest of the shot still happens
    // and spends its cartridge.
    if (Bullets && cam) {
        // Every pellet of a shot starts at the same point on the near plane, along the aim.
        Vec3 start = cam->viewportToWorldPoint(Vec2(0, 0), cam->nearClipPlane);
        Quat aim = cam->transform().rotation();
        Vec3 forward = cam->transform().forward();
        for (int i = 0; i < BulletNum; ++i) {
            SceneObject* bullet = scene()->instantiate(*Bullets, start, aim);
            if (!bullet) continue;
            bullet->transform().setForward(forward);
            destroy(*bullet, LifeTimeBullet);
        }
    }

    // Lets the coming bolt throw out one case; left true, it would throw none.
    boltout = false;
    if (ClipPlayer* anim = clips()) {
        anim->stop();
        anim->play(ShootPose);
    }
    timefire = cooldowntime = now();

    // A semi-automatic chambers its next cartridge at once and stays in kReady, so FireRate alone
    // paces it. From Clip 1 and AmmoIn 1, the first shot leaves 0 and 1; the second finds Clip
    // empty and asks for a reload. AmmoIn stays 1 there, and it is the state that stops further
    // shots.
    if (SemiAuto) {
        ejectCase();
        if (Clip <= 0) {
            gunState = kReloadRequested;
        } else {
            --Clip;
            AmmoIn = 1;
        }
    } else {
        // The chamber is now empty, so once CooldownTime has passed kReady will work the bolt.
        gunState = kFired;
        --AmmoIn;
    }
}

// Anything below 1, 0 included, steps down. The index stops at both ends: with three steps it
// moves between 0 and 2.
void Gun::ZoomDelta(int plus) {
    if (!Active) return;
    const int last = static_cast<int>(ZoomFOVLists.size()) - 1;
    if (plus >= 1) {
        if (IndexZoom < last) ++IndexZoom;
    } else if (IndexZoom > 0) {
        --IndexZoom;
    }
}

// Only a request: runCycle() decides on a later frame whether it can be met. While the rifle is
// fired, bolting or reloading it is ignored.
void Gun::Reload() {
    if (gunState == kReady) gunState = kReloadRequested;
}

// Either way the rifle ends unzoomed, at its first zoom step and lowered, ready to rise. The field
// of view jumps back instead of easing, while gunState and the cartridges stay as they were.
void Gun::SetActive(bool active) {
    Active = active;
    object().setActive(active);
    Zooming = false;
    IndexZoom = 0;
    transform().setLocalPosition(positionTemp - Vec3(0, kRaiseFrom, 0));
    if (Camera* cam = NormalCamera.get()) cam->fieldOfView = fovTemp;
}

void Gun::ejectCase() {
    SceneObject* spawn = ShellSpawn.get();
    if (!Shell || !spawn) return;
    const Transform& at = spawn->transform();
    SceneObject* shell = scene()->instantiate(*Shell, at.position(), at.rotation());
    if (!shell) return;
    // The push follows the spawn point's right axis, so turning that object aims the ejection.
    if (RigidBody* body = shell->getComponent<RigidBody>()) {
        body->addForce(at.right() * 2.0f, ForceMode::Force);
        body->addTorque(toEuler(random().rotationUniform()) * 10.0f, ForceMode::Force);
    }
    destroy(*shell, 5);
}

void Gun::frame() {
    FPSController* view = FPSmotor.get();
    // Left alone while another camera, such as the bullet's, has the view.
    if (HideGunWhileZooming && view && viewCameraEnabled()) view->HideGun(!Zooming);

    ClipPlayer* anim = clips();
    // Everything below needs the clip player, the zoom and the sensitivity included.
    if (!anim || !Active) return;
    // Comes before the zoom, so that a reload, which lowers the scope, starts widening the view in
    // the same frame.
    runCycle(*anim);

    if (view) {
        // Uses last frame's zoomed sensitivity; the zoom step below refreshes it.
        float mult = Zooming ? MouseSensitiveZoom : MouseSensitive;
        view->sensitivityXMult = mult;
        view->sensitivityYMult = mult;
        view->Noise = Zooming;
    }

    Camera* cam = NormalCamera.get();
    if (Zooming) {
        if (!ZoomFOVLists.empty()) {
            const int last = static_cast<int>(ZoomFOVLists.size()) - 1;
            // IndexZoom can be set from outside as a field, so it is clamped: 5 in a list of three
            // reads the last step. With MouseSensitive and the scoped setting both 1, a step of 20
            // gives a sensitivity of 0.32 and one of 10 gives 0.16.
            const float step = ZoomFOVLists[static_cast<size_t>(std::clamp(IndexZoom, 0, last))];
            // Narrower steps aim more slowly, so the view crosses the scope's picture at the
            // same pace at every step; the player's scoped sensitivity scales that pace.
            MouseSensitiveZoom =
                step * MouseSensitive * 0.16f / 10 * Options::of(game()).aim().scopedSensitivity;
            // Closes a tenth of the gap per frame, whatever the frame's length: from 60 toward 20
            // it goes to 56, then 52.4. The zoom's speed therefore depends on the frame rate.
            if (cam) cam->fieldOfView += (step - cam->fieldOfView) / 10;
        }
    } else if (cam) {
        cam->fieldOfView += (fovTemp - cam->fieldOfView) / 10;
    }

    // Set again every frame, as the clock's scale can change while a sound is playing.
    if (AudioSource* source = audiosource.get()) source->pitch = gameplayPitch(clock().scale());
}

// Takes at most one change of state per call, so a full cycle spans several frames.
void Gun::runCycle(ClipPlayer& anim) {
    FPSController* view = FPSmotor.get();
    switch (gunState) {
        case kReady:
            if (AmmoIn > 0) break;
            // The cartridge leaves the magazine as the bolt starts and reaches the chamber as it
            // closes: Clip 5 and AmmoIn 0 become 4 and 0 during the bolt, then 4 and 1.
            if (Clip >= 1) {
                anim.setCurrent(BoltPose);
                anim.crossFade(BoltPose, 0.5f, FadeMode::StopAll);
                gunState = kBolting;
                if (Zooming && view) {
                    // Felt only through the scope; FPSController::physicsStep() fades the roll out
                    // again.
                    view->localCameraRotationOffset = Vec3(0, 0, 20);
                    view->stunY = 0.2f;
                }
                play(SoundBoltStart);
                --Clip;
            } else {
                gunState = kReloadRequested;
            }
            break;
        case kFired:
            if (now() >= cooldowntime + CooldownTime) gunState = kReady;
            break;
        case kBolting: {
            // One long frame can carry the bolt clip past its end, and playing an ended clip
            // rewinds it: the point it had reached still counts, or the bolt would never close.
            const float reached = anim.normalizedTime(BoltPose);
            anim.play();
            const float t = std::max(reached, anim.normalizedTime(BoltPose));
            // BoltTime is a fraction of the clip, not seconds: 0.4 throws the case out past 40 per
            // cent. Later frames are past that point too, so boltout keeps it to one case.
            if (t > BoltTime && Shell && ShellSpawn && !boltout) {
                ejectCase();
                boltout = true;
                if (Zooming && view) {
                    view->localCameraRotationOffset = Vec3(0, 0, -5);
                    view->stunY = 0.1f;
                }
            }
            // Tested after the ejection, so a long frame that passes both points still throws its
            // case before the bolt closes.
            if (t > 0.9f) {
                gunState = kReady;
                AmmoIn = 1;
                anim.crossFade(IdlePose, 0.3f, FadeMode::StopSameLayer);
                play(SoundBoltEnd);
            }
            break;
        }
        case kReloadRequested:
            // A level's spent bullets are spent: there is nothing to load.
            if (LevelClip && Clip < 1) break;
            // The pack must hold at least 1 even with InfinityAmmo, which only spares it from
            // being drawn on. Until then the request waits here, and Shoot() refuses.
            if (anim.has(ReloadPose) && AmmoPack >= 1) {
                anim.setCurrent(ReloadPose);
                anim.crossFade(ReloadPose, 0.5f, FadeMode::StopAll);
                gunState = kReloading;
                Zooming = false;
                play(SoundReloadStart);
            }
            break;
        case kReloading:
            if (anim.has(ReloadPose) && anim.normalizedTime(ReloadPose) > 0.9f) {
                // The reload fills the magazine, not the chamber: if AmmoIn is 0, the next frame's
                // kReady works the bolt.
                gunState = kReady;
                // A level's bullets stay what they were. Otherwise cartridges left in the
                // magazine are not added back, and a magazine of less than nothing holds
                // nothing (and takes nothing from the pack).
                if (!LevelClip) {
                    // With ClipSize 5, a pack of 12 gives Clip 5 and leaves 7; a pack of 3 gives
                    // Clip 3 and leaves 0.
                    const int size = std::max(ClipSize, 0);
                    if (InfinityAmmo) {
                        Clip = size;
                    } else if (AmmoPack >= size) {
                        Clip = size;
                        AmmoPack -= size;
                    } else {
                        Clip = AmmoPack;
                        AmmoPack = 0;
                    }
                }
                if (Clip >= 1) {
                    anim.crossFade(IdlePose, 0.3f, FadeMode::StopSameLayer);
                    play(SoundReloadEnd);
                }
            }
            break;
        default:
            break;
    }
}

void Gun::physicsStep() {
    FPSController* view = FPSmotor.get();
    if (!Active || !view) return;
    const float step = clock().physicsStep();
    float speed = 0;
    if (CharacterMotor* m = view->motor.get())
        speed = std::clamp(glm::length(m->velocity()) / 2, 0.0f, 10.0f);
    // Standing still, f is 0 and the sway is a steady 0.015 upward; walking makes it swing wider
    // and faster.
    float f = 0, a = 0.05f;
    if (speed > 2) {
        f = 1.4f;
        a = 0.2f;
    } else if (speed >= 1) {
        f = 1;
        a = 0.1f;
    }
    const float t = static_cast<float>(clock().playTime());
    Vec3 sway(a * std::sin(f * t * 5) * 0.2f, a * std::cos(f * t * 10) * 0.3f, 0);
    Transform& tr = transform();
    // The same easing raises a lowered rifle: at a step of 0.02 s each step closes 8 per cent of
    // the gap.
    tr.setLocalPosition(lerpClamped(tr.localPosition(), positionTemp + sway, 4 * step));
    // The rifle trails the view's last turn and rolls with sideways movement input.
    Vec3 rest = toEuler(rotationTemp);
    // Full sideways input, a direction.x of 1, leans the rifle 7 from its rest roll.
    Quat wanted = fromEuler(
        Vec3(rest.x + view->rotationDif.x, rest.y + view->rotationDif.y, rest.z + 7 * view->direction.x));
    tr.setLocalRotation(lerpClamped(tr.localRotation(), wanted, 3 * step));
}

void Gun::paintOverlay(Overlay& overlay) {
    // No crosshair is drawn over another camera's picture.
    if (!Active || !viewCameraEnabled()) return;
    const float w = overlay.screenWidth(), h = overlay.screenHeight();
    if (Zooming) {
        // A zoomed rifle without a scope picture shows nothing, not the plain crosshair.
        if (!CrosshairZoom) return;
        // A centred square larger than the screen's height: at 1920 by 1080 its side is 1944 and
        // its corner lies at -12, -432.
        float side = 1.8f * h;
        overlay.drawCover(Rect{(w - side) / 2, (h - side) / 2, side, side}, *CrosshairZoom);
        // A scope (a rifle that hides its model behind it) reads range for the zoom it shows.
        if (HideGunWhileZooming && NormalCamera)
            drawRangeMarks(overlay, NormalCamera->fieldOfView, side * kScopeLens * kScopePosts * 0.95f);
    } else if (CrosshairImg) {
        drawCrosshair(overlay, *CrosshairImg);
    }
}

void Gun::reflect(TypeBuilder<Gun>& t) {
    t.field("Active", &Gun::Active)
        .field("Bullets", &Gun::Bullets)
        .field("LifeTimeBullet", &Gun::LifeTimeBullet)
        .field("Shell", &Gun::Shell)
        .field("ShellSpawn", &Gun::ShellSpawn)
        .field("NormalCamera", &Gun::NormalCamera)
        .field("FireRate", &Gun::FireRate)
        .field("KickPower", &Gun::KickPower)
        .field("ZoomFOVLists", &Gun::ZoomFOVLists)
        .field("IndexZoom", &Gun::IndexZoom)
        .field("CooldownTime", &Gun::CooldownTime)
        .field("BoltTime", &Gun::BoltTime)
        .field("CrosshairImg", &Gun::CrosshairImg)
        .field("CrosshairZoom", &Gun::CrosshairZoom)
        .field("HideGunWhileZooming", &Gun::HideGunWhileZooming)
        .field("SoundGunFire", &Gun::SoundGunFire)
        .field("SoundBoltStart", &Gun::SoundBoltStart)
        .field("SoundBoltEnd", &Gun::SoundBoltEnd)
        .field("SoundReloadStart", &Gun::SoundReloadStart)
        .field("SoundReloadEnd", &Gun::SoundReloadEnd)
        .field("MouseSensitive", &Gun::MouseSensitive)
        .field("MouseSensitiveZoom", &Gun::MouseSensitiveZoom)
        .field("Zooming", &Gun::Zooming)
        .field("SemiAuto", &Gun::SemiAuto)
        .field("InfinityAmmo", &Gun::InfinityAmmo)
        .field("LevelClip", &Gun::LevelClip)
        .field("BulletNum", &Gun::BulletNum)
        .field("Clip", &Gun::Clip)
        .field("ClipSize", &Gun::ClipSize)
        .field("AmmoIn", &Gun::AmmoIn)
        .field("AmmoPack", &Gun::AmmoPack)
        .field("IdlePose", &Gun::IdlePose)
        .field("ShootPose", &Gun::ShootPose)
        .field("ReloadPose", &Gun::ReloadPose)
        .field("BoltPose", &Gun::BoltPose)
        .field("gunState", &Gun::gunState)
        .field("timefire", &Gun::timefire)
        .field("cooldowntime", &Gun::cooldowntime)
        .field("boltout", &Gun::boltout)
        .field("fovTemp", &Gun::fovTemp)
        .field("positionTemp", &Gun::positionTemp)
        .field("rotationTemp", &Gun::rotationTemp)
        .field("audiosource", &Gun::audiosource)
        .field("FPSmotor", &Gun::FPSmotor)
        .method("Shoot", &Gun::Shoot)
        .method("Zoom", &Gun::Zoom)
        .method("ZoomDelta", &Gun::ZoomDelta)
        .method("Reload", &Gun::Reload)
        .method("SetActive", &Gun::SetActive);
}

}  // namespace game
