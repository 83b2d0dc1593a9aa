// Each scenery set's ambience plays with the levels of that set, alone, under the music's
// level, and is held with everything else once the level has ended.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/scene.h"
#include "game/play/game_play_manager.h"
#include "game/state/game_constants.h"
#include "tests/support/test_env.h"

using namespace engine;
using namespace game;

namespace {

TEST(LevelAmbience, TheSetOfTheLevelPlaysItsOwnAmbienceUntilTheLevelEnds) {
    struct Case {
        int level;
        const char* ambience;
    };
    // One level from each scenery set, with the clip it should play.
    for (const Case& c : {Case{3, "ambience_desert"}, Case{15, "ambience_camp"}, Case{28, "ambience_town"},
                          Case{40, "ambience_snow"}}) {
        SCOPED_TRACE(c.level);
        // A new game per level, so no voice from the previous case is counted.
        testing_support::TestGame t;
        t.useShippedAssets();
        // Set before the load, because the scene picks its ambience from the active level.
        GameConstants::activeLevel = c.level;
        t.game().loadScene("GamePlay");
        t.frames(3);
        // The silent backend keeps a list of voices with their settings, so the test can read what
        // would be heard.
        const NullAudioBackend& silent = *AudioSystem::of(t.game()).silentBackend();
        std::vector<std::string> ambiences;
        for (const auto& [id, v] : silent.voices())
            if (v.params.bus == AudioBus::Ambience) {
                ambiences.push_back(v.clip->name());
                EXPECT_TRUE(v.params.loop);
                EXPECT_LT(v.params.volume, 0.5f) << "under the music";
            }
        // Comparing the whole list proves that the right clip plays and that no other ambience
        // plays beside it.
        EXPECT_EQ(ambiences, std::vector<std::string>{c.ambience});

        t.scene().findObjectOfType<GamePlayManager>()->GameOver();
        // The end needs a frame to reach the voices, which are then held as paused.
        t.frames(1);
        for (const auto& [id, v] : silent.voices()) {
            if (v.params.bus == AudioBus::Ambience) {
                EXPECT_TRUE(v.paused) << "still heard after the level ended";
            }
        }
    }
}

}  // namespace
