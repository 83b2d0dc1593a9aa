#include "app/console_commands.h"

#include "app/core_commands.h"

namespace app {

void addConsoleCommands(Console& console) {
    addCoreCommands(console);
}

}  // namespace app
