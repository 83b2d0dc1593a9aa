// The bullet's launch prediction without a preset in the gameplay scene: all 2,000 one-unit
// steps of its path, against the same 2,000 rays cast straight into Bullet, with heap
// allocations counted per ray; then the two in turn in one run, and after it the ratio of their
// median times.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/bare_ray.h"
#include "engine/assets/asset.h"
#include "engine/assets/template.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_subsystem.h"
#include "engine/physics/physics_world.h"
#include "game/ballistics/as_action_camera.h"
#include "game/ballistics/as_bullet.h"
#include "tests/support/test_env.h"

using namespace engine;

namespace {

// The gameplay scene with a bullet leaving the player's eye at the origin along +Z, through the
// firing range; the action camera has no presets, so the prediction runs every step.
struct GamePlayWorld {
    testing_support::TestGame game;
    game::AS_Bullet* bullet = nullptr;
    PhysicsWorld* world = nullptr;
    // The prediction's segments, worked out the way the bullet does.
    std::vector<btVector3> from, to;

    GamePlayWorld() {
        btAlignedAllocSetCustom(&bulletAlloc, &bulletFree);
        game.game().addSubsystem(std::make_unique<PhysicsSubsystem>());
        game.useShippedAssets();
        if (!game.game().loadSceneNow("GamePlay")) std::abort();
        game.frames(30);
        Scene& s = game.scene();
        if (auto* cam = s.findObjectOfType<game::AS_ActionCamera>()) cam->ActionPresets.clear();
        auto tmpl = Asset<Template>::load("Bullet");
        if (!tmpl) std::abort();
        SceneObject* b = s.instantiate(*tmpl, Vec3(0, 1.6f, 0.3f), fromEuler(Vec3(0.2f, -0.78f, 0)));
        bullet = b->getComponent<game::AS_Bullet>();
        world = &PhysicsWorld::of(s);

        const Vec3 G = world->gravity();
        const float T = 1.0f / glm::length(bullet->initialVelocity);
        Vec3 P = bullet->initialPosition, V = bullet->initialVelocity;
        for (int i = 0; i < static_cast<int>(bullet->DetectorLength); ++i) {
            Vec3 next = P + V * T + 0.5f * G * T * T;
            V += G * T;
            Vec3 d = glm::normalize(next - P);
            from.emplace_back(P.x, P.y, P.z);
            to.emplace_back(P.x + d.x, P.y + d.y, P.z + d.z);
            P = next;
        }
    }
    static GamePlayWorld& get() {
        static GamePlayWorld w;
        return w;
    }
};

// The bare side: the same rays into Bullet's own ray test, each step of the path worked out the
// same way as the bullet does (so both sides pay for the path and the normalising), the all-hits
// callback reused so that it keeps its arrays. What is left between the two is the engine's query
// layer.
struct BareSide {
    GamePlayWorld& w;
    btCollisionWorld& bullet;
    btCollisionWorld::AllHitsRayResultCallback callback;
    size_t hits = 0;

    explicit BareSide(GamePlayWorld& world)
        : w(world), bullet(world.world->bulletWorld()), callback(world.from[0], world.to[0]) {
        bullet.rayTest(callback.m_rayFromWorld, callback.m_rayToWorld, callback);
    }
    void fly() {
        const Vec3 G = w.world->gravity();
        const int steps = static_cast<int>(w.bullet->DetectorLength);
        const float T = 1.0f / glm::length(w.bullet->initialVelocity);
        Vec3 P = w.bullet->initialPosition, V = w.bullet->initialVelocity;
        for (int i = 0; i < steps; ++i) {
            Vec3 next = P + V * T + 0.5f * G * T * T;
            V += G * T;
            Vec3 d = glm::normalize(next - P);
            hits += bareAllHitsRay(bullet, callback, btVector3(P.x, P.y, P.z),
                                   btVector3(P.x + d.x, P.y + d.y, P.z + d.z));
            P = next;
        }
        benchmark::DoNotOptimize(hits);
    }
};

void BM_PredictionWithoutPreset(benchmark::State& state) {
    GamePlayWorld& w = GamePlayWorld::get();
    w.bullet->PredictionTrajectory();  // sizes the world's reused hit buffer
    const long before = gAllocations;
    for (auto _ : state) w.bullet->PredictionTrajectory();
    const double rays = static_cast<double>(state.iterations()) * static_cast<double>(w.from.size());
    state.counters["allocs/ray"] = static_cast<double>(gAllocations - before) / rays;
    state.counters["rays"] = static_cast<double>(w.from.size());
}
BENCHMARK(BM_PredictionWithoutPreset)->Unit(benchmark::kMicrosecond);

void BM_SameRaysBareBullet(benchmark::State& state) {
    BareSide bare(GamePlayWorld::get());
    const long before = gAllocations;
    for (auto _ : state) bare.fly();
    const double rays = static_cast<double>(state.iterations()) * static_cast<double>(bare.w.from.size());
    state.counters["allocs/ray"] = static_cast<double>(gAllocations - before) / rays;
    state.counters["hits/bullet"] = static_cast<double>(bare.hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SameRaysBareBullet)->Unit(benchmark::kMicrosecond);

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

double gRatio = 0, gPredictionMedian = 0, gBareMedian = 0;

// Both sides in turn, one bullet each, the order swapped every iteration: whatever drifts while
// the benchmark runs (clock speed, a neighbour's load) lands on both sides alike, and the ratio of
// the medians is what the engine's layer costs.
void BM_PredictionAgainstBareBulletInTurn(benchmark::State& state) {
    GamePlayWorld& w = GamePlayWorld::get();
    w.bullet->PredictionTrajectory();
    BareSide bare(w);
    std::vector<double> ours, theirs;
    auto timed = [](auto&& fly) {
        const auto start = std::chrono::steady_clock::now();
        fly();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    bool oursFirst = true;
    for (auto _ : state) {
        if (oursFirst) ours.push_back(timed([&] { w.bullet->PredictionTrajectory(); }));
        theirs.push_back(timed([&] { bare.fly(); }));
        if (!oursFirst) ours.push_back(timed([&] { w.bullet->PredictionTrajectory(); }));
        oursFirst = !oursFirst;
    }
    gPredictionMedian = median(ours);
    gBareMedian = median(theirs);
    gRatio = gPredictionMedian / gBareMedian;
    state.counters["prediction_us"] = gPredictionMedian * 1e6;
    state.counters["bare_us"] = gBareMedian * 1e6;
    state.counters["ratio"] = gRatio;
}
BENCHMARK(BM_PredictionAgainstBareBulletInTurn)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gRatio > 0)
        std::printf("in turn, medians: prediction %.1f us per bullet; bare Bullet %.1f us; ratio %.2f\n",
                    gPredictionMedian * 1e6, gBareMedian * 1e6, gRatio);
    return 0;
}
