#include "app/registration.h"

#include "engine/anim/anim_types.h"
#include "engine/audio/audio_types.h"
#include "engine/input/input_types.h"
#include "engine/kit/touch_pad.h"
#include "engine/registry/core_types.h"
#include "game/game_types.h"

namespace app {

void registerAllTypes() {
    engine::registerCoreTypes();
    engine::registerInputTypes();
    engine::registerAudioTypes();
    engine::registerAnimTypes();
    engine::registerTouchPadTypes();
    game::registerGameTypes();
}

}  // namespace app
