/*
 * Colours a level's star pictures from the saved result, or hides the object while the level is
 * still locked.
 */
#include "game/frontend/level_stars.h"

#include <algorithm>

#include "engine/core/game.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/picture.h"
#include "game/state/game_constants.h"

namespace game {

using namespace engine;

int LevelStars::earned() const {
    // Keeps a damaged saved value within what a row can show: -2 becomes 0 and 7 becomes 3.
    return std::clamp(game().prefs().getInt(GameConstants::starsKey(level), 0), 0, 3);
}

void LevelStars::started() {
    const bool open = game().prefs().getInt(GameConstants::unlockedLevels, 1) >= level;
    object().setActive(open);
    if (!open) return;
    const int stars = earned();
    // With 2 stars, icons 0 and 1 get earnedColor and icon 2 gets missingColor; empty references
    // are skipped.
    for (size_t i = 0; i < icons.size(); ++i)
        if (Picture* p = icons[i].get()) p->color = static_cast<int>(i) < stars ? earnedColor : missingColor;
}

void LevelStars::reflect(TypeBuilder<LevelStars>& t) {
    t.field("level", &LevelStars::level)
        .field("icons", &LevelStars::icons)
        .field("earnedColor", &LevelStars::earnedColor)
        .field("missingColor", &LevelStars::missingColor)
        .property<int>(
            "earned", [](const LevelStars& s) { return s.earned(); }, nullptr);
}

}  // namespace game
