// What recording and replaying cost. A frame's recording on the main thread (the input's reading
// taken and written in its compact form) against the budget of 2 us; a three-minute attempt of a
// player looking about with the mouse, recorded (its file's size against the 50 KB of a level)
// and replayed headless (against the second it must take at most); and, for the ratio on a busy
// machine, a frame of the same level.

#include <benchmark/benchmark.h>

#include <random>

#include "bench/gameplay_level.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "game/replay/attempt_recorder.h"
#include "game/replay/recorded_frame.h"
#include "game/replay/recording.h"
#include "game/replay/replay_player.h"
#include "game/shooting/fps_controller.h"
#include "game/state/game_constants.h"
#include "tests/support/test_env.h"

using namespace engine;
using namespace game;

namespace {

using Level = GameplayLevel;

// Level 1 played for three minutes: the mouse turning the view every other second (in whole
// mouse steps, as a mouse moves it) at a jittery 60 frames a second, breath held now and then,
// and a shot into the sky every 15 s until its 12 bullets are spent, which ends the level.
Recording threeMinuteAttempt(Level& l) {
    Game& game = l.t.game();
    Input& in = Input::of(game);
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> jitter(-600, 600), step(-12, 12);
    act(game, ReplayAction::onButton(ReplayAction::Kind::Tap,
                                     *game.scene().find("Panels/Objective/Box/Go")->getComponent<Button>()));
    const AttemptRecorder& recorder = *AttemptRecorder::of(game);
    for (int frame = 1; !recorder.ended() && frame < 60 * 240; ++frame) {
        const bool looking = (frame / 60) % 2 == 0;
        const float x = looking ? static_cast<float>(step(rng)) : 0.0f;
        const float y = looking ? static_cast<float>(step(rng) / 4) : 0.0f;
        in.setAxis("Mouse X1", x * 0.006f);
        in.setAxis("Mouse Y1", y * 0.006f);
        in.setAxis("Mouse X", x * 0.1f);
        in.setAxis("Mouse Y", y * 0.1f);
        if (frame % 300 == 0) in.setButton("Cancel", (frame / 300) % 2 == 1);
        if (frame % 900 == 0) {
            const FPSController* view = game.scene().findObjectOfType<FPSController>();
            act(game, ReplayAction::aim(view->transform().position() + Vec3(0, 1000, 10)));
            act(game, ReplayAction::shoot());
        }
        game.runFrame((16667 + jitter(rng)) / 1e6);
    }
    return recorder.lastRecording() ? *recorder.lastRecording() : Recording{};
}

void BM_RecordFrame(benchmark::State& state) {
    Level l;
    if (!l.ok) {
        state.SkipWithError("the gameplay scene does not load");
        return;
    }
    Input& in = Input::of(l.t.game());
    l.t.frames(2);
    FrameWriter writer(mouseStepsOf(in.bindings()));
    InputFrame frame;
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> dx(-20, 20);
    const std::vector<ReplayAction> none;
    for (auto _ : state) {
        in.capture(frame);
        // The mouse turning the view: the look axes' readings change every frame.
        const float x = static_cast<float>(dx(rng));
        for (InputFrame::Virtual& v : frame.virtuals)
            if (v.name->starts_with("Mouse X")) v.value = v.raw = x * (v.name->back() == '1' ? 0.006f : 0.1f);
        writer.add((16667 + dx(rng) * 20) / 1e6, frame, none);
    }
    state.counters["bytes/frame"] =
        static_cast<double>(writer.bytes().size()) / static_cast<double>(writer.frames());
}
BENCHMARK(BM_RecordFrame)->Unit(benchmark::kMicrosecond);

void BM_LevelFrame(benchmark::State& state) {
    Level l;
    if (!l.ok) {
        state.SkipWithError("the gameplay scene does not load");
        return;
    }
    for (auto _ : state) l.t.frames(1);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

void BM_ReplayThreeMinuteAttempt(benchmark::State& state) {
    Level l;
    if (!l.ok) {
        state.SkipWithError("the gameplay scene does not load");
        return;
    }
    const Recording rec = threeMinuteAttempt(l);
    if (rec.frames == 0) {
        state.SkipWithError("the attempt did not end");
        return;
    }
    ReplayPlayer& player = *ReplayPlayer::of(l.t.game());
    bool matched = true;
    for (auto _ : state) {
        std::string error;
        player.start(rec, error);
        while (player.step()) {
        }
        matched = matched && player.outcome() == ReplayPlayer::Outcome::Matched;
        player.stop();
    }
    if (!matched) state.SkipWithError("the replay did not come out as recorded");
    double seconds = 0;
    FrameReader reader(rec.frameBytes, rec.frames);
    RecordedFrame f;
    while (reader.next(f)) seconds += f.step;
    state.counters["frames"] = rec.frames;
    state.counters["seconds played"] = seconds;
    state.counters["file KB"] = static_cast<double>(encode(rec).size()) / 1024;
}
BENCHMARK(BM_ReplayThreeMinuteAttempt)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
