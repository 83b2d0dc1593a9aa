// Sources, the global pause, the listener, the silent backend's record, music across scene
// loads, the device (through OpenAL's wave-file writer) and the synthesized library.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/music.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sound_library.h"
#include "engine/core/log.h"
#include "tests/engine/audio/wave_device.h"
#include "tests/support/test_env.h"

using namespace engine;

namespace {

// Loads through the asset route, so a name that fails shows up as a test failure that gives the
// name. EXPECT is used because ASSERT cannot leave a function that returns a value; the caller
// still gets the empty handle and carries on.
Asset<AudioClip> sound(const char* name) {
    Asset<AudioClip> a = Asset<AudioClip>::load(name);
    EXPECT_TRUE(a) << name;
    return a;
}

// Each test gets a fresh game, and with it an audio system whose plays and voices can be read
// back. The constructor dereferences silentBackend(), so the fixture needs a TestGame that runs on
// the silent backend. Tests move time on with t.frames() and compare what the backend recorded.
class AudioFixture : public ::testing::Test {
  protected:
    AudioFixture() : audio(AudioSystem::of(t.game())), silent(*audio.silentBackend()) {}

    // Makes a new object on each call, also when the name repeats, so the sources of one test do
    // not share settings.
    AudioSource& source(const char* name, const Vec3& at = Vec3(0)) {
        SceneObject& o = t.scene().createObject(name);
        o.transform().setPosition(at);
        return o.addComponent<AudioSource>();
    }

    // Must stay the first member: members are initialised in declaration order, and the two
    // references below are taken from the game.
    testing_support::TestGame t;
    AudioSystem& audio;
    NullAudioBackend& silent;
};

// Covers both ways of starting a sound: play() uses the source's own clip, playOneShot() is handed
// one. Both are recorded as they start, so no frame has to run before the checks.
TEST_F(AudioFixture, PlaysReachTheBackendWithTheVolumeAndPitchAsSet) {
    struct Case {
        float volume, pitch;
        bool oneShot;
    };
    const std::vector<Case> cases = {
        {1, 1, false}, {0.15f, 1, false}, {0.6f, 0.5f, true}, {0.3f, 1.7f, true}};
    for (const Case& c : cases) {
        AudioSource& s = source("Gun");
        s.volume = c.volume;
        s.pitch = c.pitch;
        if (c.oneShot) {
            s.playOneShot(sound("shot_rifle2"));
        } else {
            s.clip = sound("click");
            s.play();
        }
        ASSERT_FALSE(silent.plays().empty());
        const auto& p = silent.plays().back();
        EXPECT_EQ(p.clip, c.oneShot ? "shot_rifle2" : "click");
        EXPECT_FLOAT_EQ(p.volume, c.volume);
        EXPECT_FLOAT_EQ(p.pitch, c.pitch);
        EXPECT_TRUE(s.isPlaying());
    }
    EXPECT_EQ(silent.plays().size(), cases.size());
}

// A voice is heard at the master volume times its bus volume times its source volume. Both sources
// loop so that their voices outlast the frames run here.
TEST_F(AudioFixture, ThePlayersVolumesScaleEachBusAndReachSoundsAlreadyPlaying) {
    AudioSource& music = source("Music");
    music.bus = AudioBus::Music;
    music.volume = 0.5f;
    music.clip = sound("music_loop");
    music.loop = true;
    music.play();
    AudioSource& gun = source("Gun");
    gun.volume = 0.8f;
    gun.clip = sound("click");
    gun.loop = true;
    gun.play();
    // Gives -1 when no voice plays the clip. No expected volume is negative, so a lost voice
    // cannot pass for a silent one.
    auto volumeOf = [&](const std::string& clip) {
        for (const auto& [id, v] : silent.voices())
            if (v.clip->name() == clip) return v.params.volume;
        return -1.0f;
    };
    struct Case {
        float master, music, effects;
        float heardMusic, heardGun;
    };
    // Row two: a master of 0.5 takes the music from 0.5 to 0.25 and the gun from 0.8 to 0.4. Row
    // three silences the music bus alone. Row four brings the gun to 0.8 * 0.25 = 0.2 and leaves
    // the music at 0.5.
    const Case cases[] = {
        {1, 1, 1, 0.5f, 0.8f},     {0.5f, 1, 1, 0.25f, 0.4f},    {1, 0, 1, 0, 0.8f},
        {1, 1, 0.25f, 0.5f, 0.2f}, {2, -1, std::nanf(""), 0, 0},  // out of range: limited; not a number:
                                                                  // silent
    };
    for (const Case& c : cases) {
        audio.setMasterVolume(c.master);
        audio.setBusVolume(AudioBus::Music, c.music);
        audio.setBusVolume(AudioBus::Effects, c.effects);
        t.frames(1);
        EXPECT_FLOAT_EQ(volumeOf("music_loop"), c.heardMusic)
            << c.master << " " << c.music << " " << c.effects;
        EXPECT_FLOAT_EQ(volumeOf("click"), c.heardGun) << c.master << " " << c.music << " " << c.effects;
    }
    // A sound started now starts at the volume set.
    audio.setMasterVolume(1);
    // Follows the row that set a NaN, so it also shows that the bus takes a proper value again. No
    // frame runs before the check: playOneShot() itself has to start at 0.8 * 1 * 0.5 = 0.4.
    audio.setBusVolume(AudioBus::Effects, 0.5f);
    gun.playOneShot(sound("click"));
    EXPECT_FLOAT_EQ(silent.plays().back().volume, 0.4f);
}

// The sources are read from scene text here, so the bus names in it are tested too. The gun names
// no bus and must land on Effects; with nothing else set, all three start with the scene at a
// source volume of 1.
TEST_F(AudioFixture, AmbienceAnswersToTheEffectsVolumeAndEveryPlayCarriesItsBus) {
    t.writeScene("Buses", R"({"objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "click", "bus": "Music"}]},
        {"name": "Wind", "components": [{"type": "AudioSource", "clip": "click", "bus": "Ambience"}]},
        {"name": "Gun", "components": [{"type": "AudioSource", "clip": "click"}]}]})");
    audio.setBusVolume(AudioBus::Effects, 0.5f);
    audio.setBusVolume(AudioBus::Ambience, 0.1f);  // no control of its own: changes nothing
    ASSERT_TRUE(t.game().loadSceneNow("Buses"));
    t.frames(1);
    std::map<AudioBus, float> heard;
    // Keyed by bus, so comparing whole maps also catches a play filed under a wrong bus. The
    // ambience is expected at 0.5, the effects volume, and not at its own 0.1 or the product 0.05.
    for (const auto& p : silent.plays()) heard[p.bus] = p.volume;
    EXPECT_EQ(heard, (std::map<AudioBus, float>{
                         {AudioBus::Effects, 0.5f}, {AudioBus::Music, 1}, {AudioBus::Ambience, 0.5f}}));
}

