#include "app/registration.h"

#include "app/app_types.h"
#include "engine/registry/core_types.h"
#include "game/game_types.h"

namespace app {

void registerAllTypes() {
    engine::registerCoreTypes();
    game::registerGameTypes();
    registerAppTypes();
}

}  // namespace app
