#include "app/subsystems.h"

#include <memory>

#include "engine/core/game.h"
#include "engine/input/event_pump.h"
#include "engine/physics/physics_subsystem.h"

namespace app {

void addSubsystems(engine::Game& game, const AppOptions& options) {
    (void)options;
    game.addSubsystem(std::make_unique<engine::EventPump>());
    game.addSubsystem(std::make_unique<engine::PhysicsSubsystem>());
}

}  // namespace app
