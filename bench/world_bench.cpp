// What the world's look costs when a level is armed: the gameplay scene loaded with a level of
// each scenery set armed (its terrain shaped and its people dressed, headless so no mesh is made),
// the same with the terrain's meshes made at the firing point's view, and one person dressed.

#include <benchmark/benchmark.h>

#include "app/subsystems.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/state/game_constants.h"
#include "game/world/figure.h"
#include "tests/support/test_env.h"

using namespace engine;

namespace {

// Loads the gameplay scene with `level` armed.
bool arm(testing_support::TestGame& t, int level) {
    game::GameConstants::activeLevel = level;
    return t.game().loadSceneNow("GamePlay");
}

// Levels 1, 11, 21 and 31: the desert's dunes, the camp's hills, the town, the snowy valley.
void BM_ArmLevelHeadless(benchmark::State& state) {
    Log::setQuiet(true);
    testing_support::TestGame t;
    t.useShippedAssets();
    app::AppOptions options;
    options.headless = true;
    if (!app::addSubsystems(t.game(), options) || !arm(t, static_cast<int>(state.range(0)))) {
        state.SkipWithError("the gameplay scene does not load");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(arm(t, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ArmLevelHeadless)->Arg(1)->Arg(11)->Arg(21)->Arg(31)->Unit(benchmark::kMillisecond);

// The same drawn offscreen, to the first frame: the terrain's chunks are made for the view.
void BM_ArmLevelToFirstFrame(benchmark::State& state) {
    Log::setQuiet(true);
    testing_support::TestGame t;
    t.useShippedAssets();
    app::AppOptions options;
    options.offscreen = true;
    if (!app::addSubsystems(t.game(), options) || !arm(t, static_cast<int>(state.range(0)))) {
        state.SkipWithError("no offscreen window, or the gameplay scene does not load");
        return;
    }
    for (auto _ : state) {
        arm(t, static_cast<int>(state.range(0)));
        t.game().runFrame();
    }
}
BENCHMARK(BM_ArmLevelToFirstFrame)->Arg(1)->Arg(11)->Arg(21)->Arg(31)->Unit(benchmark::kMillisecond);

// One of the desert's guards, as a level file builds him, dressed.
void BM_DressAGuard(benchmark::State& state) {
    Log::setQuiet(true);
    testing_support::TestGame t;
    t.writeTemplate("Guard",
                    R"({"name": "Guard", "components": [{"type": "Figure", "role": "soldier"}], "children": [
      {"name": "Head", "position": [0, 1.68, 0], "children": [
        {"name": "Upper", "position": [0, 0.075, 0], "scale": [0.28, 0.15, 0.28], "components": [{"type": "MeshRenderer"}]},
        {"name": "Lower", "position": [0, -0.075, 0], "scale": [0.28, 0.15, 0.28], "components": [{"type": "MeshRenderer"}]}]},
      {"name": "Torso", "position": [0, 1.22, 0], "scale": [0.5, 0.6, 0.3], "components": [{"type": "MeshRenderer"}]},
      {"name": "Hips", "position": [0, 0.85, 0], "scale": [0.45, 0.2, 0.28], "components": [{"type": "MeshRenderer"}]},
      {"name": "Arm L", "position": [-0.34, 1.2, 0], "scale": [0.16, 0.6, 0.16], "components": [{"type": "MeshRenderer"}]},
      {"name": "Arm R", "position": [0.34, 1.2, 0], "scale": [0.16, 0.6, 0.16], "components": [{"type": "MeshRenderer"}]},
      {"name": "Leg L", "position": [-0.12, 0.38, 0], "scale": [0.18, 0.75, 0.2], "components": [{"type": "MeshRenderer"}]},
      {"name": "Leg R", "position": [0.12, 0.38, 0], "scale": [0.18, 0.75, 0.2], "components": [{"type": "MeshRenderer"}]}]})");
    const Asset<Template> guard = Asset<Template>::load("Guard");
    int n = 0;
    for (auto _ : state) {
        SceneObject* g = t.scene().instantiate(*guard, Vec3(static_cast<float>(n++), 0, 0), kIdentity);
        benchmark::DoNotOptimize(g->getComponent<game::Figure>()->dressed());
        state.PauseTiming();
        t.scene().destroy(*g);
        t.frames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DressAGuard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
