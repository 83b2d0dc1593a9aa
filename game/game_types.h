#pragma once

namespace game {

// Registers every component type and static target of the game.
void registerGameTypes();

}  // namespace game
