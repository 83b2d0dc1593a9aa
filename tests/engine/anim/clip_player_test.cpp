// Clip player: normalized time in game time, play and cross-fade with their stop modes,
// blending and layers, names, off-screen holding, and the clip file's error reports.

#include <gtest/gtest.h>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/clip_player.h"
#include "engine/core/log.h"
#include "tests/support/test_env.h"

using namespace engine;

namespace {

// A clip that slides `path` along z from `from` to `to` over `length` seconds.
std::string slide(const char* name, float length, int layer, bool loop, const char* path, float from,
                  float to) {
    // Builds one track with two position keys, at 0 and at the clip's length, and x and y stay 0.
    // Anything between the keys comes from interpolation: 0 to -1 over one second stands at -0.5
    // after half a second. Equal ends give a constant pose.
    return std::string(R"({"name": ")") + name + R"(", "length": )" + std::to_string(length) +
           R"(, "layer": )" + std::to_string(layer) + R"(, "loop": )" + (loop ? "true" : "false") +
           R"(, "tracks": [{"path": ")" + path + R"(", "position": [[0, [0, 0, )" + std::to_string(from) +
           "]], [" + std::to_string(length) + ", [0, 0, " + std::to_string(to) + "]]]}]}";
}

// All four clips move the same child object, each to a z of its own, so one reading of the bolt's
// z tells which clip, or what mix of them, made the pose: Idle gives 0, Back 1, Sway 5, and Bolt
// slides from 0 to -1. Sway alone is on layer 1.
class ClipPlayerFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The files have to be written before the loads at the end of SetUp. Clips load by file
        // name ("rifle_Idle") but are played by the name inside the file ("Idle").
        t.assets().write("animations/rifle_Idle.json", slide("Idle", 1, 0, true, "Bolt", 0, 0));
        t.assets().write("animations/rifle_Bolt.json", slide("Bolt", 1, 0, false, "Bolt", 0, -1));
        t.assets().write("animations/rifle_Back.json", slide("Back", 1, 0, false, "Bolt", 1, 1));
        t.assets().write("animations/rifle_Sway.json", slide("Sway", 2, 1, true, "Bolt", 5, 5));
        SceneObject& rifle = t.scene().createObject("Rifle");
        // The tracks' path is "Bolt", so the player's object needs a child with exactly this name
        // for the clips to move.
        bolt = &t.scene().createObject("Bolt", &rifle.transform()).transform();
        player = &rifle.addComponent<ClipPlayer>();
        // Nothing starts by itself, so each test decides which clip runs first.
        player->playAutomatically = false;
        for (const char* c : {"rifle_Idle", "rifle_Bolt", "rifle_Back", "rifle_Sway"}) {
            player->clips.push_back(Asset<AnimationClip>::load(c));
            ASSERT_TRUE(player->clips.back()) << c;
        }
    }
    // Names come out in the fixed order of this list, not in the order the clips were started, so
    // expected lists must be written as Idle, Bolt, Back, Sway.
    std::vector<std::string> playing() const {
        std::vector<std::string> out;
        for (const char* n : {"Idle", "Bolt", "Back", "Sway"})
            if (player->isPlaying(n)) out.push_back(n);
        return out;
    }

    testing_support::TestGame t;
    // Both pointers refer to things SetUp creates in the scene of `t`; the fixture doesn't own
    // them.
    Transform* bolt = nullptr;
    ClipPlayer* player = nullptr;
};

