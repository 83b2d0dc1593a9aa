#include "game/play/level_end_cause.h"

#include "engine/core/log.h"

namespace game {

std::string levelEndCause(bool completed, const engine::LogCapture& lines) {
    if (completed)
        return lines.contains("3-Star") ? "three stars"
               : lines.contains("2-Star checkScore") || lines.contains("1-Star checkScore") ? "bullets spent"
                                                                                            : "completed by the level";
    if (lines.contains("GameOver checkScore")) return "bullets spent";
    if (lines.contains("enemyHitCount: 2")) return "enemies reached their finish";
    if (lines.contains("player triggered")) return "the player walked into a fail volume";
    // What else ends a level before its bullets are spent: a shot innocent.
    return "an innocent was shot";
}

}  // namespace game
