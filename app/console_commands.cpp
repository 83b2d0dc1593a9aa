#include "app/console_commands.h"

#include "app/core_commands.h"
#include "app/input_commands.h"
#include "app/rifle_commands.h"
#include "app/ui_commands.h"

namespace app {

// A module's commands live in app/<module>_commands.cpp as one addXCommands(Console&) that calls
// console.add({name, usage, help, minArgs, maxArgs, handler}) for each; the handler gets the game
// and its arguments, resolves paths with game.scene().find() or targets with resolveTarget(),
// and returns done, waitFrames (tap, screenshot), fail or error.
void addConsoleCommands(Console& console) {
    addCoreCommands(console);
    addInputCommands(console);
    addUiCommands(console);
    addRifleCommands(console);
}

}  // namespace app
