#pragma once
// The command line of the game executable.

#include <span>
#include <string>

#include "app/app_options.h"

namespace app {

struct CommandLine {
    enum class Action { Run, Help, Version, Bad };
    Action action = Action::Run;
    AppOptions options;
    std::string error;  // what was wrong, for Action::Bad
};

// Reads the arguments after the program name. Script files are read here, so a script that
// cannot be read is a bad value like any other.
CommandLine parseCommandLine(std::span<const std::string> args);

// The one-line synopsis printed after a bad flag or value.
std::string usageText();
// --help: the synopsis, every flag, and where the console's commands are listed.
std::string helpText();
std::string versionText();

}  // namespace app
