#include "app/subsystems.h"

#include <memory>

#include "engine/core/game.h"
#include "engine/input/event_pump.h"

namespace app {

void addSubsystems(engine::Game& game, const AppOptions& options) {
    (void)options;
    game.addSubsystem(std::make_unique<engine::EventPump>());
}

}  // namespace app
