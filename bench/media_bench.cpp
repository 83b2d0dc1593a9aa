// Costs of input, animation and sound: synthesizing the sound library, a second of the streamed
// music and ambiences, the mix of many voices, a frame of input under the shipped bindings,
// frames of many clip players and of many animated figures reaching with a hand, and the
// per-frame sound update of many playing sources.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include "app/registration.h"
#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/assets/settings.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_library.h"
#include "engine/core/log.h"
#include "engine/input/event_pump.h"
#include "engine/input/input.h"
#include "tests/support/test_env.h"

using namespace engine;

namespace {

// The build has to define SNIPER_SOURCE_DIR; the benchmarks that read shipped settings, clips or
// controllers start from this path.
const std::filesystem::path kAssets = std::filesystem::path(SNIPER_SOURCE_DIR) / "assets";

void BM_SynthesizeSound(benchmark::State& state, const char* name) {
    for (auto _ : state) benchmark::DoNotOptimize(SoundLibrary::make(name));
}
BENCHMARK_CAPTURE(BM_SynthesizeSound, shot_rifle5, "shot_rifle5")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeSound, bolt_start, "bolt_start")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeSound, star3, "star3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeSound, blast, "blast")->Unit(benchmark::kMillisecond);

// Every sound made whole (the streamed ones are made as they play: below).
void BM_SynthesizeWholeLibrary(benchmark::State& state) {
    for (auto _ : state)
        for (const std::string& n : SoundLibrary::names())
            if (!SoundLibrary::get(n)->streamed()) benchmark::DoNotOptimize(SoundLibrary::make(n));
}
BENCHMARK(BM_SynthesizeWholeLibrary)->Unit(benchmark::kMillisecond);

