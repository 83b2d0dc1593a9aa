// Replays come out as the attempt was played: a level played windowed-style (uneven frame
// lengths, a pointer on a button, breath held, aims and shots) replays to the same end in a
// fresh game and in the same one, without touching the player's saved game; a recording whose
// frames were changed is told apart; and `sniper --replay` says which with its exit status.

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "app/app_options.h"
#include "app/autoplay_player.h"
#include "app/subsystems.h"
#include "engine/core/scene.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/ui_system.h"
#include "game/replay/attempt_recorder.h"
#include "game/replay/replay_player.h"
#include "game/state/game_constants.h"
#include "tests/app/sniper_process_fixture.h"
#include "tests/support/test_env.h"

using namespace game;

namespace {

// A game wired as the headless game is, playing the shipped scenes.
struct LevelGame {
    explicit LevelGame(const std::filesystem::path& data = {}) : t(1, data) {
        t.useShippedAssets();
        app::AppOptions options;
        options.headless = true;
        app::addSubsystems(t.game(), options);
    }
    engine::Game& game() { return t.game(); }
    testing_support::TestGame t;
};

// Plays `level` with the bot, each frame as long as a window's might be: about 1/60 s give or
// take a third, now and then a hitch, in whole microseconds as the window's clock measures them.
// The objective box is sent away by a pointer on its button, as a player's click does it.
Recording playWindowedStyle(engine::Game& game, int level) {
    GameConstants::activeLevel = level;
    GameConstants::activeCharacter = 1;
    EXPECT_TRUE(game.loadSceneNow("GamePlay"));
    app::AutoplayPlayer bot(game, level);
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> micros(11000, 22000), hitch(0, 150);
    bool clicked = false;
    for (int frame = 0; !bot.finished() && frame < 100000; ++frame) {
        const int us = hitch(rng) == 0 ? 120000 : micros(rng);
        game.runFrame(us / 1e6);
        if (!clicked && frame == 20) {
            engine::UiSystem& ui = *game.subsystem<engine::UiSystem>();
            for (const engine::UiSystem::Element& e : ui.layout(game.scene()))
                if (e.object->path() == "Panels/Objective/Box/Go") {
                    ui.pointerDown(1, e.rect.centre());
                    game.runFrame(0.016);
                    ui.pointerUp(1, e.rect.centre());
                    clicked = true;
                }
            EXPECT_TRUE(clicked);
        }
        bot.update();
    }
    EXPECT_TRUE(bot.finished());
    EXPECT_TRUE(bot.result().completed) << bot.result().ended;
    const AttemptRecorder* recorder = AttemptRecorder::of(game);
    EXPECT_TRUE(recorder && recorder->lastRecording());
    return recorder && recorder->lastRecording() ? *recorder->lastRecording() : Recording{};
}

ReplayPlayer::Outcome replay(engine::Game& game, const Recording& rec, std::string& difference) {
    ReplayPlayer& player = *ReplayPlayer::of(game);
    std::string error;
    EXPECT_TRUE(player.start(rec, error)) << error;
    while (player.step()) {
    }
    difference = player.difference();
    const ReplayPlayer::Outcome outcome = player.outcome();
    player.stop();
    return outcome;
}

TEST(Replay, AWindowedAttemptReplaysAsPlayed) {
    LevelGame played;
    const Recording rec = playWindowedStyle(played.game(), 1);
    ASSERT_GT(rec.frames, 0u);
    EXPECT_EQ(rec.result.stars, 3);
    EXPECT_GT(rec.result.shots, 0);
    EXPECT_GT(rec.result.longestHit, 50.0f);

    std::string difference;
    LevelGame fresh;
    EXPECT_EQ(replay(fresh.game(), rec, difference), ReplayPlayer::Outcome::Matched) << difference;

    // Watched again where it was played: the same end, and the player's game as it was after it.
    engine::PreferenceStore& prefs = played.game().prefs();
    const int coins = prefs.getInt(GameConstants::currency, 0);
    const int next = GameConstants::activeLevel;
    EXPECT_EQ(replay(played.game(), rec, difference), ReplayPlayer::Outcome::Matched) << difference;
    EXPECT_EQ(prefs.getInt(GameConstants::currency, 0), coins);
    EXPECT_EQ(GameConstants::activeLevel, next);
    const AttemptRecorder& recorder = *AttemptRecorder::of(played.game());
    EXPECT_EQ(recorder.records().shots, rec.result.shots) << "a replay adds nothing to the records";
}

TEST(Replay, ChangedFramesAreToldApart) {
    LevelGame played;
    const Recording rec = playWindowedStyle(played.game(), 2);
    // Every aim moved a little to the left: the same frames, the same actions, other hits.
    Recording moved = rec;
    FrameReader reader(rec.frameBytes, rec.frames);
    FrameWriter writer;
    RecordedFrame f;
    int aims = 0;
    while (reader.next(f)) {
        for (ReplayAction& a : f.actions)
            if (a.kind == ReplayAction::Kind::Aim) {
                a.point.x -= 8;
                ++aims;
            }
        writer.add(f.step, f.input, f.actions);
    }
    ASSERT_TRUE(reader.done()) << reader.error();
    ASSERT_GT(aims, 0);
    moved.frameBytes = writer.bytes();
    std::string difference;
    LevelGame fresh;
    EXPECT_EQ(replay(fresh.game(), moved, difference), ReplayPlayer::Outcome::Differed);
    EXPECT_FALSE(difference.empty());
}

TEST(SniperReplay, ExitsByWhetherTheRecordingCameOutAsRecorded) {
    testing_support::TempDir dir;
    const std::string folder = (dir.path() / "bot").string();
    ASSERT_EQ(app_test::runSniper({"--autoplay", "3", "--autoplay-replays", folder}).status, 0);
    const std::string good = folder + "/level-03.replay";

    Recording rec;
    std::string error;
    ASSERT_TRUE(readRecording(good, rec, error)) << error;
    rec.result.score += 1;
    const std::string claimed = (dir.path() / "claimed.replay").string();
    ASSERT_TRUE(writeRecording(claimed, rec, error)) << error;
    std::ifstream in(good, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::string cut = dir.write("cut.replay", bytes.substr(0, bytes.size() / 2)).string();

    struct Case {
        std::string file;
        int status;
        std::string says;
    };
    for (const Case& c : {Case{good, 0, "as recorded"}, Case{claimed, 1, "NOT as recorded: score"},
                          Case{cut, 2, "cut short"}, Case{folder + "/none.replay", 2, "No such file"}}) {
        app_test::ProcessResult r = app_test::runSniper({"--headless", "--replay", c.file});
        EXPECT_EQ(r.status, c.status) << c.file << "\n" << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << c.file << "\n" << r.out << r.err;
    }
}

}  // namespace
