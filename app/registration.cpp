/*
 * Calls each module's register function in one fixed sequence: the engine's modules, then the
 * game, the services and last the app's own types. The sequence carries the dependencies between
 * them, so a new module's call belongs after those of the modules whose types it inherits from or
 * refers to, and before those that build on it.
 */
#include "app/registration.h"

#include "app/app_types.h"
#include "engine/anim/anim_types.h"
#include "engine/audio/audio_types.h"
#include "engine/input/input_types.h"
#include "engine/kit/character_motor.h"
#include "engine/kit/daily_rewards.h"
#include "engine/kit/path_follower.h"
#include "engine/kit/showcase_camera.h"
#include "engine/kit/touch_pad.h"
#include "engine/physics/physics_types.h"
#include "engine/registry/core_types.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"
#include "game/game_types.h"
#include "services/service_types.h"

namespace app {

void registerAllTypes() {
    // Engine types first: game types inherit from and refer to them.
    engine::registerCoreTypes();
    engine::registerInputTypes();
    engine::registerAudioTypes();
    engine::registerAnimTypes();
    engine::registerPhysicsTypes();
    engine::registerCharacterMotorTypes();
    engine::registerTouchPadTypes();
    engine::registerShowcaseCameraTypes();
    engine::registerDailyRewardsTypes();
    engine::registerPathFollowerTypes();
    engine::registerRenderTypes();
    engine::registerUiTypes();
    game::registerGameTypes();
    services::registerServiceTypes();
    registerAppTypes();
}

}  // namespace app
