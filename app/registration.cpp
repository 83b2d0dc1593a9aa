#include "app/registration.h"

#include "engine/registry/core_types.h"

namespace app {

void registerAllTypes() { engine::registerCoreTypes(); }

}  // namespace app
