// Loading each front-end scene from its shipped file, as a screen's load by name does, in a
// headless game with every subsystem; and opening the options screen on a fresh main menu (it is
// built the first time it opens), against the same menu left closed. Cold start to the first drawn main-menu
// frame is the whole process and is timed from outside (a shell loop over `sniper --offscreen --frames 1`).

#include <benchmark/benchmark.h>

#include <string>

#include "app/app_options.h"
#include "app/subsystems.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/frontend/options_screen.h"
#include "tests/support/test_env.h"

namespace {

void BM_LoadFrontEndScene(benchmark::State& state, const std::string& scene) {
    engine::Log::setQuiet(true);
    testing_support::TestGame t;
    t.useShippedAssets();
    app::AppOptions options;
    options.headless = true;
    if (!app::addSubsystems(t.game(), options) || !t.game().loadSceneNow(scene)) {
        state.SkipWithError("the scene does not load");
        return;
    }
    t.frames(1);
    for (auto _ : state) {
        // The load and the frame that starts the new scene's objects.
        if (!t.game().loadSceneNow(scene)) std::abort();
        t.frames(1);
    }
}
BENCHMARK_CAPTURE(BM_LoadFrontEndScene, MainMenu, std::string("MainMenu"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadFrontEndScene, ModeSelection, std::string("ModeSelection"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadFrontEndScene, LevelSelection, std::string("LevelSelection"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadFrontEndScene, CharacterSelection, std::string("CharacterSelection"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadFrontEndScene, VehicleSelection, std::string("VehicleSelection"))
    ->Unit(benchmark::kMillisecond);

// Arg 0: the main menu loaded and its first frame; 1: the same and its options screen opened on
// its first page; 2: opened on the keys page (the most rows). The options screen's load time is
// the difference to 0.
void BM_OpenOptionsScreen(benchmark::State& state) {
    engine::Log::setQuiet(true);
    testing_support::TestGame t;
    t.useShippedAssets();
    app::AppOptions options;
    options.headless = true;
    if (!app::addSubsystems(t.game(), options) || !t.game().loadSceneNow("MainMenu")) {
        state.SkipWithError("the main menu does not load");
        return;
    }
    for (auto _ : state) {
        if (!t.game().loadSceneNow("MainMenu")) std::abort();
        if (state.range(0) > 0) {
            auto* screen = t.scene().findObjectOfType<game::OptionsScreen>(true);
            if (!screen) std::abort();
            screen->toggleOptions(true);
            if (state.range(0) == 2) screen->showPage(game::OptionsScreen::kKeys);
        }
        t.frames(1);
    }
}
BENCHMARK(BM_OpenOptionsScreen)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
