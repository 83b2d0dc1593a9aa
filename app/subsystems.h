#pragma once

#include "app/app_options.h"

namespace engine {
class Game;
}

namespace app {

// Adds the engine's subsystems to a game, real or null backends as the options say. The order
// is the order they run in each frame. False, with the reason logged, when a window was asked for
// and none can be opened.
bool addSubsystems(engine::Game& game, const AppOptions& options);

}  // namespace app
