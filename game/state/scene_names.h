#pragma once
// The scenes of the game, by the names their files carry; the only names ever loaded.

#include <string>

namespace game {

struct SceneNames {
    static inline const std::string MainMenu = "MainMenu";
    static inline const std::string ModeSelection = "ModeSelection";
    static inline const std::string LevelSelection = "LevelSelection";
    static inline const std::string CharacterSelection = "CharacterSelection";
    static inline const std::string VehicleSelection = "VehicleSelection";
    static inline const std::string GamePlay = "GamePlay";
    // The player's records, from the main menu and level selection.
    static inline const std::string Records = "Records";
};

}  // namespace game
