#pragma once
// A rifle in the player's hands: fire, zoom and reload requests become shots and the rifle's
// work cycle (bolt action or semi-automatic) on its animation clips; it eases the view's field
// of view through the scope's zoom steps, sets the aim sensitivity and sway, kicks the view,
// sways the model, keeps its sounds' pitch with the time scale and draws crosshair or scope.

#include <string>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/registry/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"

namespace game {

class FPSController;

class Gun : public engine::Component {
  public:
    // Work-cycle states; the numbers are part of the interface (the switcher writes 3).
    enum State { kReady = 0, kFired = 1, kBolting = 2, kReloadRequested = 3, kReloading = 4 };

    bool Active = true;
    engine::Asset<engine::Template> Bullets;
    float LifeTimeBullet = 5;
    engine::Asset<engine::Template> Shell;
    engine::Ref<engine::SceneObject> ShellSpawn;
    engine::Ref<engine::Camera> NormalCamera;
    float FireRate = 0.2f;
    float KickPower = 10;
    std::vector<float> ZoomFOVLists;
    int IndexZoom = 0;
    float CooldownTime = 0.8f;
    float BoltTime = 0.35f;
    engine::Asset<engine::Texture> CrosshairImg;
    engine::Asset<engine::Texture> CrosshairZoom;
    bool HideGunWhileZooming = true;
    engine::Asset<engine::AudioClip> SoundGunFire;
    engine::Asset<engine::AudioClip> SoundBoltStart;
    engine::Asset<engine::AudioClip> SoundBoltEnd;
    engine::Asset<engine::AudioClip> SoundReloadStart;
    engine::Asset<engine::AudioClip> SoundReloadEnd;
    float MouseSensitive = 1;
    float MouseSensitiveZoom = 0.5f;
    bool Zooming = false;
    bool SemiAuto = false;
    bool InfinityAmmo = true;
    // Clip holds a level's bullets, set when the level is armed: a reload never raises it.
    // InfinityAmmo and AmmoPack feed reloads only where no level sets the clip.
    bool LevelClip = false;
    int BulletNum = 1;
    int Clip = 30;
    int ClipSize = 30;
    int AmmoIn = 1;
    int AmmoPack = 90;
    std::string IdlePose = "Idle";
    std::string ShootPose = "Shoot";
    std::string ReloadPose = "Reload";
    std::string BoltPose = "Bolt";
    int gunState = kReady;
    float timefire = 0;
    float cooldowntime = 0;
    bool boltout = false;
    float fovTemp = 60;
    engine::Vec3 positionTemp{0};
    engine::Quat rotationTemp = engine::kIdentity;
    engine::Ref<engine::AudioSource> audiosource;
    engine::Ref<FPSController> FPSmotor;

    void Shoot();
    void Zoom() { Zooming = !Zooming; }
    void ZoomDelta(int plus);
    void Reload();
    void SetActive(bool active);
    // The cartridge in the chamber, or on its way there: a bolt cycle under way has already
    // taken it from the magazine.
    int chamberedRound() const { return gunState == kBolting ? 1 : AmmoIn; }

    void created() override;
    void started() override;
    void frame() override;
    void physicsStep() override;
    void paintOverlay(engine::Overlay& overlay) override;

    static void reflect(engine::TypeBuilder<Gun>& t);

  private:
    engine::ClipPlayer* clips() const { return getComponent<engine::ClipPlayer>(); }
    void play(const engine::Asset<engine::AudioClip>& clip);
    void ejectCase();
    void runCycle(engine::ClipPlayer& anim);
    float now() const;
    bool viewCameraEnabled() const;
};

}  // namespace game
