#include "app/registration.h"

#include "app/app_types.h"
#include "engine/registry/core_types.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"
#include "game/game_types.h"

namespace app {

void registerAllTypes() {
    engine::registerCoreTypes();
    engine::registerRenderTypes();
    engine::registerUiTypes();
    game::registerGameTypes();
    registerAppTypes();
}

}  // namespace app
