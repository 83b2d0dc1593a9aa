#pragma once
// What ended a level, told from the log lines written while it was played (the supervisor's
// "3-Star" and "GameOver checkScore", an enemy's "enemyHitCount: 2", a fail volume's "player
// triggered"): "three stars", "bullets spent", "completed by the level", "enemies reached their
// finish", "the player walked into a fail volume" or "an innocent was shot". The bot's report and
// the recordings word it the same way.

#include <string>

namespace engine {
class LogCapture;
}

namespace game {

std::string levelEndCause(bool completed, const engine::LogCapture& lines);

}  // namespace game