// A request counts for one frame and has to be repeated. The order matters: two asks in a row must
// hold the duck, a frame without one must release it, and a later ask must bring it back.
TEST_F(AudioFixture, TheMusicStaysDuckedOnlyWhileSomeoneAsksEveryFrame) {
    for (bool asked : {true, true, false, true, false}) {
        if (asked) audio.duckMusic();
        t.frames(1);
        EXPECT_EQ(silent.musicDucked(), asked);
    }
}

TEST_F(AudioFixture, TheSilentRecordKeepsTheLatestPlaysAndCountsThemAll) {
    AudioSource& s = source("Gun");
    // Well past what is kept, so old records have to be dropped. Were kKeptPlays 10, there would
    // be 37 plays, and the record would hold those with pitches 27 to 36.
    const size_t shots = NullAudioBackend::kKeptPlays * 3 + 7;
    for (size_t i = 0; i < shots; ++i) {
        s.pitch = static_cast<float>(i);
        s.playOneShot(sound(i + 1 == shots ? "shot_rifle3" : "shot_rifle2"));
    }
    EXPECT_EQ(silent.playCount(), shots);
    ASSERT_EQ(silent.plays().size(), NullAudioBackend::kKeptPlays);
    EXPECT_EQ(silent.plays().back().clip, "shot_rifle3");
    EXPECT_FLOAT_EQ(silent.plays().back().pitch, static_cast<float>(shots - 1));
    EXPECT_FLOAT_EQ(silent.plays().front().pitch, static_cast<float>(shots - NullAudioBackend::kKeptPlays));
}

