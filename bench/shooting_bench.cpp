// Costs of the player's rig: a frame of the shipped gameplay scene with the scope up and the sway
// running (view controller, input controller, rifles, range physics, animation and sound), and
// turning the view at a target as `aim` does.

#include <benchmark/benchmark.h>

#include "app/subsystems.h"
#include "engine/assets/asset.h"
#include "engine/assets/settings.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/shooting/fps_controller.h"
#include "game/shooting/gun_handdle.h"
#include "game/shooting/view_aim.h"
#include "tests/support/test_env.h"

using namespace engine;

namespace {

// A headless game on the shipped gameplay scene, as `sniper --headless --scene GamePlay` runs it.
struct Gameplay {
    Gameplay() {
        Log::setQuiet(true);
        t.useShippedAssets();
        app::AppOptions options;
        options.headless = true;
        ok = app::addSubsystems(t.game(), options) && t.game().loadSceneNow("GamePlay");
        if (ok) t.frames(60);
    }
    testing_support::TestGame t;
    bool ok = false;
};

void BM_GameplayFrameZoomed(benchmark::State& state) {
    Gameplay g;
    if (!g.ok) {
        state.SkipWithError("the gameplay scene does not load");
        return;
    }
    auto* guns = g.t.scene().findObjectOfType<game::GunHanddle>();
    guns->CurrentGun->Zoom();
    Input::of(g.t.game()).setAxis("Mouse X1", 0.05f);
    for (auto _ : state) g.t.frames(1);
}
BENCHMARK(BM_GameplayFrameZoomed)->Unit(benchmark::kMicrosecond);

void BM_AimViewAtATarget(benchmark::State& state) {
    Gameplay g;
    if (!g.ok) {
        state.SkipWithError("the gameplay scene does not load");
        return;
    }
    auto* view = g.t.scene().findObjectOfType<game::FPSController>();
    const Vec3 targets[] = {{-12, 2.2f, 300}, {14, 1.6f, 50}, {0, 1.5f, -40}};
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(game::aimViewAt(*view, targets[i++ % 3]));
}
BENCHMARK(BM_AimViewAtATarget);

}  // namespace

BENCHMARK_MAIN();
