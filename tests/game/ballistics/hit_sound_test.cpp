// The hit sound: it sets off from the hit and reaches the listener as late as sound crossing
// the distance would, later still in bullet time, at a pitch that follows the time scale.

#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/clock.h"
#include "engine/core/scene.h"
#include "game/ballistics/as_bullet_hiter.h"
#include "tests/game/ballistics/ballistics_fixture.h"

using namespace engine;
using namespace game;

namespace ballistics_test {
namespace {

TEST_F(BallisticsTest, AHitIsHeardOnceItsSoundHasCrossedTheDistanceInGameTime) {
    struct Case {
        float distance, timeScale;
        int heardBy;  // frames of 1/60 s
        float pitch;
    };
    const Case cases[] = {
        {0, 1, 1, 1},             // at the ears: at once
        {343, 1, 61, 1},          // a second away
        {686, 1, 121, 1},         // two
        {343, 0.5f, 121, 0.5f},   // bullet time stretches the way
        {34.3f, 0.2f, 31, 0.5f},  // and the pitch keeps its floor
    };
    scene().createObject("Ears").addComponent<AudioListener>();
    const NullAudioBackend& silent = *AudioSystem::of(t.game()).silentBackend();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " m at time scale " << c.timeScale);
        t.game().clock().setScale(c.timeScale);
        AS_BulletHiter& receiver = scene().createObject("Target").addComponent<AS_BulletHiter>();
        receiver.Sounds = {Asset<AudioClip>::load("hit_thud1")};
        const size_t before = silent.playCount();
        receiver.AddAudio(Vec3(0, 0, c.distance));
        int frames = 0;
        while (silent.playCount() == before && frames < 1000) {
            t.frames(1);
            ++frames;
        }
        EXPECT_NEAR(frames, c.heardBy, 1);
        EXPECT_FLOAT_EQ(silent.plays().back().pitch, c.pitch);
        // Heard whole: the emitter outlives the way there.
        t.frames(static_cast<int>(2.5f * 60 / c.timeScale));
        EXPECT_NE(scene().find("SoundHit"), nullptr);
        t.frames(static_cast<int>(1.0f * 60 / c.timeScale));
        scene().destroy(receiver.object());
        t.frames(1);
        EXPECT_EQ(scene().find("SoundHit"), nullptr);
    }
}

}  // namespace
}  // namespace ballistics_test