TEST_F(AudioFixture, PitchSetWhilePlayingReachesTheSoundAndSetsHowLongItLasts) {
    Asset<AudioClip> hit = sound("hit_thud1");
    AudioSource& s = source("SoundHit");
    s.pitch = 0.5f;  // bullet time
    s.playOneShot(hit);
    t.frames(1);
    ASSERT_EQ(silent.voices().size(), 1u);
    EXPECT_FLOAT_EQ(silent.voices().begin()->second.params.pitch, 0.5f);
    // Time comes back: the sound speeds up from where it is.
    s.pitch = 1;
    t.frames(1);
    EXPECT_FLOAT_EQ(silent.voices().begin()->second.params.pitch, 1.0f);
    // 0.4 s of clip, the first frame of it at half speed: it ends on the 25th frame.
    t.frames(21);
    // Two frames ran before the 21, so this is frame 23. At sixty frames a second the clip is 24
    // frames long; the first frame used up half of its share, so the sound needs 24.5 frames. It
    // is still playing here and is over after frame 25.
    EXPECT_TRUE(s.isPlaying());
    t.frames(2);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioFixture, TheGlobalPauseHoldsEverySourceAndResumesThemWhereTheyWere) {
    AudioSource& music = source("Music");
    music.clip = sound("music_loop");
    music.loop = true;
    music.play();
    AudioSource& gun = source("Gun");
    gun.playOneShot(sound("shot_rifle1"));
    t.frames(3);

    audio.setPaused(true);
    AudioSource& star = source("Star");
    star.playOneShot(sound("star1"));  // played during the pause: waits for its end
    std::map<AudioBackend::Voice, double> held;
    for (const auto& [id, v] : silent.voices()) {
        EXPECT_TRUE(v.paused) << v.clip->name();
        held[id] = v.seconds;
    }
    // The music, the gun and the star: the sound asked for during the pause already has its voice,
    // held like the others.
    ASSERT_EQ(held.size(), 3u);
    // Five seconds at sixty frames a second, longer than shot_rifle1 (70560 samples, 1.6 s at
    // 44100 a second) or star1 (1 s). If time leaked through the pause, both would have ended.
    t.frames(300);
    for (const auto& [id, v] : silent.voices())
        EXPECT_EQ(v.seconds, held[id]) << v.clip->name() << " moved while paused";
    EXPECT_TRUE(gun.isPlaying());
    EXPECT_TRUE(star.isPlaying());

    audio.setPaused(false);
    t.frames(1);
    for (const auto& [id, v] : silent.voices()) {
        EXPECT_FALSE(v.paused);
        EXPECT_GT(v.seconds, held[id]) << v.clip->name();
    }
    t.frames(200);
    EXPECT_FALSE(gun.isPlaying());
    EXPECT_FALSE(star.isPlaying());
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(AudioFixture, SpatialSourcesFollowTheirObjectAndAreHeardFromTheNewestListener) {
    SceneObject& view = t.scene().createObject("ViewCamera");
    view.transform().setPosition(Vec3(1, 2, 3));
    // This listener stays enabled throughout, so the scene has two and the one added last has to
    // win.
    view.addComponent<AudioListener>();
    SceneObject& action = t.scene().createObject("ActionCamera");
    action.transform().setPosition(Vec3(50, 0, 80));
    AudioListener& actionEars = action.addComponent<AudioListener>();

    AudioSource& s = source("SoundHit", Vec3(40, 0, 90));
    s.spatial = true;
    s.playOneShot(sound("hit_thud2"));
    // Read before a frame has run: the play itself carries the object's position, and the frame
    // below brings the later move to the voice.
    EXPECT_EQ(silent.plays().back().position, Vec3(40, 0, 90));
    EXPECT_TRUE(silent.plays().back().spatial);
    s.transform().setPosition(Vec3(41, 0, 90));
    t.frames(1);
    EXPECT_EQ(silent.voices().begin()->second.params.position, Vec3(41, 0, 90));
    EXPECT_EQ(silent.listenerPosition(), Vec3(50, 0, 80));
    // Disabling the newer listener must hand hearing back to the view's at (1, 2, 3), not leave it
    // at the last place used.
    actionEars.setEnabled(false);
    t.frames(1);
    EXPECT_EQ(silent.listenerPosition(), Vec3(1, 2, 3));
}

TEST_F(AudioFixture, SwitchingASourceOffOrDestroyingItStopsItsSounds) {
    AudioSource& a = source("A");
    a.playOneShot(sound("celebrate"));
    AudioSource& b = source("B");
    b.clip = sound("music_loop");
    b.loop = true;
    b.play();
    t.frames(1);
    ASSERT_EQ(silent.voices().size(), 2u);
    // Deactivating takes effect at once, so the voices are counted without a frame in between. The
    // destroyed object further down gets a frame before its voice is looked for.
    a.object().setActive(false);
    EXPECT_EQ(silent.voices().size(), 1u);
    EXPECT_FALSE(a.isPlaying());
    t.scene().destroy(b.object());
    t.frames(1);
    EXPECT_TRUE(silent.voices().empty());
}

TEST_F(AudioFixture, TheMusicFoundByItsTagPlaysOnAwakeAndKeepsPlayingAcrossSceneLoads) {
    const char* music = R"({"name": "BgSound", "tag": "Music", "survivesLoads": true,
         "components": [{"type": "AudioSource", "clip": "music_loop", "loop": true}]})";
    t.writeScene("Menu", std::string(R"({"objects": [)") + music + R"(,
        {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "click", "playOnAwake": false}]}
    ]})");
    t.writeScene("Play", std::string(R"({"objects": [{"name": "Ground"}, )") + music + "]}");
    ASSERT_TRUE(t.game().loadSceneNow("Menu"));
    t.frames(1);
    ASSERT_EQ(silent.plays().size(), 1u);
    EXPECT_EQ(silent.plays()[0].clip, "music_loop");

    // The new scene brings its own music object, which gives way to the one already playing
    // before its first frame is out, as the single-instance music does.
    t.game().loadScene("Play");
    t.frames(1);
    std::vector<SceneObject*> tagged = t.scene().findObjectsWithTag("Music");
    ASSERT_EQ(tagged.size(), 2u);
    SceneObject* newcomer = nullptr;
    for (SceneObject* o : tagged)
        if (!o->getComponent<AudioSource>()->isPlaying()) newcomer = o;
    ASSERT_NE(newcomer, nullptr);
    t.scene().destroy(*newcomer);
    t.frames(1);

    SceneObject* kept = t.scene().findWithTag("Music");
    ASSERT_NE(kept, nullptr);
    AudioSource* source = kept->getComponent<AudioSource>();
    // Changing the kept source must move the voice begun in the first scene, which shows that the
    // two are still joined after the load.
    source->volume = 0.15f;
    t.frames(1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(silent.plays().size(), 1u) << "the music restarted or the newcomer sounded";
    ASSERT_EQ(silent.voices().size(), 1u);
    EXPECT_FLOAT_EQ(silent.voices().begin()->second.params.volume, 0.15f);
}

