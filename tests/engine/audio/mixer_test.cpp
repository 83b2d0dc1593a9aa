// The game's own mix, rendered into memory as the device would ask for it: where voices sit
// between the speakers and how loud, pitch and the pause, streams, the music ducking under the
// effects, and the limiter keeping a shot over the music from clipping.

#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/limiter.h"
#include "engine/audio/sound_library.h"
#include "engine/audio/sound_stream.h"

using namespace engine;

namespace {

// Samples are interleaved, left on even places and right on odd ones; a mono clip holds left
// throughout and right is ignored. A steady level makes each speaker's share readable from one
// output frame.
std::shared_ptr<const AudioClip> constant(float left, float right, int channels, float seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * Mixer::kRate) * static_cast<size_t>(channels));
    for (size_t i = 0; i < s.size(); ++i) s[i] = channels == 2 && i % 2 ? right : left;
    return AudioClip::fromFloat("constant", Mixer::kRate, channels, s);
}

// Moves the mixer on by this much time. Calls follow on from one another, so the tests also use it
// as their clock and often drop the result.
std::vector<float> render(Mixer& m, float seconds) {
    std::vector<float> out(static_cast<size_t>(seconds * Mixer::kRate) * 2);
    m.render(out.data(), out.size() / 2);
    return out;
}

float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

constexpr float kPi = 3.14159265f;

TEST(Mixer, VoicesAreHeardAtTheirVolumeAndPlaceBetweenTheSpeakers) {
    const float c = std::sqrt(0.5f);
    struct Case {
        const char* what;
        int channels;
        bool spatial;
        Vec3 position;
        float minDistance, volume;
        float left, right;  // what each speaker hears of a clip of 0.25 (left) and -0.25 (right)
    };
    // An unplaced mono sound goes to each side at sqrt(0.5), so 0.25 is heard as 0.177. At 5 m
    // with a full-volume distance of 1 it drops to 0.25 / 5 = 0.05, and sin and cos of 0.45 pi
    // leave 0.049 on the near side and 0.008 on the far one. Closer than minDistance nothing is
    // gained. Stereo that is placed is averaged: 0.25 and -0.25 give 0.
    const Case cases[] = {
        {"mono, not placed", 1, false, Vec3(0), 1, 1, 0.25f * c, 0.25f * c},
        {"mono at half volume", 1, false, Vec3(0), 1, 0.5f, 0.125f * c, 0.125f * c},
        {"stereo keeps its sides", 2, false, Vec3(0), 1, 1, 0.25f, -0.25f},
        {"5 m to the right", 1, true, Vec3(5, 0, 0), 1, 1, 0.05f * std::cos(0.45f * kPi),
         0.05f * std::sin(0.45f * kPi)},
        {"5 m to the left", 1, true, Vec3(-5, 0, 0), 1, 1, 0.05f * std::sin(0.45f * kPi),
         0.05f * std::cos(0.45f * kPi)},
        {"at the listener's ear", 1, true, Vec3(0.001f, 0, 0), 1, 1, 0.25f * c, 0.25f * c},
        {"ahead, inside its full-volume distance", 1, true, Vec3(0, 0, 8), 10, 1, 0.25f * c, 0.25f * c},
        {"stereo placed ahead is heard as one", 2, true, Vec3(0, 0, 2), 1, 1, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Mixer m;
        m.setListener(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0));
        VoiceParams p;
        p.spatial = k.spatial;
        p.position = k.position;
        p.minDistance = k.minDistance;
        p.volume = k.volume;
        m.play(constant(0.25f, -0.25f, k.channels, 0.5f), p, false);
        std::vector<float> out = render(m, 0.2f);
        // Dividing by 4 and doubling gives an even index, so mid is a left sample and mid + 1 its
        // right one. Half way through, the start and the mixer's latency are past, and the 0.5 s
        // clip still sounds.
        const size_t mid = out.size() / 4 * 2;
        EXPECT_NEAR(out[mid], k.left, 1e-3f);
        EXPECT_NEAR(out[mid + 1], k.right, 1e-3f);
    }
}

