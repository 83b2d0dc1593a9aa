// Costs of the player's rig: a frame of the shipped gameplay scene with the scope up and the sway
// running (view controller, input controller, rifles, range physics, animation and sound),
// turning the view at a target as `aim` does, and a shot of many pellets (`BulletNum`) from the
// frame it is fired in to the last pellet's end.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "app/subsystems.h"
#include "engine/assets/asset.h"
#include "engine/assets/settings.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "game/ballistics/as_bullet.h"
#include "game/shooting/fps_controller.h"
#include "game/shooting/gun.h"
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

// One shot of `range(0)` pellets, all leaving the muzzle together along the aim; each iteration
// runs frames until every pellet has ended. Counters: the frame the shot is fired in, the
// slowest frame of its flight, and the frames it lasted. With every pellet's ray re-bringing
// every body of the world into step, 1,000 pellets froze the game for seconds.
void BM_ShotOfPellets(benchmark::State& state) {
    Gameplay g;
    if (!g.ok) {
        state.SkipWithError("the gameplay scene does not load");
        return;
    }
    game::Gun* gun = g.t.scene().findObjectOfType<game::GunHanddle>()->CurrentGun.get();
    gun->BulletNum = static_cast<int>(state.range(0));
    gun->InfinityAmmo = true;
    double shotFrame = 0, slowest = 0, frames = 0;
    using clock = std::chrono::steady_clock;
    for (auto _ : state) {
        state.PauseTiming();
        gun->timefire = -1000;
        gun->gunState = game::Gun::kReady;
        gun->AmmoIn = 1;
        state.ResumeTiming();
        auto start = clock::now();
        gun->Shoot();
        g.t.frames(1);
        shotFrame += std::chrono::duration<double>(clock::now() - start).count();
        for (int n = 1; !g.t.scene().findObjectsOfType<game::AS_Bullet>().empty(); ++n) {
            start = clock::now();
            g.t.frames(1);
            slowest = std::max(slowest, std::chrono::duration<double>(clock::now() - start).count());
            frames += 1;
        }
    }
    const double shots = static_cast<double>(state.iterations());
    state.counters["shot_frame_ms"] = shotFrame / shots * 1e3;
    state.counters["slowest_flight_frame_ms"] = slowest * 1e3;
    state.counters["flight_frames"] = frames / shots;
}
BENCHMARK(BM_ShotOfPellets)->Arg(1)->Arg(100)->Arg(1000)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