TEST(AudioDevice, WithNoDeviceOneLineIsLoggedAndTheSilentBackendRecordsPlays) {
    LogCapture log;
    auto audio = AudioSystem::create(false, "no such sound card");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("no such sound card"), std::string::npos) << log.lines()[0];
    NullAudioBackend* silent = audio->silentBackend();
    ASSERT_NE(silent, nullptr);
    auto clip = SoundLibrary::get("bolt_start");
    VoiceParams p;
    p.pitch = 0.8f;
    p.volume = 0.5f;
    audio->backend().play(clip, p, false);
    ASSERT_EQ(silent->plays().size(), 1u);
    EXPECT_EQ(silent->plays()[0].clip, "bolt_start");
    EXPECT_FLOAT_EQ(silent->plays()[0].pitch, 0.8f);
    EXPECT_FLOAT_EQ(silent->plays()[0].volume, 0.5f);
}

TEST(AudioDevice, WithSoundWhatASceneNamesIsMadeAsItLoadsAndSilentRunsMakeNothingAhead) {
    ASSERT_TRUE(audio_test::kWaveDevice);
    // The same sound in each: a scene's load is the only thing that asks for it here.
    const char* scene = R"({"objects": [{"name": "Rifle", "components":
        [{"type": "AudioSource", "clip": "reload_start", "playOnAwake": false}]}]})";
    // Asking the library for a clip does not make its samples, so holding it here does not spoil
    // the made() checks. Those need a process in which nothing has made this sound or bolt_end
    // before.
    auto clip = SoundLibrary::get("reload_start");
    {
        testing_support::TestGame silent;
        silent.writeScene("Armoury", scene);
        ASSERT_TRUE(silent.game().loadSceneNow("Armoury"));
        silent.frames(2);
        EXPECT_FALSE(clip->made()) << "nobody will hear it, so nobody makes it yet";
    }
    // Kept alive while the second game loads the scene, and not handed to that game. Declared
    // first, it is also torn down last.
    auto audio = AudioSystem::create(false);
    if (audio->silentBackend()) GTEST_SKIP() << "OpenAL has no output at all here";
    testing_support::TestGame t;
    t.writeScene("Armoury", scene);
    ASSERT_TRUE(t.game().loadSceneNow("Armoury"));
    // Making runs on another thread, so the test polls: up to 200 waits of 10 ms, two seconds in
    // all, stopping as soon as the clip is made.
    for (int i = 0; i < 200 && !clip->made(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(clip->made()) << "made on the sound's own thread while the scene loaded";
    EXPECT_EQ(SoundLibrary::get("reload_start"), clip) << "and kept, not made again";
    EXPECT_FALSE(SoundLibrary::get("bolt_end")->made()) << "what no scene named waits";
}

TEST(SoundLibrary, EveryNamedSoundIsThereAudibleAndEndsInSilence) {
    const char* names[] = {
        "shot_rifle1",  "shot_rifle2", "shot_rifle3", "shot_rifle4", "shot_rifle5", "bolt_start", "bolt_end",
        "reload_start", "reload_end",  "case_clink1", "case_clink2", "case_clink3", "hit_thud1",  "hit_thud2",
        "hit_thud3",    "click",       "star1",       "star2",       "star3",       "celebrate",  "blast"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto clip = SoundLibrary::get(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels(), 1) << "sounds in the world are mono";
        int peak = 0;
        for (std::int16_t s : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 32767 * 0.3) << "too quiet";
        EXPECT_LT(std::abs(clip->samples().back()), 64) << "ends with a click";
    }
    std::string error;
    EXPECT_EQ(AudioClip::assetKind().load("shot_rifle9", error), nullptr);
    EXPECT_NE(error.find("shot_rifle5"), std::string::npos) << error;
}

// The library's recipes are data: a change in how they are written must not change a sample.
TEST(SoundLibrary, EverySoundIsTheSameSampleForSample) {
    struct Expected {
        const char* name;
        size_t samples;
        std::uint64_t fnv1a;  // over the 16-bit samples, low byte first
    };
    const Expected expected[] = {
        {"blast", 158760, 0xa18b4ba7f48130ddull},       {"bolt_end", 17640, 0x8e0e8f55bc4cddbfull},
        {"bolt_start", 17640, 0x9b2a26a539f17e84ull},   {"case_clink1", 19911, 0x85079091f9fd6c0eull},
        {"case_clink2", 18206, 0x0cd7bb361c9b82f4ull},  {"case_clink3", 18206, 0x244302ff3eb4add7ull},
        {"celebrate", 105840, 0x7cd922ebb3515686ull},   {"click", 2646, 0xfc2419f5a71a4b41ull},
        {"hit_thud1", 17640, 0x181999b3283465a7ull},    {"hit_thud2", 17640, 0x4467576d6cde487eull},
        {"hit_thud3", 17640, 0xcbb5187a0056da71ull},    {"reload_end", 18522, 0x9906b7faf433dcd9ull},
        {"reload_start", 22050, 0x747b09af9be3f9d5ull}, {"shot_rifle1", 70560, 0xcd70120bcdf39995ull},
        {"shot_rifle2", 79380, 0x9288fc8e38e1e1acull},  {"shot_rifle3", 85995, 0xa2f16b4eafc07ab2ull},
        {"shot_rifle4", 94815, 0x70a3b028a0ec5d10ull},  {"shot_rifle5", 105840, 0x0d1ce9ecb4db97f8ull},
        {"star1", 44100, 0x43078114ddee9619ull},        {"star2", 48510, 0x42a8f74566a58ed3ull},
        {"star3", 66150, 0x786d1d3f3c3dbc11ull},
    };
    // Every sound made whole is listed (the streamed ambiences are checked on their own).
    const auto made = std::count_if(SoundLibrary::names().begin(), SoundLibrary::names().end(),
                                    [](const std::string& n) { return !SoundLibrary::get(n)->streamed(); });
    // A sound added to the library without a row in the table fails here rather than going
    // unchecked.
    ASSERT_EQ(static_cast<size_t>(made), std::size(expected));
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        auto clip = SoundLibrary::make(e.name);
        ASSERT_NE(clip, nullptr);
        // The start value is built into the expected hashes: with another one, the whole table
        // would have to be worked out anew.
        std::uint64_t h = 1469598103934665603ull;
        for (std::int16_t s : clip->samples()) {
            // Unsigned, so that shifting a negative sample is plain: -2 becomes 0xfffe and is
            // hashed as 0xfe, then 0xff. Taking the bytes by shifts keeps the hash the same on
            // machines of either byte order.
            const auto u = static_cast<std::uint16_t>(s);
            for (int shift : {0, 8}) {
                h ^= (u >> shift) & 0xffu;
                h *= 1099511628211ull;
            }
        }
        EXPECT_EQ(clip->samples().size(), e.samples);
        EXPECT_EQ(h, e.fnv1a);
    }
}

