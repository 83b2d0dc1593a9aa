// The bot playing the shipped levels headless on the simulated clock, as `sniper --autoplay`
// does: the wall time of a whole run, with the game time it covered and the bullets it fired, and
// what the bot's own looking costs over the game's frames alone (bot_over_frames: 1.2 means the
// run takes 1.2 times as long as the simulation it plays).

#include <benchmark/benchmark.h>

#include "app/autoplay.h"
#include "app/subsystems.h"
#include "engine/core/log.h"
#include "game/state/game_constants.h"
#include "tests/support/test_env.h"

namespace {

void playLevels(benchmark::State& state, int first, int last) {
    engine::Log::setQuiet(true);
    double gameSeconds = 0, bullets = 0, threeStars = 0;
    app::AutoplayCost cost;
    app::LevelPlay how;
    how.cost = &cost;
    for (auto _ : state) {
        testing_support::TestGame t;
        t.useShippedAssets();
        game::GameConstants::setDefaults();
        app::AppOptions options;
        options.headless = true;
        if (!app::addSubsystems(t.game(), options)) {
            state.SkipWithError("no headless game");
            return;
        }
        for (int level = first; level <= last; ++level) {
            app::AutoplayResult r;
            std::string error;
            if (app::playLevel(t.game(), level, how, r, error) != app::LevelOutcome::Ended) {
                state.SkipWithError(("level " + std::to_string(level) + ": " + error).c_str());
                return;
            }
            gameSeconds += r.gameSeconds;
            bullets += static_cast<double>(r.shots.size());
            threeStars += r.completed && r.stars == 3;
        }
    }
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["bullets"] = benchmark::Counter(bullets, benchmark::Counter::kAvgIterations);
    state.counters["three_stars"] = benchmark::Counter(threeStars, benchmark::Counter::kAvgIterations);
    state.counters["frames_s"] = benchmark::Counter(cost.frameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["bot_s"] = benchmark::Counter(cost.botSeconds, benchmark::Counter::kAvgIterations);
    if (cost.frameSeconds > 0)
        state.counters["bot_over_frames"] = (cost.frameSeconds + cost.botSeconds) / cost.frameSeconds;
}

void BM_AutoplayLevel1(benchmark::State& state) {
    playLevels(state, 1, 1);
}
BENCHMARK(BM_AutoplayLevel1)->Unit(benchmark::kMillisecond);

void BM_AutoplayAllLevels(benchmark::State& state) {
    playLevels(state, 1, game::GameConstants::kLevelCount);
}
// One fixed iteration keeps the library from repeating the whole playthrough to fill its minimum
// time.
BENCHMARK(BM_AutoplayAllLevels)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
