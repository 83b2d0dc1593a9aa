// Loading each front-end scene from its shipped file, as a screen's load by name does, in a
// headless game with every subsystem. Cold start to the first drawn main-menu frame is the
// whole process and is timed from outside (a shell loop over `sniper --offscreen --frames 1`).

#include <benchmark/benchmark.h>

#include <string>

#include "app/app_options.h"
#include "app/subsystems.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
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

}  // namespace

BENCHMARK_MAIN();