TEST(SoundLibrary, TheMusicStreamsOnPastTheEndOfItsLoopWithoutASeam) {
    auto music = SoundLibrary::get("music_loop");
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->streamed());
    ASSERT_EQ(music->channels(), 2);
    // Two passes and a little: the second comes round into the third.
    const size_t loop = static_cast<size_t>(Music::kLoopSeconds * music->sampleRate());
    const size_t frames = 2 * loop + 4410;
    std::vector<float> s(frames * 2);
    music->openStream()->read(s.data(), frames);
    float top = 0;
    for (float v : s) top = std::max(top, std::fabs(v));
    EXPECT_GT(top, 0.7f);
    EXPECT_LT(top, 0.85f);
    for (int ch = 0; ch < 2; ++ch) {
        // The step from the last frame of a pass to the first of the next looks like any other.
        std::vector<float> steps;
        for (size_t i = loop + 1; i < frames; ++i)
            steps.push_back(std::fabs(s[i * 2 + ch] - s[(i - 1) * 2 + ch]));
        // Puts the value that 99.9 percent of the steps do not exceed at its sorted place without
        // sorting the rest; of 1,000,000 steps that is index 999,000. The maximum would not do,
        // because the seam's own step is in the list and could not be larger than it.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        const float usualLargeStep = steps[steps.size() * 999 / 1000];
        // Samples are interleaved, so frame f of channel ch sits at f * 2 + ch. With a loop of 100
        // frames this compares frames 199 and 200, which are samples 398 and 400 on the left.
        const float seam = std::fabs(s[2 * loop * 2 + ch] - s[(2 * loop - 1) * 2 + ch]);
        EXPECT_LE(seam, usualLargeStep) << "channel " << ch;
    }
}

}  // namespace

