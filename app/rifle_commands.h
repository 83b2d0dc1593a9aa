#pragma once

namespace app {
class Console;

// aim: turns the player's view straight at an object, for level tests and a player bot.
void addRifleCommands(Console& console);
}  // namespace app
