// Costs of a level: a frame of the shipped gameplay scene with all 40 level groups loaded and
// level 1 armed, the scope up and the bystanders strolling, against the same frame with only level
// 1's content in the scene; and loading that scene.

#include <benchmark/benchmark.h>

#include "bench/gameplay_level.h"
#include "engine/assets/asset.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/kit/path_follower.h"
#include "game/shooting/gun_handdle.h"
#include "game/state/game_constants.h"
#include "tests/support/test_env.h"

using namespace engine;

namespace {

using Level = GameplayLevel;

void BM_LevelFrameZoomedBystandersWalking(benchmark::State& state) {
    Level l;
    if (!l.ok) {
        state.SkipWithError("the gameplay scene does not load");
        return;
    }
    // The strollers set off 3 s after the start.
    l.t.frames(60 * 4);
    auto* walker = l.t.scene().find("Levels/Level 01/Bystander Walking")->getComponent<PathFollower>();
    if (!walker || !walker->isMoving()) {
        state.SkipWithError("the walking bystander is not walking");
        return;
    }
    l.t.scene().findObjectOfType<game::GunHanddle>()->CurrentGun->Zoom();
    for (auto _ : state) l.t.frames(1);
}
BENCHMARK(BM_LevelFrameZoomedBystandersWalking)->Unit(benchmark::kMicrosecond);

// The same frame with only level 1's content: the other 39 level groups and the scenery sets not
// in use are taken out of the scene first. What the full scene's frame costs beyond this is what
// the switched-off levels cost.
void BM_LevelFrameOnlyTheArmedLevel(benchmark::State& state) {
    Level l;
    if (!l.ok) {
        state.SkipWithError("the gameplay scene does not load");
        return;
    }
    Scene& scene = l.t.scene();
    l.t.frames(1);  // the level table arms level 1 as the scene starts
    for (const char* group : {"Levels", "Scenery"})
        for (Transform* child : scene.find(group)->transform().children())
            if (!child->object().activeSelf()) scene.destroy(child->object());
    l.t.frames(60 * 4);
    auto* walker = scene.find("Levels/Level 01/Bystander Walking")->getComponent<PathFollower>();
    if (!walker || !walker->isMoving()) {
        state.SkipWithError("the walking bystander is not walking");
        return;
    }
    scene.findObjectOfType<game::GunHanddle>()->CurrentGun->Zoom();
    for (auto _ : state) l.t.frames(1);
}
BENCHMARK(BM_LevelFrameOnlyTheArmedLevel)->Unit(benchmark::kMicrosecond);

void BM_LoadGameplayScene(benchmark::State& state) {
    Level l;
    if (!l.ok) {
        state.SkipWithError("the gameplay scene does not load");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(l.t.game().loadSceneNow("GamePlay"));
}
BENCHMARK(BM_LoadGameplayScene)->Unit(benchmark::kMillisecond);

// The same with every file read and parsed again, as the first load of a run does.
void BM_LoadGameplaySceneCold(benchmark::State& state) {
    Level l;
    if (!l.ok) {
        state.SkipWithError("the gameplay scene does not load");
        return;
    }
    for (auto _ : state) {
        AssetKind::clearAllCaches();
        benchmark::DoNotOptimize(l.t.game().loadSceneNow("GamePlay"));
    }
}
BENCHMARK(BM_LoadGameplaySceneCold)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
