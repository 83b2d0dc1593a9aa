#include "game/game_types.h"

#include "engine/registry/type_registry.h"
#include "game/ballistics/as_action_camera.h"
#include "game/ballistics/as_action_preset.h"
#include "game/ballistics/as_bullet.h"
#include "game/ballistics/as_bullet_hiter.h"
#include "game/ballistics/as_sound_on_hit.h"
#include "game/ballistics/bullet_holes.h"
#include "game/ballistics/dummy_target.h"
#include "game/ballistics/hit_body.h"
#include "game/ballistics/hit_head.h"
#include "game/ballistics/how_to.h"
#include "game/ballistics/spawner.h"
#include "game/ballistics/status.h"
#include "game/shooting/crosshair.h"
#include "game/shooting/fire_controls.h"
#include "game/shooting/fps_controller.h"
#include "game/shooting/fps_input_controller.h"
#include "game/shooting/gun.h"
#include "game/shooting/gun_handdle.h"
#include "game/shooting/mouse_looking.h"
#include "game/shooting/shell_drop.h"
#include "game/shooting/view_hud.h"
#include "game/state/game_constants.h"

namespace game {

void registerGameTypes() {
    GameConstants::registerType();
    engine::Registry& r = engine::Registry::instance();

    r.add<FPSController>("FPSController");
    r.add<MouseLooking>("MouseLooking");
    r.add<Gun>("Gun");
    r.add<FPSInputController>("FPSInputController");
    r.add<GunHanddle>("GunHanddle");
    r.add<ShellDrop>("ShellDrop");
    r.add<Crosshair>("Crosshair");
    r.add<FireControls>("FireControls");
    r.add<ViewHud>("ViewHud");

    // Bases before the types that inherit their fields.
    r.add<AS_BulletHiter>("AS_BulletHiter");
    r.add<Hit_Body>("Hit_Body");
    r.add<Hit_Head>("Hit_Head");
    r.add<AS_SoundOnHit>("AS_SoundOnHit");
    r.add<AS_ActionPreset>("AS_ActionPreset");
    r.add<AP_BulletFollowPreset>("AP_BulletFollowPreset");
    r.add<AP_FastHit>("AP_FastHit");
    r.add<AP_HitSlowPreset>("AP_HitSlowPreset");
    r.add<AP_SlowHitPreset>("AP_SlowHitPreset");
    r.add<AS_ActionCamera>("AS_ActionCamera");
    r.add<HowTo>("HowTo");
    r.add<AS_Bullet>("AS_Bullet");
    r.add<BulletHoles>("BulletHoles");
    r.add<Status>("Status");
    r.add<AS_RagdollReplace>("AS_RagdollReplace");
    r.add<DummyTarget>("DummyTarget");
    r.add<Spawner>("Spawner");
}

}  // namespace game
