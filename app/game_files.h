#pragma once
// The game's files as the app wires them in: scenes read from scenes/NAME.json under the assets,
// preferences kept in prefs.json in the data directory and saved when the game quits.

#include <filesystem>
#include <memory>

#include "engine/core/game.h"

namespace app {

std::unique_ptr<engine::GameFiles> openGameFiles(const std::filesystem::path& dataDir);

}  // namespace app
