#pragma once

namespace app {

class Console;

// The commands every run has, whatever modules are built: scenes and frames, fields and methods,
// expectations, preferences, the log, echo, quit and help.
void addCoreCommands(Console& console);

}  // namespace app
