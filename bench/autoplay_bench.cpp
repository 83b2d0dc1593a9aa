// The bot playing the shipped levels headless on the simulated clock, as `sniper --autoplay`
// does: the wall time of a whole run, with the game time it covered and the bullets it fired.

#include <benchmark/benchmark.h>

#include "app/autoplay.h"
#include "app/subsystems.h"
#include "engine/core/log.h"
#include "game/state/game_constants.h"
#include "tests/support/test_env.h"

namespace {

// Plays the levels from first to last, both included, in each iteration. Building the game and its
// subsystems happens inside the timed loop, so it is part of the measured time.
void playLevels(benchmark::State& state, int first, int last) {
    engine::Log::setQuiet(true);
    double gameSeconds = 0, bullets = 0, threeStars = 0;
    for (auto _ : state) {
        testing_support::TestGame t;
        t.useShippedAssets();
        game::GameConstants::setDefaults();
        app::AppOptions options;
        options.headless = true;
        if (!app::addSubsystems(t.game(), options)) {
            state.SkipWithError("no headless game");
            // SkipWithError only marks the benchmark as failed; the function has to return by
            // itself.
            return;
        }
        for (int level = first; level <= last; ++level) {
            app::AutoplayResult r;
            std::string error;
            // A level that ended without being completed still adds its time and bullets below.
            if (app::playLevel(t.game(), level, {}, r, error) != app::LevelOutcome::Ended) {
                state.SkipWithError(("level " + std::to_string(level) + ": " + error).c_str());
                return;
            }
            gameSeconds += r.gameSeconds;
            bullets += static_cast<double>(r.shots.size());
            // The bool adds 1 or 0: three stars on a completed level count, two stars do not.
            threeStars += r.completed && r.stars == 3;
        }
    }
    // The totals are divided by iterations, not by levels, so a run over several levels shows
    // their sum.
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["bullets"] = benchmark::Counter(bullets, benchmark::Counter::kAvgIterations);
    state.counters["three_stars"] = benchmark::Counter(threeStars, benchmark::Counter::kAvgIterations);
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