// One second of a streamed loop, as the mixing thread makes it while it plays.
void BM_StreamSecond(benchmark::State& state, const char* name) {
    auto clip = SoundLibrary::get(name);
    auto stream = clip->openStream();
    std::vector<float> out(static_cast<size_t>(clip->sampleRate() * clip->channels()));
    for (auto _ : state) {
        stream->read(out.data(), static_cast<size_t>(clip->sampleRate()));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK_CAPTURE(BM_StreamSecond, music_loop, "music_loop")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StreamSecond, ambience_camp, "ambience_camp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StreamSecond, ambience_town, "ambience_town")->Unit(benchmark::kMillisecond);

// The mix of the music and N voices placed in the world, a device buffer (512 frames) at a time.
void BM_MixerRender(benchmark::State& state) {
    Mixer m;
    VoiceParams music;
    music.loop = true;
    music.bus = AudioBus::Music;
    m.play(SoundLibrary::get("music_loop"), music, false);
    for (int i = 0; i < state.range(0); ++i) {
        VoiceParams p;
        p.loop = true;
        p.spatial = true;
        p.position = Vec3(static_cast<float>(i) - 10, 0, 20);
        p.pitch = 0.5f + 0.05f * static_cast<float>(i % 10);
        m.play(SoundLibrary::get("hit_thud1"), p, false);
    }
    std::vector<float> out(512 * 2);
    for (auto _ : state) {
        m.render(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_MixerRender)->Arg(4)->Arg(16)->Arg(48)->Unit(benchmark::kMicrosecond);

// One frame of input with the shipped bindings and a busy mouse and keyboard.
void BM_InputFrame(benchmark::State& state) {
    Log::setQuiet(true);
    // Has to come before fromSettings below, which builds the bindings from what is loaded here.
    Settings::load(kAssets / "settings.json");
    testing_support::TestGame t;
    EventPump& pump = t.game().addSubsystem(std::make_unique<EventPump>());
    Input& input = t.game().addSubsystem(std::make_unique<Input>(Input::Backend::Scripted, &pump));
    input.setBindings(InputBindings::fromSettings());
    std::vector<SDL_Event> events;
    // The horizontal steps cycle through -2 to 2: i = 0 gives -2, i = 4 gives 2 and i = 5 gives -2
    // again. The first fifteen cancel out, so the sixteen motions add up to -2 across and 16 down.
    for (int i = 0; i < 16; ++i) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = i % 5 - 2;
        e.motion.yrel = 1;
        events.push_back(e);
    }
    // No release follows these presses, so from the second iteration on they repeat keys that are
    // already down.
    for (SDL_Scancode k : {SDL_SCANCODE_W, SDL_SCANCODE_D, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_SPACE}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = k;
        events.push_back(e);
    }
    for (auto _ : state) {
        // Only the input's frame runs here, not the game's: the time covers injecting 20 events,
        // the input's frame and one axis read.
        for (const SDL_Event& e : events) pump.inject(e);
        input.beginFrame(t.game());
        benchmark::DoNotOptimize(input.getAxisRaw("Mouse X1"));
    }
    // Settings are shared by the whole process, so an empty object replaces the shipped ones for
    // the benchmarks that run after this.
    Settings::loadText("empty", "{}");
}
BENCHMARK(BM_InputFrame);

// Rifles running their shipped clips, cross-fading between them now and then.
void BM_ClipPlayerFrames(benchmark::State& state) {
    Log::setQuiet(true);
    testing_support::TestGame t;
    // The root has to be set before the clips are loaded by name below.
    AssetKind::setRoot(kAssets);
    std::vector<ClipPlayer*> players;
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& rifle = t.scene().createObject("Rifle" + std::to_string(i));
        SceneObject& model = t.scene().createObject("Model", &rifle.transform());
        t.scene().createObject("Bolt", &model.transform());
        t.scene().createObject("Magazine", &model.transform());
        auto& p = rifle.addComponent<ClipPlayer>();
        // These are asset names; the cross-fades below use other names, such as "Bolt" and "Idle",
        // for the clips.
        for (const char* c : {"rifle_idle", "rifle_shoot", "rifle_bolt", "rifle_reload"})
            p.clips.push_back(Asset<AnimationClip>::load(c));
        players.push_back(&p);
    }
    // One frame outside the timing, so that the new components' start is not measured.
    t.frames(1);
    int frame = 0;
    for (auto _ : state) {
        // Every 30th frame starts a fade on all players. Frame 30 is not a multiple of 60 and goes
        // to "Bolt", frame 60 goes back to "Idle", and so on in turn.
        if (++frame % 30 == 0)
            for (ClipPlayer* p : players) p->crossFade(frame % 60 ? "Bolt" : "Idle", 0.3f, FadeMode::StopAll);
        t.game().runFrame();
    }
    // One item is one player in one frame, so the rates for 10, 100 and 1,000 players can be
    // compared directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ClipPlayerFrames)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Holds the right hand on a point every pass.
class HoldHand : public Component {
  public:
    // Must be set before the first frame, since ikPass uses it without a null check.
    Animator* animator = nullptr;
    void ikPass() override {
        animator->setIKPositionWeight(IKGoal::RightHand, 1);
        // Worked out again from the current position in each pass, so the point follows a figure
        // that moves. The offset is added as it stands and does not turn with the object.
        animator->setIKPosition(IKGoal::RightHand, transform().position() + Vec3(0.3f, 1.2f, 0.3f));
    }
};

// Walking figures with the shipped bystander controller, the right hand held on a rail.
void BM_AnimatorFrames(benchmark::State& state) {
    Log::setQuiet(true);
    testing_support::TestGame t;
    AssetKind::setRoot(kAssets);
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& girl = t.scene().createObject("Girl" + std::to_string(i));
        SceneObject& body = t.scene().createObject("Body", &girl.transform());
        t.scene().createObject("Head", &body.transform());
        t.scene().createObject("LeftArm", &body.transform());
        SceneObject& arm = t.scene().createObject("RightArm", &body.transform());
        arm.transform().setLocalPosition(Vec3(0.2f, 0.4f, 0));
        SceneObject& forearm = t.scene().createObject("RightForearm", &arm.transform());
        // This offset and the hand's below give the two arm bones lengths of 0.3 and 0.25; with
        // all joints in one place there would be no arm to bend.
        forearm.transform().setLocalPosition(Vec3(0, -0.3f, 0));
        SceneObject& hand = t.scene().createObject("RightHand", &forearm.transform());
        hand.transform().setLocalPosition(Vec3(0, -0.25f, 0));
        t.scene().createObject("LeftLeg", &girl.transform());
        t.scene().createObject("RightLeg", &girl.transform());
        auto& a = girl.addComponent<Animator>();
        a.controller = Asset<AnimatorController>::load("bystander");
        // The joints are handed over as objects, not names, so the whole arm has to exist by now.
        a.rightUpperArm = &arm;
        a.rightLowerArm = &forearm;
        a.rightHand = &hand;
        a.setBool("isWalking", true);
        girl.addComponent<HoldHand>().animator = &a;
    }
    t.frames(1);
    // Times the whole game frame over all figures, not the animation alone.
    for (auto _ : state) t.game().runFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorFrames)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Sources in the world, each with a looping sound and a one-shot now and then, on the silent
// backend: the cost of the per-frame update without a device's own.
void BM_AudioFrames(benchmark::State& state) {
    Log::setQuiet(true);
    testing_support::TestGame t;
    AudioSystem::of(t.game());
    // Both clips are loaded once, outside the timing, and used by all sources.
    Asset<AudioClip> loop = Asset<AudioClip>::load("music_loop");
    Asset<AudioClip> hit = Asset<AudioClip>::load("hit_thud1");
    std::vector<AudioSource*> sources;
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& o = t.scene().createObject("Source" + std::to_string(i));
        // The sources stand in a row one unit apart, so with 100 of them the last is at X = 99 and
        // no two share a position.
        o.transform().setPosition(Vec3(static_cast<float>(i), 0, 10));
        auto& s = o.addComponent<AudioSource>();
        s.spatial = true;
        s.loop = true;
        s.clip = loop;
        // Started only after the clip, loop and spatial settings are in place, so the sound begins
        // with them.
        s.play();
        sources.push_back(&s);
    }
    int frame = 0;
    for (auto _ : state) {
        // On every tenth frame each source gets a one-shot on top of its loop: with 100 sources,
        // that is 100 requests in one frame and none in the next nine.
        if (++frame % 10 == 0)
            for (AudioSource* s : sources) s->playOneShot(hit);
        t.game().runFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AudioFrames)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

// A main of its own takes the place of BENCHMARK_MAIN, because the types are registered once here,
// before any benchmark runs.
int main(int argc, char** argv) {
    app::registerAllTypes();
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows, so a mistyped one is still there and ends the program
    // with status 1 before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
