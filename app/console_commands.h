#pragma once

namespace app {

class Console;

// Adds every module's console commands. A module with commands of its own adds one call here.
void addConsoleCommands(Console& console);

}  // namespace app
