// Costs of the object model: a frame over a large scene, copying a template, loading a scene
// file and firing delayed calls.

#include <benchmark/benchmark.h>

#include <fstream>

#include "app/registration.h"
#include "engine/assets/asset.h"
#include "engine/assets/template.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/registry/type_registry.h"
#include "tests/support/test_env.h"

using namespace engine;

namespace {

// Does a little work in every frame. The fields are reflected so that templates and scene files
// can set them, and Tick is registered by name for the delayed calls.
class Ticker : public Component {
  public:
    int ticks = 0;
    float speed = 1;
    Ref<SceneObject> target;
    void frame() override { ++ticks; }
    void Tick() { ++ticks; }
    static void reflect(TypeBuilder<Ticker>& t) {
        t.field("ticks", &Ticker::ticks).field("speed", &Ticker::speed).field("target", &Ticker::target);
        t.method("Tick", &Ticker::Tick);
    }
};

// Overrides no frame hook, so it stands for components that hold data but do nothing per frame.
class Passive : public Component {
  public:
    Vec3 offset{0};
    static void reflect(TypeBuilder<Passive>& t) { t.field("offset", &Passive::offset); }
};

// Runs at the start of each benchmark function, which the library may call several times, so
// adding the same type names again has to be harmless.
void setUp() {
    app::registerAllTypes();
    Registry::instance().add<Ticker>("Ticker");
    Registry::instance().add<Passive>("Passive");
    Log::setQuiet(true);
}

void BM_FrameOf10kObjects1kTicking(benchmark::State& state) {
    setUp();
    testing_support::TestGame t;
    // Of every ten objects the first gets a Ticker, the second a Passive and the rest nothing:
    // 1,000 ticking, 1,000 passive and 8,000 bare ones.
    for (int i = 0; i < 10000; ++i) {
        SceneObject& o = t.scene().createObject("O" + std::to_string(i));
        if (i % 10 == 0)
            o.addComponent<Ticker>();
        else if (i % 10 == 1)
            o.addComponent<Passive>();
    }
    // Untimed frames first, so that starting the new objects stays out of the measurement.
    t.frames(2);
    for (auto _ : state) t.game().runFrame();
}
BENCHMARK(BM_FrameOf10kObjects1kTicking)->Unit(benchmark::kMicrosecond);

// Returns the JSON text of one node with both components. A depth above 0 adds six children of one
// depth less, named from i * 10 + k: node 3 gets N30 to N35. With depth 0 the node stands alone.
std::string objectNode(int i, int depth) {
    std::string node =
        R"({"name": "N)" + std::to_string(i) + R"(", "position": [1, 2, 3], "components": [)" +
        R"({"type": "Ticker", "speed": 2.5, "target": null}, {"type": "Passive", "offset": [0, 1, 0]}])";
    if (depth > 0) {
        node += R"(, "children": [)";
        for (int k = 0; k < 6; ++k) node += (k ? "," : "") + objectNode(i * 10 + k, depth - 1);
        node += "]";
    }
    return node + "}";
}

void BM_Instantiate50ObjectTemplate(benchmark::State& state) {
    setUp();
    testing_support::TestGame t;
    // One root, 7 children, 6 grandchildren under each: 50 objects.
    std::string children;
    for (int k = 0; k < 7; ++k) {
        std::string grand;
        // The numbers keep names apart between branches: child 2 holds N120 to N125.
        for (int g = 0; g < 6; ++g) grand += std::string(g ? "," : "") + objectNode(100 + k * 10 + g, 0);
        children += std::string(k ? "," : "") + R"({"name": "C)" + std::to_string(k) +
                    R"(", "components": [{"type": "Ticker"}], "children": [)" + grand + "]}";
    }
    std::string error;
    // The root's target is a path to its own first child, so the template also carries a reference
    // between its objects.
    auto tmpl = Template::fromText(
        "Fifty",
        R"({"name": "Root", "components": [{"type": "Ticker", "target": "Root/C0"}], "children": [)" +
            children + "]}",
        error);
    if (!tmpl) {
        state.SkipWithError(error.c_str());
        return;
    }
    int made = 0;
    for (auto _ : state) {
        SceneObject* o = t.scene().instantiate(*tmpl, Vec3(0), kIdentity);
        benchmark::DoNotOptimize(o);
        t.scene().destroy(*o);
        // Flushing on every 100th copy keeps destroyed objects from piling up. The flush is inside
        // the timing, so its cost is spread over those copies.
        if (++made % 100 == 0) t.scene().flushDestroyed();
    }
    state.counters["objects"] = 50;
}
BENCHMARK(BM_Instantiate50ObjectTemplate)->Unit(benchmark::kMicrosecond);

void BM_Load5000ObjectSceneFile(benchmark::State& state) {
    setUp();
    testing_support::TestGame t;
    std::string objects;
    // The comma goes before each node except the first, because JSON allows none after the last.
    for (int i = 0; i < 5000; ++i) objects += (i ? ",\n" : "") + objectNode(i, 0);
    t.writeScene("Big", "{\"objects\": [" + objects + "]}");
    for (auto _ : state) {
        if (!t.game().loadSceneNow("Big")) {
            state.SkipWithError("load failed");
            return;
        }
    }
}
BENCHMARK(BM_Load5000ObjectSceneFile)->Unit(benchmark::kMillisecond);

void BM_10kDelayedCalls(benchmark::State& state) {
    setUp();
    testing_support::TestGame t;
    auto& ticker = t.scene().createObject("T").addComponent<Ticker>();
    for (auto _ : state) {
        // The delays run from 0 to 9 ms and start over, so the calls are not queued in the order
        // they fall due.
        for (int i = 0; i < 10000; ++i) ticker.callLater("Tick", 0.001f * static_cast<float>(i % 10));
        // Advance game time past every call without running the rest of the frame.
        t.game().clock().beginFrame(0.02);
        // The 20 ms step is longer than the longest delay of 9 ms, so no call is left over for the
        // next iteration.
        t.game().scheduler().runDue();
    }
    benchmark::DoNotOptimize(ticker.ticks);
}
BENCHMARK(BM_10kDelayedCalls)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
