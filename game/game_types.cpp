/*
 * Puts the game's types into the engine's one type registry, each component under a string name.
 * Two state classes register themselves first, then the components follow in groups that mostly
 * mirror the source folders. Order matters inside the list where one type inherits another's
 * fields: the base has to be there first.
 */
#include "game/game_types.h"

#include "engine/registry/type_registry.h"
#include "game/ballistics/as_action_camera.h"
#include "game/ballistics/as_action_preset.h"
#include "game/ballistics/as_bullet.h"
#include "game/ballistics/as_bullet_hiter.h"
#include "game/ballistics/as_ragdoll_replace.h"
#include "game/ballistics/as_sound_on_hit.h"
#include "game/ballistics/bullet_holes.h"
#include "game/ballistics/dummy_target.h"
#include "game/ballistics/hit_body.h"
#include "game/ballistics/hit_head.h"
#include "game/ballistics/hit_normal.h"
#include "game/ballistics/how_to.h"
#include "game/ballistics/spawner.h"
#include "game/ballistics/status.h"
#include "game/ballistics/surface_impacts.h"
#include "game/ballistics/vital_part.h"
#include "game/frontend/bg_sound_controller.h"
#include "game/frontend/character_selection.h"
#include "game/frontend/daily_reward_script.h"
#include "game/frontend/done_scene_fade_in_out.h"
#include "game/frontend/level_selection.h"
#include "game/frontend/level_stars.h"
#include "game/frontend/load_player.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/mode_selection.h"
#include "game/frontend/options_screen.h"
#include "game/frontend/records_screen.h"
#include "game/frontend/vehicle_selection.h"
#include "game/play/dialog_script.h"
#include "game/play/game_play_manager.h"
#include "game/play/hit_marker.h"
#include "game/play/level_manager.h"
#include "game/play/level_objective.h"
#include "game/play/longest_hit_text.h"
#include "game/play/score_pop.h"
#include "game/play/timer.h"
#include "game/replay/replay_controls.h"
#include "game/shooting/crosshair.h"
#include "game/shooting/fire_controls.h"
#include "game/shooting/fps_controller.h"
#include "game/shooting/fps_input_controller.h"
#include "game/shooting/gun.h"
#include "game/shooting/gun_handdle.h"
#include "game/shooting/mouse_looking.h"
#include "game/shooting/rifle_fit.h"
#include "game/shooting/scoped_place.h"
#include "game/shooting/shell_drop.h"
#include "game/shooting/view_hud.h"
#include "game/state/game_constants.h"
#include "game/state/options.h"
#include "game/world/camera_movement.h"
#include "game/world/enemy.h"
#include "game/world/enemy_check_points.h"
#include "game/world/explosion.h"
#include "game/world/figure.h"
#include "game/world/girl_animation.h"
#include "game/world/grenade.h"
#include "game/world/ik_handling.h"
#include "game/world/my_look_at.h"
#include "game/world/my_way_point.h"
#include "game/world/obstacles.h"
#include "game/world/rests_on.h"
#include "game/world/rotate_around.h"
#include "game/world/scaling_object.h"
#include "game/world/smooth_follow_csharp.h"
#include "game/world/straight_traffic.h"
#include "game/world/terrain.h"
#include "game/world/terrain_patch.h"

