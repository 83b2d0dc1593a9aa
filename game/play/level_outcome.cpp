/*
 * Words the end of a level and counts its stars from what the supervisor, the global level state
 * and the captured log lines hold. Neither function changes anything.
 */
#include "game/play/level_outcome.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/play/game_play_manager.h"
#include "game/play/level_manager.h"
#include "game/shooting/gun.h"
#include "game/state/game_constants.h"

namespace game {

// The first match wins, so a log with both a three-star and a two-star line reads as "three
// stars". A failure is looked up in the log first, then in the rifle's clip, and whatever remains
// is put down to an innocent.
std::string levelEndCause(const GamePlayManager& supervisor, const engine::LogCapture& lines) {
    if (GameConstants::isLevelComplete)
        return lines.contains("3-Star") ? "three stars"
               : lines.contains("2-Star checkScore") || lines.contains("1-Star checkScore")
                   ? "bullets spent"
                   : "completed by the level";
    if (lines.contains("enemyHitCount: 2")) return "enemies reached their finish";
    if (lines.contains("player triggered")) return "the player walked into a fail volume";
    // With the bullets spent the rating fails the level at once; an innocent's fall takes 3 s.
    const engine::SceneObject* gun = supervisor.mainGun.get();
    const Gun* rifle = gun ? gun->getComponent<Gun>() : nullptr;
    if (rifle && rifle->Clip <= 0) return "bullets spent";
    return "an innocent was shot";
}

int levelStars(const GamePlayManager& supervisor) {
    const LevelManager* lm = supervisor.lm.get();
    if (!GameConstants::isLevelComplete || !lm) return 0;
    int stars = 0;
    // An empty reference adds 0, an active star 1.
    for (const engine::Ref<engine::SceneObject>& star : lm->stars) stars += star && star->activeSelf();
    return stars;
}

}  // namespace game
