#pragma once

#include "app/app_options.h"

namespace app {

// Runs the game as the options say; returns the process exit status.
int runApp(const AppOptions& options);

}  // namespace app
