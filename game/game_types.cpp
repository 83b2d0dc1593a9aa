#include "game/game_types.h"

#include "game/state/game_constants.h"

namespace game {

void registerGameTypes() { GameConstants::registerType(); }

}  // namespace game
