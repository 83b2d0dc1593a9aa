#pragma once

namespace app {

// Registers every component type and static target of the engine, the game and the services.
// Safe to call more than once.
void registerAllTypes();

}  // namespace app
