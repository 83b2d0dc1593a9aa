#pragma once
// What a level came to once its supervisor ended it: the stars it shows, and what ended it, in the words the
// bot's report and the recordings share: "three stars", "bullets spent", "completed by the level", "enemies
// reached their finish", "the player walked into a fail volume" or "an innocent was shot". Told, from the
// moment the supervisor ends the level on, from its state (the rifle's bullets) and the log lines written
// while the level was played (the rating's "3-Star", an enemy's "enemyHitCount: 2", a fail volume's "player
// triggered").

#include <string>

namespace engine {
class LogCapture;
}

namespace game {

class GamePlayManager;

std::string levelEndCause(const GamePlayManager& supervisor, const engine::LogCapture& lines);
// The stars a completed level shows on its panel (0 for a failed one).
int levelStars(const GamePlayManager& supervisor);

}  // namespace game
