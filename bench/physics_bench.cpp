// The physics world's ray queries against Bullet's own ray test over the same world, with heap
// allocations counted per query, and the cost of one step with 500 awake bodies.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "bench/allocation_counter.h"
#include "bench/bare_ray.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/ground_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "tests/support/test_env.h"

using namespace engine;

namespace {

constexpr int kBoxes = 2000;
constexpr int kQueries = 2000;

// 2,000 boxes strung along the Z axis, one per unit, scattered a little sideways; a ray down
// the axis crosses every one of them.
struct BoxWorld {
    testing_support::TestGame game;
    PhysicsWorld* world = nullptr;
    BoxWorld() {
        btAlignedAllocSetCustom(&bulletAlloc, &bulletFree);
        Scene& s = game.scene();
        for (int i = 0; i < kBoxes; ++i) {
            SceneObject& o = s.createObject("Box");
            float x = (static_cast<float>((i * 37) % 17) / 16.0f - 0.5f) * 0.6f;
            float y = (static_cast<float>((i * 53) % 13) / 12.0f - 0.5f) * 0.6f;
            o.transform().setPosition({x, y, static_cast<float>(i)});
            o.addComponent<BoxCollider>().setSize(Vec3(0.9f));
        }
        world = &PhysicsWorld::of(s);
        // As in a running game: the world has been stepped for a while.
        for (int i = 0; i < 300; ++i) world->step(0.02f);
    }
    static BoxWorld& get() {
        static BoxWorld w;
        return w;
    }
};

const Vec3 kDirection = glm::normalize(Vec3(0.001f, 0.002f, 1));

void BM_RaycastAll(benchmark::State& state) {
    BoxWorld& w = BoxWorld::get();
    size_t hits = 0;
    w.world->raycastAll({0, 0, 0}, kDirection, 2000);  // sizes the reused buffer
    long before = gAllocations;
    for (auto _ : state) {
        for (int i = 0; i < kQueries; ++i) {
            const auto& found = w.world->raycastAll(Vec3(0, 0, static_cast<float>(i)), kDirection, 1.0f);
            hits += found.size();
        }
        benchmark::DoNotOptimize(hits);
    }
    double queries = static_cast<double>(state.iterations()) * kQueries;
    state.counters["allocs/query"] = static_cast<double>(gAllocations - before) / queries;
    state.counters["hits/query"] = static_cast<double>(hits) / queries;
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_RaycastAll)->Unit(benchmark::kMicrosecond);

// The same queries straight into Bullet: its all-hits callback, reused so that it keeps its
// arrays, the way a caller who cares about allocations would write it.
void BM_BareBulletRayTest(benchmark::State& state) {
    BoxWorld& w = BoxWorld::get();
    btCollisionWorld& bullet = w.world->bulletWorld();
    btVector3 dir(kDirection.x, kDirection.y, kDirection.z);
    btCollisionWorld::AllHitsRayResultCallback callback(btVector3(0, 0, 0), dir * 2000);
    bullet.rayTest(callback.m_rayFromWorld, callback.m_rayToWorld, callback);
    size_t hits = 0;
    long before = gAllocations;
    for (auto _ : state) {
        for (int i = 0; i < kQueries; ++i) {
            btVector3 from(0, 0, static_cast<float>(i));
            hits += bareAllHitsRay(bullet, callback, from, from + dir);
        }
        benchmark::DoNotOptimize(hits);
    }
    double queries = static_cast<double>(state.iterations()) * kQueries;
    state.counters["allocs/query"] = static_cast<double>(gAllocations - before) / queries;
    state.counters["hits/query"] = static_cast<double>(hits) / queries;
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_BareBulletRayTest)->Unit(benchmark::kMicrosecond);

// 500 boxes resting on the ground in a grid, woken before every step.
void BM_StepWith500AwakeBodies(benchmark::State& state) {
    testing_support::TestGame game;
    Scene& s = game.scene();
    s.createObject("Ground").addComponent<GroundCollider>();
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 500; ++i) {
        SceneObject& o = s.createObject("Crate");
        o.transform().setPosition(
            {static_cast<float>(i % 25) * 1.5f, 0.5f, static_cast<float>(i / 25) * 1.5f});
        o.addComponent<BoxCollider>();
        bodies.push_back(&o.addComponent<RigidBody>());
    }
    PhysicsWorld& world = PhysicsWorld::of(s);
    for (int i = 0; i < 50; ++i) world.step(0.02f);
    for (auto _ : state) {
        state.PauseTiming();
        for (RigidBody* b : bodies) b->wakeUp();
        state.ResumeTiming();
        world.step(0.02f);
    }
}
BENCHMARK(BM_StepWith500AwakeBodies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
