#include "app/registration.h"

#include "engine/registry/core_types.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"

namespace app {

void registerAllTypes() {
    engine::registerCoreTypes();
    engine::registerRenderTypes();
    engine::registerUiTypes();
}

}  // namespace app