// A test frame lasts 1/60 s, and the clip is one second long, so normalized time equals scaled
// seconds here.
TEST_F(ClipPlayerFixture, NormalizedTimeRunsInGameTimeAndGrowsPastTheEndUntilPlayedAgain) {
    struct Case {
        float timeScale;
        int frames;
        float normalized;
        float boltZ;  // the pose holds at the end
    };
    // Expected time is frames / 60 * scale: 60 frames at 0.5 give 0.5, and 45 at 2 give 1.5. Past
    // 1 the number goes on growing while the bolt stays at the last key, z = -1. At scale 0
    // neither moves.
    const std::vector<Case> cases = {
        {1, 30, 0.5f, -0.5f}, {0.5f, 60, 0.5f, -0.5f}, {1, 90, 1.5f, -1}, {0, 30, 0, 0}, {2, 45, 1.5f, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("time scale " + std::to_string(c.timeScale) + ", " + std::to_string(c.frames) +
                     " frames");
        t.game().clock().setScale(c.timeScale);
        ASSERT_TRUE(player->play("Bolt"));
        EXPECT_FLOAT_EQ(player->normalizedTime("Bolt"), 0);
        t.frames(c.frames);
        EXPECT_NEAR(player->normalizedTime("Bolt"), c.normalized, 1e-4);
        EXPECT_NEAR(bolt->localPosition().z, c.boltZ, 1e-4);
        // A clip that doesn't loop stops counting as playing once it reaches 1, though its time
        // still grows. At scale 0 it never gets there and is still playing.
        EXPECT_EQ(player->isPlaying("Bolt"), c.normalized < 1);
        // Without the stop, a case that ends halfway, such as the first, would make the next play
        // go on from 0.5 instead of starting at 0.
        player->stop();
    }
}

TEST_F(ClipPlayerFixture, PlayingAClipThatIsPlayingGoesOnAndOneThatEndedStartsAgain) {
    player->play("Bolt");
    t.frames(30);
    // The clip is halfway, so this call must leave its time alone.
    player->play("Bolt");
    EXPECT_NEAR(player->normalizedTime("Bolt"), 0.5f, 1e-4);
    player->setCurrent("Bolt");
    // 30 frames before and 60 now make 90, or 1.5 clip lengths, which shows that neither the
    // second play nor setCurrent rewound it.
    t.frames(60);
    EXPECT_NEAR(player->normalizedTime("Bolt"), 1.5f, 1e-4);
    player->play();  // the current clip, ended: from the start
    EXPECT_FLOAT_EQ(player->normalizedTime("Bolt"), 0);
    // A looping clip keeps counting its rounds.
    player->play("Idle");
    // Bolt had just been restarted and would still be running, so its absence shows that playing
    // Idle, on the same layer, stopped it.
    EXPECT_EQ(playing(), std::vector<std::string>{"Idle"});
    t.frames(150);
    EXPECT_NEAR(player->normalizedTime("Idle"), 2.5f, 1e-4);
    EXPECT_TRUE(player->isPlaying("Idle"));
}

// Sway, on layer 1, is what tells the two modes apart: a fade to Bolt on layer 0 ends Idle in
// both, but ends Sway under StopAll alone.
TEST_F(ClipPlayerFixture, CrossFadesStopAllOrOnlyTheSameLayerOnceFadedOut) {
    struct Case {
        FadeMode mode;
        std::vector<std::string> whileFading;
        std::vector<std::string> after;
    };
    const std::vector<Case> cases = {
        {FadeMode::StopAll, {"Idle", "Bolt", "Sway"}, {"Bolt"}},
        {FadeMode::StopSameLayer, {"Idle", "Bolt", "Sway"}, {"Bolt", "Sway"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode == FadeMode::StopAll ? "stop all" : "stop same layer");
        player->play("Idle");
        player->crossFade("Sway", 0, FadeMode::StopSameLayer);  // another layer: Idle stays
        ASSERT_EQ(playing(), (std::vector<std::string>{"Idle", "Sway"}));
        // Half a second is 30 frames. The first check, at frame 15, is mid-fade with the outgoing
        // clips still playing; the second, at frame 31, is one frame past the end, so rounding at
        // the boundary can't decide it.
        player->crossFade("Bolt", 0.5f, c.mode);
        t.frames(15);
        EXPECT_EQ(playing(), c.whileFading);
        t.frames(16);
        EXPECT_EQ(playing(), c.after);
        // Idle had run for 31 frames, so without the rewind this would read about 0.52.
        EXPECT_FLOAT_EQ(player->normalizedTime("Idle"), 0) << "a clip faded out is rewound";
        // Clears Bolt and, in the second case, Sway, so that each case starts from nothing
        // playing.
        player->stop();
    }
}

TEST_F(ClipPlayerFixture, ACrossFadeBlendsThePosesAndAHigherLayerLiesOverTheLower) {
    player->play("Back");  // holds the bolt at z = 1
    t.frames(1);
    EXPECT_NEAR(bolt->localPosition().z, 1, 1e-4);
    // StopSameLayer leaves Back running underneath, which the last check needs: once Sway is
    // stopped, the bolt must fall back to z = 1.
    player->crossFade("Sway", 0.5f, FadeMode::StopSameLayer);  // layer 1, z = 5
    t.frames(15);
    // Halfway through the fade Sway has weight 0.5 over Back: 1 + 0.5 * 4 = 3.
    EXPECT_NEAR(bolt->localPosition().z, 1 + 0.5f * (5 - 1), 1e-3);
    t.frames(15);
    EXPECT_NEAR(bolt->localPosition().z, 5, 1e-4);
    // 31 frames have passed, so Back, one second long, is still playing and can show through
    // again.
    player->stop("Sway");
    t.frames(1);
    EXPECT_NEAR(bolt->localPosition().z, 1, 1e-4);
}

TEST_F(ClipPlayerFixture, HasAnswersForPresentAndMissingNamesAndMissingNamesChangeNothing) {
    // "rifle_Bolt" is the name of a file, not of a clip, so the player doesn't know it, although
    // that very file is loaded.
    const std::vector<std::pair<const char*, bool>> names = {{"Idle", true},        {"Bolt", true},
                                                             {"Sway", true},        {"Reload", false},
                                                             {"rifle_Bolt", false}, {"", false}};
    for (const auto& [name, present] : names) EXPECT_EQ(player->has(name), present) << name;
    player->play("Idle");
    // Capture starts after the valid play, so the count below covers just the calls with the
    // missing name. Three of them are made, but two lines come out in all.
    LogCapture log;
    EXPECT_FALSE(player->play("Reload"));
    player->crossFade("Reload", 0.3f, FadeMode::StopAll);
    // Even a StopAll fade must not stop Idle when its target doesn't exist.
    EXPECT_EQ(playing(), std::vector<std::string>{"Idle"});
    EXPECT_FLOAT_EQ(player->normalizedTime("Reload"), 0);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(ClipPlayerFixture, OffScreenThePoseHoldsUnlessAskedToAnimateAnywayWhileTimeRuns) {
    // The test answers false for all objects, so the rifle counts as off screen from here on.
    AnimationSystem::of(t.game()).setVisibilityTest([](const SceneObject&) { return false; });
    player->play("Bolt");
    t.frames(30);
    EXPECT_FLOAT_EQ(bolt->localPosition().z, 0);
    EXPECT_NEAR(player->normalizedTime("Bolt"), 0.5f, 1e-4);
    // Time ran on while the pose was held, so the next frame jumps straight to frame 31's pose, z
    // = -31/60, rather than starting the slide from 0.
    player->animateOffscreen = true;
    t.frames(1);
    EXPECT_NEAR(bolt->localPosition().z, -31.0f / 60, 1e-4);
}

TEST_F(ClipPlayerFixture, TheCurrentClipPlaysWhenTheSceneStarts) {
    // Idle is second in the list, so it can start only because "current" names it, not because of
    // its position. The entry uses the clip's own name, while "clips" uses file names.
    t.writeScene("Range", R"({"objects": [{"name": "Rifle",
        "components": [{"type": "ClipPlayer", "clips": ["rifle_Bolt", "rifle_Idle"], "current": "Idle"}],
        "children": [{"name": "Bolt"}]}]})");
    ASSERT_TRUE(t.game().loadSceneNow("Range"));
    t.frames(1);
    // Looked up anew, because the fixture's `player` belongs to the rifle made in SetUp, not to
    // the one this scene brings.
    auto* p = t.scene().find("Rifle")->getComponent<ClipPlayer>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isPlaying("Idle"));
    EXPECT_FALSE(p->isPlaying("Bolt"));
}

