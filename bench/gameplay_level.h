#pragma once
// A headless game on the shipped gameplay scene armed with a level and the starting rifle, as
// `sniper --headless` plays it; `ok` once the scene has loaded.

#include "app/subsystems.h"
#include "engine/core/log.h"
#include "game/state/game_constants.h"
#include "tests/support/test_env.h"

struct GameplayLevel {
    explicit GameplayLevel(int level = 1) {
        engine::Log::setQuiet(true);
        t.useShippedAssets();
        game::GameConstants::activeLevel = level;
        game::GameConstants::activeCharacter = 1;
        app::AppOptions options;
        options.headless = true;
        ok = app::addSubsystems(t.game(), options) && t.game().loadSceneNow("GamePlay");
    }
    testing_support::TestGame t;
    bool ok = false;
};
