#pragma once

namespace app {
class Console;

// click PATH and screenshot FILE: what a player does with the screen.
void addUiCommands(Console& console);
}  // namespace app