TEST(AnimationClipFile, ProblemsAreReportedWithTheFileAndPlace) {
    struct Bad {
        const char* json;
        // A part the error has to contain, not the whole text.
        const char* message;
    };
    // Places are given as a path into the JSON: tracks[0].rotation[1][0] is the first track's
    // second rotation key, and its time. There 0.2 follows 0.5, which breaks the time order; in
    // the case before it a key at 2 lies beyond a clip of length 1.
    const std::vector<Bad> cases = {
        {R"({"tracks": []})", "Bad.json: length: expected the clip's length in seconds"},
        {R"({"length": 0, "tracks": []})", "length: expected the clip's length in seconds, more than 0"},
        {R"({"length": 1})", "tracks: expected a list of tracks"},
        {R"({"length": 1, "tracks": [{"position": [[0, [0, 0, 0]]]}]})", "tracks[0]: missing \"path\""},
        {R"({"length": 1, "tracks": [{"path": "Bolt"}]})", "tracks[0]: a track needs"},
        {R"({"length": 1, "tracks": [{"path": "Bolt", "position": [[2, [0, 0, 0]]]}]})",
         "tracks[0].position[0][0]: the time 2 is outside the clip"},
        {R"({"length": 1, "tracks": [{"path": "Bolt", "rotation": [[0.5, [0, 0, 0]], [0.2, [0, 0, 1]]]}]})",
         "tracks[0].rotation[1][0]: keys must come in time order"},
        {R"({"length": 1, "tracks": [{"path": "Bolt", "scale": [[0, [1, 1]]]}]})",
         "tracks[0].scale[0][1]: expected [x, y, z], got [1,1]"},
        {R"({"length": 1, "loop": "yes", "tracks": []})", "loop: expected true or false"},
        {R"({"length": 1, "speed": 2, "tracks": []})", "speed: unknown entry"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        // fromJson takes JSON that is already parsed, so errors of syntax can't show up here; the
        // loads from disk below cover them.
        EXPECT_EQ(AnimationClip::fromJson(nlohmann::json::parse(c.json), "Bad", "Bad.json", error), nullptr);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    testing_support::TestGame t;
    // The newline puts the stray brace on the second line, which the error must name.
    t.assets().write("animations/Broken.json", "{\"length\": 1,\n \"tracks\": [}");
    std::string error;
    EXPECT_EQ(AnimationClip::assetKind().load("Broken", error), nullptr);
    EXPECT_NE(error.find("Broken.json: line 2"), std::string::npos) << error;
    EXPECT_EQ(AnimationClip::assetKind().load("Missing", error), nullptr);
    EXPECT_NE(error.find("Missing.json: cannot be read (No such file or directory)"), std::string::npos)
        << error;
}

}  // namespace
