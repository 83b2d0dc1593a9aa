#pragma once

namespace app {
class Console;

// press, release, tap, axis and key: the scripted side of the input module.
void addInputCommands(Console& console);
}  // namespace app