namespace game {

// A new component needs its header among the includes and a line here. What it exposes is not
// listed here but in the class's own static reflect, as RecordsScreen and DialogScript do it.
void registerGameTypes() {
    // These two go in through their own static registerType rather than through add, unlike the
    // components below.
    GameConstants::registerType();
    Options::registerType();
    engine::Registry& r = engine::Registry::instance();

    // The shooting types. Throughout the list the string repeats the class name to the letter, odd
    // spelling and case included, as in "GunHanddle" here and "girlAnimation" further down; a name
    // tidied up on one side only would no longer match the other.
    r.add<FPSController>("FPSController");
    r.add<MouseLooking>("MouseLooking");
    r.add<Gun>("Gun");
    r.add<FPSInputController>("FPSInputController");
    r.add<GunHanddle>("GunHanddle");
    r.add<ShellDrop>("ShellDrop");
    r.add<Crosshair>("Crosshair");
    r.add<FireControls>("FireControls");
    r.add<ViewHud>("ViewHud");
    r.add<RifleFit>("RifleFit");
    r.add<ScopedPlace>("ScopedPlace");

    // Bases before the types that inherit their fields.
    r.add<AS_BulletHiter>("AS_BulletHiter");
    r.add<Hit_Body>("Hit_Body");
    r.add<Hit_Head>("Hit_Head");
    r.add<Hit_Normal>("Hit_Normal");
    r.add<AS_SoundOnHit>("AS_SoundOnHit");
    // Keep this line above the AP_ presets. Sorting the list by name would put them ahead of
    // AS_ActionPreset, against the base-first rule for any of them that inherits from it.
    r.add<AS_ActionPreset>("AS_ActionPreset");
    r.add<AP_BulletFollowPreset>("AP_BulletFollowPreset");
    r.add<AP_FastHit>("AP_FastHit");
    r.add<AP_HitSlowPreset>("AP_HitSlowPreset");
    r.add<AP_SlowHitPreset>("AP_SlowHitPreset");
    r.add<AS_ActionCamera>("AS_ActionCamera");
    r.add<HowTo>("HowTo");
    r.add<AS_Bullet>("AS_Bullet");
    r.add<BulletHoles>("BulletHoles");
    r.add<SurfaceImpacts>("SurfaceImpacts");
    r.add<Status>("Status");
    r.add<VitalPart>("VitalPart");
    r.add<AS_RagdollReplace>("AS_RagdollReplace");
    r.add<DummyTarget>("DummyTarget");
    r.add<Spawner>("Spawner");

    // Front end.
    r.add<MainMenu>("MainMenu");
    r.add<OptionsScreen>("OptionsScreen");
    r.add<ModeSelection>("ModeSelection");
    r.add<VehicleSelection>("VehicleSelection");
    r.add<LevelSelection>("LevelSelection");
    r.add<LevelStars>("LevelStars");
    r.add<CharacterSelection>("CharacterSelection");
    r.add<LoadPlayer>("LoadPlayer");
    r.add<DailyRewardScript>("DailyRewardScript");
    r.add<BgSoundController>("BgSoundController");
    r.add<DoneSceneFadeInOut>("DoneSceneFadeInOut");

    // The types from the world folder: movement, traffic, enemies, terrain and the like.
    r.add<MyWayPoint>("MyWayPoint");
    r.add<MyLookAt>("MyLookAt");
    r.add<girlAnimation>("girlAnimation");
    r.add<ScalingObject>("ScalingObject");
    r.add<StraightTraffic>("StraightTraffic");
    r.add<Grenade>("Grenade");
    r.add<Explosion>("Explosion");
    r.add<IKHandling>("IKHandling");
    r.add<CameraMovement>("CameraMovement");
    r.add<RotateAround>("RotateAround");
    r.add<SmoothFollowCSharp>("SmoothFollowCSharp");
    r.add<Enemy>("Enemy");
    r.add<EnemyCheckPoints>("EnemyCheckPoints");
    r.add<Obstacles>("Obstacles");
    r.add<Terrain>("Terrain");
    r.add<Figure>("Figure");
    r.add<RestsOn>("RestsOn");
    r.add<TerrainPatch>("TerrainPatch");

    // The types that run a level. GamePlayManager and DialogScript pass method names as strings to
    // callLater, and those strings match the names in their reflect lists, so a method renamed in
    // one place has to be renamed in the other.
    r.add<LevelManager>("LevelManager");
    r.add<GamePlayManager>("GamePlayManager");
    r.add<DialogScript>("DialogScript");
    r.add<Timer>("Timer");
    r.add<ScorePop>("ScorePop");
    r.add<HitMarker>("HitMarker");
    r.add<LongestHitText>("LongestHitText");
    r.add<LevelObjective>("LevelObjective");

    // RecordsScreen comes from the frontend folder but is listed beside the replay type, since it
    // shows the records kept with the replays and starts a replay itself.
    r.add<ReplayControls>("ReplayControls");
    r.add<RecordsScreen>("RecordsScreen");
}

}  // namespace game
