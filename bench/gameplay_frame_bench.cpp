// A gameplay frame of the shipped levels on Mesa's software renderer, offscreen at 1280 x 720
// with everything the game draws (sky, shadows, detail textures, particles, HUD): at the firing
// point (the hip view) and through the scope at the first target, where the bot puts them, in
// the busiest level of each scenery set (the most triangles at the firing point: 8, 15, 26, 37).
// Arguments: level, 0 for the hip view or 1 for the scope, then 1 with the sun's shadows or 0
// without (what they cost is the ratio of the two), then 1 for a frame in which impacts of every
// surface keep playing in view (a burst of dust, splinters, sparks, snow and blood, four of each,
// every half second, as a fire fight leaves them) or 0 for none (what hit effects cost a frame).
// cpu_ms is the CPU time of a
// frame over all the process's threads (the software driver shades on several), steadier than
// the wall time on a machine that others share.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

#include "app/autoplay_player.h"
#include "app/subsystems.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/environment.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_world.h"
#include "game/ballistics/surface_impacts.h"
#include "game/state/game_constants.h"
#include "tests/support/test_env.h"

namespace {

// CPU seconds of every thread of the process: the driver shades on several.
double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

using Picture = app::AutoplayPlayer::Picture;

// Four impacts of each surface 30 to 75 m in front of the view, turned toward it and gone after
// the bullet's 5 s, the dust tinted as the ground gives it.
void impactBurst(engine::Scene& scene, const game::SurfaceImpacts& impacts, const engine::Transform& view) {
    using engine::Vec3;
    const engine::Asset<engine::Template>* looks[] = {&impacts.Dust, &impacts.Splinters, &impacts.Sparks,
                                                      &impacts.Snow, &impacts.Blood};
    game::SurfaceImpacts::Surface sand;
    sand.material = engine::Material::Sand;
    const game::SurfaceImpacts::Look dust{looks[0], game::SurfaceImpacts::debrisColor(sand)};
    const Vec3 eye = view.position(), ahead = view.forward(), side = view.right();
    for (int kind = 0; kind < 5; ++kind) {
        if (!*looks[kind]) continue;
        for (int k = 0; k < 4; ++k) {
            const Vec3 at = eye + ahead * (30.0f + 15.0f * static_cast<float>(k)) +
                            side * (3.0f * static_cast<float>(kind - 2)) - Vec3(0, 0.5f, 0);
            engine::SceneObject* fx = scene.instantiate(**looks[kind], at, engine::kIdentity);
            if (!fx) continue;
            fx->transform().setForward(-ahead);
            if (kind == 0) game::SurfaceImpacts::dress(*fx, dust);
            scene.destroy(*fx, 5.0f);
        }
    }
}

void BM_GameplayFrame(benchmark::State& state) {
    engine::Log::setQuiet(true);
    const int level = static_cast<int>(state.range(0));
    const Picture view = state.range(1) ? Picture::Scope : Picture::FiringPoint;
    const bool impacts = state.range(3) != 0;
    testing_support::TestGame t;
    t.useShippedAssets();
    game::GameConstants::setDefaults();
    app::AppOptions options;
    options.offscreen = true;
    if (!app::addSubsystems(t.game(), options)) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    auto* renderer = dynamic_cast<engine::GlRenderer*>(engine::Renderer::of(t.game()));
    game::GameConstants::activeLevel = level;
    if (!renderer || !t.game().loadSceneNow("GamePlay")) {
        state.SkipWithError("the gameplay scene does not load");
        return;
    }
    // The bot plays up to the moment the view is the one measured; then it stands still there
    // (the scope keeps swaying, as it does in a player's hands).
    app::AutoplayPlayer player(t.game(), level);
    bool there = false;
    player.onPicture([&](Picture p) { there = there || p == view; });
    for (int frames = 0; !there; ++frames) {
        if (player.finished() || frames > 60 * 60) {
            state.SkipWithError("the bot never reached the view");
            return;
        }
        t.game().runFrame();
        player.update();
    }
    if (!state.range(2))
        if (auto* world = t.scene().findExt<engine::RenderWorld>())
            world->environments.each([](engine::Environment& e) { e.settings.shadows = false; });
    // Every frame drawn, even one that looks like the last.
    renderer->setSkipStillFrames(false);
    t.game().runFrame();
    renderer->finish();
    engine::Scene& scene = t.game().scene();
    const game::SurfaceImpacts* looks = scene.findObjectOfType<game::SurfaceImpacts>();
    const engine::SceneObject* eye = scene.find("Player/FPSmain/ViewCamera");
    if (impacts && (!looks || !eye)) {
        state.SkipWithError("the scene has no impacts or no view camera");
        return;
    }
    long long frame = 0;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        if (impacts && frame++ % 30 == 0) impactBurst(scene, *looks, eye->transform());
        t.game().runFrame();
        renderer->finish();
    }
    state.counters["cpu_ms"] =
        benchmark::Counter((processCpuSeconds() - cpuBefore) * 1e3 / static_cast<double>(state.iterations()));
    state.counters["drawCalls"] = renderer->lastDrawCalls();
    state.counters["triangles"] = static_cast<double>(renderer->lastTriangleCount());
}
BENCHMARK(BM_GameplayFrame)
    ->ArgNames({"level", "scope", "shadows", "impacts"})
    ->ArgsProduct({{8, 15, 26, 37}, {0, 1}, {1, 0}, {0}})
    ->ArgsProduct({{8, 15, 26, 37}, {0}, {1}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
