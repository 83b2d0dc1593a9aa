#include "app/registration.h"

#include "engine/kit/character_motor.h"
#include "engine/physics/physics_types.h"
#include "engine/registry/core_types.h"

namespace app {

void registerAllTypes() {
    engine::registerCoreTypes();
    engine::registerPhysicsTypes();
    engine::registerCharacterMotorTypes();
}

}  // namespace app
