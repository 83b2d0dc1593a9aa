// Frames of a gameplay-sized scene on Mesa's software renderer: 3,000 primitive objects under
// one camera with a UI of 30 elements, drawn offscreen at 1280 x 720; and the same scene holding
// still, which the renderer leaves on the screen instead of drawing it again.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/input/event_pump.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/picture.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_system.h"
#include "tests/support/test_env.h"

using namespace engine;

namespace {

// Builds the scene that both benchmarks draw: air, a camera, the ground, `objects` props and the
// HUD. Nothing placed here is moved afterwards, which the still benchmark depends on.
void buildScene(Scene& scene, int objects) {
    scene.createObject("Air").addComponent<Environment>();
    SceneObject& eye = scene.createObject("Eye");
    eye.transform().setPosition(Vec3(0, 3, 0));
    eye.transform().setEulerAngles(Vec3(5, 0, 0));
    eye.addComponent<Camera>();
    SceneObject& ground = scene.createObject("Ground");
    ground.transform().setLocalScale(Vec3(60, 1, 60));
    ground.addComponent<MeshRenderer>().mesh = PrimitiveMesh::Plane;

    // A fixed seed gives both benchmarks, and each repeat of them, the same props. Every prop
    // takes its numbers from this one sequence, so a draw added or removed below shifts all later
    // ones and makes the timings incomparable with earlier runs.
    Random rng(7);
    for (int i = 0; i < objects; ++i) {
        SceneObject& o = scene.createObject("Prop");
        // Spread over the field ahead, most of it in view.
        o.transform().setPosition(
            Vec3(rng.range(-150.0f, 150.0f), rng.range(0.0f, 4.0f), rng.range(5.0f, 300.0f)));
        o.transform().setEulerAngles(Vec3(0, rng.range(0.0f, 360.0f), 0));
        o.transform().setLocalScale(Vec3(rng.range(0.5f, 3.0f)));
        MeshRenderer& mr = o.addComponent<MeshRenderer>();
        // The shapes are taken in turn, except that index 4 becomes 0: prop 3 gets shape 3, prop 4
        // gets shape 0.
        mr.mesh = static_cast<PrimitiveMesh>(i % kPrimitiveMeshCount == 4 ? 0 : i % kPrimitiveMeshCount);
        mr.color = Color{rng.value(), rng.value(), rng.value(), 1};
    }

    SceneObject& canvas = scene.createObject("HUD");
    canvas.addComponent<Canvas>();
    const char* textures[] = {"star", "coin", "lock", "crosshair", "white"};
    for (int i = 0; i < 30; ++i) {
        SceneObject& el = scene.createObject("E" + std::to_string(i), &canvas.transform());
        RectLayout& r = el.addComponent<RectLayout>();
        // Six columns by five rows, spread from 0 to 1 both ways: element 8 is in column 2, row 1,
        // so its anchor is (0.4, 0.25). The pivot below equals the anchor, so an element at an
        // edge is held by that same edge.
        r.anchorMin = r.anchorMax = Vec2(static_cast<float>(i % 6) / 5.0f, static_cast<float>(i / 6) / 4.0f);
        r.pivot = r.anchorMin;
        r.size = Vec2(140, 60);
        // Of every three elements the first is a label, the second a bare picture and the third a
        // picture with a button, ten of each.
        if (i % 3 == 0) {
            Label& l = el.addComponent<Label>();
            l.text = "Score " + std::to_string(i * 17) + " / 46";
            l.fontSize = 28;
        } else {
            el.addComponent<Picture>().texture = Asset<Texture>::load(textures[i % 5]);
            if (i % 3 == 2) el.addComponent<Button>();
        }
    }
}

void offscreenFrames(benchmark::State& state, bool still) {
    testing_support::TestGame t;
    std::string error;
    WindowOptions wo;
    wo.offscreen = true;
    auto window = Window::open(wo, error);
    // If either the window or the renderer fails, `gl` is null and `error` goes into the skip
    // message.
    std::unique_ptr<GlRenderer> gl = window ? GlRenderer::create(std::move(window), error) : nullptr;
    if (!gl) {
        state.SkipWithError(("no offscreen GL context: " + error).c_str());
        return;
    }
    // Taken before `gl` is moved into the game below: the move hands over ownership but the
    // renderer stays where it is, so this reference and the UI's pointer remain good while `t`
    // lives.
    GlRenderer& renderer = *gl;
    renderer.setSkipStillFrames(still);
    t.game().addSubsystem(std::make_unique<EventPump>());
    t.game().addSubsystem(std::make_unique<UiSystem>(t.game(), &renderer));
    t.game().addSubsystem(std::move(gl));
    buildScene(t.scene(), static_cast<int>(state.range(0)));
    // Shaders, textures and the font atlas are made on the first frames.
    for (int i = 0; i < 3; ++i) t.game().runFrame();
    renderer.finish();

    for (auto _ : state) {
        t.game().runFrame();
        // Inside the timed loop, so that a frame's time includes completing its drawing, not just
        // issuing it.
        renderer.finish();
    }
    // These describe the last frame only, not a sum or mean over the run.
    state.counters["instances"] = renderer.lastInstanceCount();
    state.counters["drawCalls"] = renderer.lastDrawCalls();
    state.counters["triangles"] = static_cast<double>(renderer.lastTriangleCount());
    state.counters["still"] = renderer.lastFrameStill();
}

void BM_OffscreenFrame(benchmark::State& state) {
    offscreenFrames(state, false);
}
// Timed by the wall clock, because the software renderer draws on worker threads that the main
// thread's CPU time would leave out.
BENCHMARK(BM_OffscreenFrame)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_OffscreenStillFrame(benchmark::State& state) {
    offscreenFrames(state, true);
}
BENCHMARK(BM_OffscreenStillFrame)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);

}  // namespace

BENCHMARK_MAIN();