TEST(Mixer, PitchSetsHowLongAVoiceLastsAndThePauseHoldsItWhereItIs) {
    for (float pitch : {0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(pitch);
        Mixer m;
        VoiceParams p;
        p.pitch = pitch;
        auto v = m.play(constant(0.25f, 0, 1, 0.1f), p, false);
        // At pitch 0.5 the 0.1 s clip takes 0.2 s. The voice is run for 90 percent of that, held
        // for a second, which would be enough to finish it, and then given 20 percent more to pass
        // its end.
        const float lasts = 0.1f / pitch;
        render(m, lasts * 0.9f);
        EXPECT_TRUE(m.isPlaying(v));
        m.setPaused(true);
        render(m, 0.01f);  // what was already on its way out
        EXPECT_EQ(peak(render(m, 1)), 0) << "a held voice is silent";
        EXPECT_TRUE(m.isPlaying(v)) << "and keeps what is left of it";
        m.setPaused(false);
        render(m, lasts * 0.2f);
        EXPECT_FALSE(m.isPlaying(v));
    }
    Mixer m;
    VoiceParams p;
    p.loop = true;
    auto looped = m.play(constant(0.25f, 0, 1, 0.1f), p, false);
    EXPECT_GT(peak(render(m, 0.5f)), 0.1f);
    EXPECT_TRUE(m.isPlaying(looped));
    // Takes effect without another render, and the voice is dropped rather than left silent.
    m.stop(looped);
    EXPECT_FALSE(m.isPlaying(looped));
    EXPECT_EQ(m.voiceCount(), 0u);
}

// A stream that counts, so a frame lost or repeated between blocks shows.
class Ramp : public SoundStream {
  public:
    void read(float* out, size_t frames) override {
        // Neighbouring frames differ by 0.0005, or 0.00035 after the centre gain, well over the
        // 1e-5 allowed below, so one frame too many or too few shows. Wrapping at 1000 keeps the
        // values under 0.5.
        for (size_t i = 0; i < frames; ++i) out[i] = static_cast<float>(next_++ % 1000) / 2000.0f;
    }

  private:
    size_t next_ = 0;
};

TEST(Mixer, AStreamIsReadFrameAfterFrameAcrossBlocks) {
    Mixer m;
    auto ramp = std::make_shared<AudioClip>("ramp", Mixer::kRate, 1, [] { return std::make_unique<Ramp>(); });
    ASSERT_TRUE(ramp->streamed());
    m.play(ramp, VoiceParams{}, false);
    std::vector<float> out = render(m, 0.3f);
    // Output runs this many frames behind the stream: with a lag of 88, output frame 88 would hold
    // the ramp's 0.
    const size_t lag = m.latency();
    for (size_t k = lag; k < out.size() / 2; ++k)
        ASSERT_NEAR(out[2 * k], static_cast<float>((k - lag) % 1000) / 2000.0f * std::sqrt(0.5f), 1e-5f) << k;
}

TEST(Mixer, TheMusicStepsBackUnderAShotAndWhileHeldDucked) {
    Mixer m;
    VoiceParams music;
    music.loop = true;
    music.bus = AudioBus::Music;
    music.volume = 0.15f;
    m.play(SoundLibrary::get("music_loop"), music, false);
    render(m, 0.5f);
    EXPECT_FLOAT_EQ(m.musicDuck(), 1);

    m.play(SoundLibrary::get("shot_rifle3"), VoiceParams{}, false);
    render(m, 0.05f);
    // Decibels to gain: a duck of 6 dB would be about 0.5.
    const float down = std::pow(10.0f, -Mixer::kDuckDb / 20);
    EXPECT_NEAR(m.musicDuck(), down, 0.05f) << "down within the shot's first moments";
    render(m, 4);
    EXPECT_GT(m.musicDuck(), 0.95f) << "back once the shot has died away";

    // Unlike the shot's duck, this one stays until it is switched off.
    m.setMusicDucked(true);
    render(m, 0.2f);
    EXPECT_NEAR(m.musicDuck(), down, 0.01f);
    m.setMusicDucked(false);
    render(m, 3);
    EXPECT_GT(m.musicDuck(), 0.95f);
}

TEST(Mixer, NothingClipsWhenShotsAndHitsLandOnTheMusic) {
    // The menus' music at full volume with the loudest rifle, a hit and the bolt on top: summed
    // as they are, they pass full scale.
    Mixer m;
    VoiceParams music;
    music.loop = true;
    music.bus = AudioBus::Music;
    m.play(SoundLibrary::get("music_loop"), music, false);
    for (const char* name : {"shot_rifle5", "shot_rifle1", "hit_thud3", "bolt_start"})
        m.play(SoundLibrary::get(name), VoiceParams{}, false);
    const auto& shot = SoundLibrary::get("shot_rifle5")->samples();
    const auto& second = SoundLibrary::get("shot_rifle1")->samples();
    std::vector<float> tune(4000 * 2);
    SoundLibrary::get("music_loop")->openStream()->read(tune.data(), 4000);
    // Worked out for the left side from the music and two of the four effects, over the first 4000
    // frames. If this sum stayed under 1, the ceiling check below would prove nothing.
    float unlimited = 0;
    for (size_t i = 0; i < 4000; ++i)
        unlimited =
            std::max(unlimited, std::fabs(tune[2 * i] + (shot[i] + second[i]) / 32768.0f * std::sqrt(0.5f)));
    ASSERT_GT(unlimited, 1.0f) << "the fixture must be loud enough to clip";

    std::vector<float> out = render(m, 3);
    EXPECT_LE(peak(out), Mixer::kCeiling);
    EXPECT_GT(peak(out), Mixer::kCeiling * 0.95f) << "the shot still reaches the ceiling";
}

TEST(Limiter, NoSampleLeavesAboveTheCeilingAndQuietSoundPassesUntouched) {
    struct Case {
        const char* what;
        float (*signal)(size_t i);
    };
    const Case loud[] = {
        {"a single spike", [](size_t i) { return i == 500 ? 4.0f : 0.0f; }},
        {"a loud sine", [](size_t i) { return 3 * std::sin(static_cast<float>(i) * 0.05f); }},
        {"bursts", [](size_t i) { return (i / 300) % 2 ? 2.5f * std::sin(static_cast<float>(i)) : 0.1f; }},
        {"a step up", [](size_t i) { return i < 1000 ? 0.2f : -1.8f; }},
    };
    for (const Case& c : loud) {
        SCOPED_TRACE(c.what);
        Limiter lim(44100, 0.891f, 0.002f, 0.15f);
        std::vector<float> s(8000 * 2);
        // i / 2 is the frame. The right side gets the signal at half strength, so the left one
        // sets the peak.
        for (size_t i = 0; i < s.size(); ++i) s[i] = c.signal(i / 2) * (i % 2 ? 0.5f : 1.0f);
        lim.process(s.data(), s.size() / 2);
        EXPECT_LE(peak(s), 0.891f);
        EXPECT_GT(peak(s), 0.85f) << "limited to the ceiling, not far below it";
    }
    // A new limiter, so no gain reduction is carried over from the loud signals.
    Limiter lim(44100, 0.891f, 0.002f, 0.15f);
    std::vector<float> quiet(4000 * 2), in(quiet.size());
    for (size_t i = 0; i < quiet.size(); ++i)
        in[i] = quiet[i] = 0.5f * std::sin(static_cast<float>(i) * 0.01f);
    lim.process(quiet.data(), quiet.size() / 2);
    // The delay counts frames and the index counts samples, hence the factor of two: with a delay
    // of 88, quiet[176] must equal in[0] exactly.
    for (size_t i = 2 * lim.delay(); i < quiet.size(); ++i) ASSERT_EQ(quiet[i], in[i - 2 * lim.delay()]) << i;
}

}  // namespace