namespace {

TEST(SoundLibrary, EachSceneryAmbienceStreamsSteadilyAndTheSameEveryTime) {
    for (const char* name : {"ambience_desert", "ambience_camp", "ambience_town", "ambience_snow"}) {
        SCOPED_TRACE(name);
        auto clip = SoundLibrary::get(name);
        ASSERT_NE(clip, nullptr);
        ASSERT_TRUE(clip->streamed());
        EXPECT_EQ(clip->channels(), 2);
        EXPECT_TRUE(clip->samples().empty()) << "a stream holds no samples";
        // Two streams of one clip are read side by side; each has to keep its own place, and
        // anything random in the sound has to come out alike in both.
        auto a = clip->openStream(), b = clip->openStream();
        // Ten-second windows, so a gust or a call falls in each.
        const size_t frames = static_cast<size_t>(10 * clip->sampleRate());
        std::vector<float> x(frames * 2), y(frames * 2);
        for (int window = 0; window < 5; ++window) {
            a->read(x.data(), frames);
            b->read(y.data(), frames);
            ASSERT_EQ(x, y) << "two voices of one ambience differ";
            double sum = 0;
            float top = 0;
            for (float s : x) {
                sum += static_cast<double>(s) * s;
                top = std::max(top, std::fabs(s));
            }
            // Ten times the log, because the mean is one of squares. The -40 dB floor is an RMS of
            // 0.01; total silence gives minus infinity and fails as well.
            const double rmsDb = 10 * std::log10(sum / static_cast<double>(x.size()));
            EXPECT_GT(rmsDb, -40) << "window " << window << " is all but silent";
            EXPECT_LT(top, 1.0f) << "window " << window;
        }
    }
}

}  // namespace
