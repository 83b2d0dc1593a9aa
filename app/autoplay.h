#pragma once
// `sniper --autoplay LEVELS`: a bot plays levels the way a player would and reports each. For
// every level it arms the gameplay scene as level selection does, plays it through the player's
// own controls (see autoplay_player.h) until the level supervisor ends it, and prints one line:
// stars, score against the three thresholds, bullets used, game time and what ended it.

#include <csignal>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_options.h"
#include "app/autoplay_player.h"

namespace engine {
class Game;
}

namespace app {

class Console;

// The list that stands for every level.
inline constexpr const char* kAllLevels = "1-40";

// Reads "1-40", "7", "3,9,12" or a mix ("1-4,9"): levels 1 to 40, each at most once, in the
// order given. False with the reason otherwise.
bool parseLevelList(std::string_view text, std::vector<int>& levels, std::string& why);

// Where an autoplay run's wall time goes: the game's own frames, and the bot looking at them and
// acting (what the bot adds to the simulation).
struct AutoplayCost {
    double frameSeconds = 0;
    double botSeconds = 0;
};

struct LevelPlay {
    // Told of each moment worth a picture; none without it.
    std::function<void(AutoplayPlayer::Picture)> picture;
    // Runs after every frame, before the bot looks; false stops the level where it is.
    std::function<bool(const AutoplayPlayer&)> eachFrame;
    // Adds the level's costs to it, when set.
    AutoplayCost* cost = nullptr;
};

enum class LevelOutcome { Ended, Stopped, NoScene };

// Arms `level` as level selection does (the level, the rifle last chosen, then the "GamePlay"
// scene) and lets the bot play it until the level ends: Ended with `result`, Stopped when the
// game quit or `eachFrame` said so, NoScene when the scene cannot be loaded (`error` says why).
LevelOutcome playLevel(engine::Game& game, int level, const LevelPlay& how, AutoplayResult& result,
                       std::string& error);

// Plays the levels of `options` in `game` (whose first scene is not loaded yet), with the
// console's commands running between frames. Returns the exit status: 0 when every level
// reached the stars asked, 1 when one did not, 2 when the gameplay scene cannot be loaded or a
// report or picture cannot be written, 130 when interrupted.
int runAutoplay(engine::Game& game, Console& console, const AutoplayOptions& options,
                const volatile std::sig_atomic_t* interrupted);

}  // namespace app
