// What reaches the device: the mix streamed through OpenAL, recorded by its wave-file writer
// and measured, a shot landing on the music included.

#include "engine/audio/openal_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_library.h"
#include "tests/engine/audio/wave_device.h"

using namespace engine;

namespace {

TEST(OpenAlOutput, AShotOverTheMusicReachesTheDeviceWholeAndUnclipped) {
    ASSERT_TRUE(audio_test::kWaveDevice);
    {
        auto audio = AudioSystem::create(false);
        if (audio->silentBackend()) GTEST_SKIP() << "OpenAL has no wave writer here";
        VoiceParams music;
        music.loop = true;
        music.bus = AudioBus::Music;
        audio->backend().play(SoundLibrary::get("music_loop"), music, false);
        // The device runs on the wall clock, so the sleeps are what gets sound played: 0.3 s of
        // music, then 1.2 s with the shot on top.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        audio->backend().play(SoundLibrary::get("shot_rifle5"), VoiceParams{}, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    }
    // Read after the block has closed: the audio system is destroyed by then, and the file has to
    // be complete before it is measured.
    audio_test::Wave w = audio_test::readWave(audio_test::waveFile());
    ASSERT_EQ(w.channels, 2);
    EXPECT_EQ(w.rate, Mixer::kRate);
    const size_t frames = w.samples.size() / 2;
    // Asks for more than one second of the 1.5 played, which leaves room for a slow start.
    EXPECT_GT(frames, static_cast<size_t>(Mixer::kRate)) << "about 1.5 s were played";
    float loudest = 0;
    size_t clipped = 0;
    for (float s : w.samples) {
        loudest = std::max(loudest, std::fabs(s));
        clipped += std::fabs(s) >= 1.0f;
    }
    EXPECT_EQ(clipped, 0u);
    // The small allowance is for rounding on the way into the file.
    EXPECT_LE(loudest, Mixer::kCeiling + 1e-4f);
    EXPECT_GT(loudest, 0.5f) << "the shot was heard";
}

}  // namespace
