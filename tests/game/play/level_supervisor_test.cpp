// The level table and the supervisor on a small scene: the rating cases with their coins and
// delays, the single end of a level, unlocking (in the same write as the pay, killed or not),
// restart after a completion, the rate panel, the rewarded skip without an ad wrapper, and a
// scene armed past the last level.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/label.h"
#include "game/play/game_play_manager.h"
#include "game/play/level_manager.h"
#include "game/shooting/gun.h"
#include "game/state/game_constants.h"
#include "services/analytics/sdk/analytics_sdk.h"
#include "tests/support/test_env.h"

using namespace engine;
using namespace game;

namespace {

// Gives a JSON array of quoted names numbered from 1: list("Bars/B", 3) returns ["Bars/B1",
// "Bars/B2", "Bars/B3"]. The prefix carries the parent's path, so each entry names one of the
// objects made by objects().
std::string list(const std::string& prefix, int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += (i > 1 ? ", " : "") + ("\"" + prefix + std::to_string(i) + "\"");
    return "[" + s + "]";
}

// Returns the members without the enclosing brackets, unlike list(), because the scene text
// supplies them around the call. The numbering has to run from 1 here as well, or the references
// built by list() would point at names that do not exist.
std::string objects(const std::string& prefix, int n, bool active) {
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += std::string(i > 1 ? ", " : "") + "{\"name\": \"" + prefix + std::to_string(i) +
             "\", \"active\": " + (active ? "true" : "false") + "}";
    return s;
}

// Every reference the two components use, each a plain object or label of its own.
std::string sceneText() {
    // The panels begin inactive, so a later shown("Fail") or shown("Complete") proves that the
    // code under test opened that panel. Each entry ends with a comma because more objects follow
    // it in the array.
    std::string panels;
    for (const char* p : {"Pause", "Fail", "Complete", "Confirm", "Rate", "Unlock", "Loading", "AllDone"})
        panels += std::string("{\"name\": \"") + p + "\", \"active\": false}, ";
    // The text "authored" is a marker: a label that still reads so was never written to. The test
    // for a scene past level 40 depends on this.
    std::string labels;
    for (const char* l : {"Bullets", "Score", "Coins", "Target", "Reward", "Pop", "Goal1", "Goal2", "Goal3",
                          "EndTitle", "EndText"})
        labels += std::string("{\"name\": \"") + l +
                  "\", \"components\": [{\"type\": \"Label\", \"text\": \"authored\"}]}, ";
    // Both components sit on the one object System and refer to each other through its name, with
    // gpm on one side and lm on the other. The rifle's authored Clip of 30 differs from the bullet
    // counts checked in the tests, so a clip that still holds 30 shows that no level was armed.
    return R"({"objects": [
      {"name": "Player", "children": [{"name": "Rifle", "components": [{"type": "Gun", "Clip": 30}]}]},
      {"name": "HUD"}, {"name": "Next"}, )" +
           panels + labels + R"(
      {"name": "Levels", "children": [)" +
           objects("L", 40, false) + R"(]},
      {"name": "Points", "children": [)" +
           objects("P", 40, true) + R"(]},
      {"name": "Sets", "children": [)" +
           objects("E", 4, false) + R"(]},
      {"name": "Stars", "children": [)" +
           objects("S", 3, false) + R"(]},
      {"name": "Bars", "children": [)" +
           objects("B", 3, false) + R"(]},
      {"name": "Gauge", "children": [)" +
           objects("G", 3, false) + R"(]},
      {"name": "System", "components": [
        {"type": "LevelManager", "gpm": "System", "levels": )" +
           list("Levels/L", 40) + R"(, "startingPoints": )" + list("Points/P", 40) + R"(, "environment": )" +
           list("Sets/E", 4) + R"(, "guns": ["Player/Rifle"], "stars": )" + list("Stars/S", 3) +
           R"(, "barsOnScore": )" + list("Bars/B", 3) + R"(, "starsOnScore": )" + list("Gauge/G", 3) +
           R"(, "targetScoresText": ["Goal1", "Goal2", "Goal3"]},
        {"type": "GamePlayManager", "player": "Player", "mainGun": "Player/Rifle", "mainCanvas": "HUD",
         "pausePanel": "Pause", "levelFailPanel": "Fail", "levelCompletePanel": "Complete",
         "confirmPanel": "Confirm", "rateUsPanel": "Rate", "unlockPanel": "Unlock", "loadingPanel": "Loading",
         "allLevelsPanel": "AllDone", "allLevelsTitle": "EndTitle", "allLevelsText": "EndText", "lm": "System", "rewardText": "Reward", "enemyCountText": "Score",
         "coinText": "Coins", "bulletsText": "Bullets", "scoreText": "Pop", "targetText": "Target", "nextBtn": "Next"}
      ]}
    ]})";
}

class LevelSupervisorTest : public ::testing::Test {
  protected:
    // GameConstants is static and outlives a test, so the defaults are put back before anything
    // else. The scene is merely written here; play() loads it, once a level has been chosen.
    LevelSupervisorTest() {
        GameConstants::setDefaults();
        t.writeScene("Play", sceneText());
        sink_ = Log::addSink([this](LogLevel, const std::string& line) { log.push_back(line); });
    }
    // The sink captures this, so it is removed in the destructor's body, while log still exists.
    // Members are destroyed in reverse order, log before t, and a sink left in place would push
    // whatever t logs during its teardown into a dead vector.
    ~LevelSupervisorTest() override { Log::removeSink(sink_); }

    // Loads the scene with `level` armed and runs its first frame.
    void play(int level) {
        // Set before the load, because the components take the level to arm from this static
        // value.
        GameConstants::activeLevel = level;
        // A failed ASSERT leaves play() but not the calling test, which would carry on with
        // whatever gpm and gun held before.
        ASSERT_TRUE(t.game().loadSceneNow("Play"));
        t.frames(1);
        // Looked up again after each load: tests that call play() in a loop get a new scene each
        // time, and the pointers into the previous one are no longer usable.
        gpm = t.scene().findObjectOfType<GamePlayManager>();
        gun = t.scene().findObjectOfType<Gun>();
    }
    // The score and bullets left, then one frame of supervision.
    void reach(int score, int bullets) {
        // Score and bullets are both in place before the frame runs, since the rating depends on
        // the pair. Setting them in separate frames could let the supervisor judge a mixture, such
        // as an empty clip with the old score.
        GameConstants::score = score;
        gun->Clip = bullets;
        t.frames(1);
    }
    // Reads the object's own flag, without regard to whether its parents are active.
    bool shown(const char* path) { return t.scene().find(path)->activeSelf(); }
    std::string text(const char* path) { return t.scene().find(path)->getComponent<Label>()->text; }
    // Counts log lines that contain the text anywhere, so a short piece such as "3-Star" is enough
    // to match. A line that held it twice would still count once.
    int count(const std::string& line) {
        int n = 0;
        for (const auto& l : log) n += l.find(line) != std::string::npos;
        return n;
    }
    PreferenceStore& prefs() { return t.game().prefs(); }

    testing_support::TestGame t;
    GamePlayManager* gpm = nullptr;
    Gun* gun = nullptr;
    std::vector<std::string> log;
    int sink_ = 0;
};

TEST_F(LevelSupervisorTest, ArmsTheLevelItsBulletsAndTargets) {
    play(12);
    EXPECT_TRUE(shown("Levels/L12"));
    EXPECT_FALSE(shown("Levels/L11"));
    EXPECT_TRUE(shown("Sets/E2"));
    // The clip was authored as 30, so 5 can come only from arming level 12. The label "5/5" below
    // pairs the bullets left with the level's full load, and "0 / 30" pairs the score with the
    // three-star goal.
    EXPECT_EQ(gun->Clip, 5);
    EXPECT_EQ(text("Goal1"), "20");
    EXPECT_EQ(text("Goal3"), "30");
    EXPECT_EQ(text("Bullets"), "5/5");
    EXPECT_EQ(text("Target"), "0 / 30");
    EXPECT_EQ(LevelManager::bulletsOf(34), 3);
    EXPECT_EQ(LevelManager::bulletsOf(1), 12);
}

TEST_F(LevelSupervisorTest, RatingDecidesStarsCoinsAndWhenTheLevelEnds) {
    // Here cash is the pay for this one completion, and completesAfter is the wait in seconds
    // between the rating and the end of the level.
    struct Case {
        int level, score, bullets, cash;
        const char* line;
        double completesAfter;
    };
    // Three stars are reached with bullets still in the clip and end the level after 4 seconds;
    // one or two stars are settled by an empty clip and end it after 2. On level 1 a score of 13
    // gives two stars and 14 gives three. The pay is the stars times a rate that grows with the
    // level: 2 x 110 = 220 on level 1, 2 x 120 = 240 on level 12, 3 x 130 = 390 on level 25.
    const Case cases[] = {
        {1, 13, 0, 220, "2-Star checkScore", 2}, {1, 14, 3, 330, "3-Star", 4},
        {1, 8, 0, 110, "1-Star checkScore", 2},  {12, 20, 0, 240, "2-Star checkScore", 2},
        {25, 41, 2, 390, "3-Star", 4},           {33, 30, 0, 140, "1-Star checkScore", 2},
    };
    int paid = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " score " + std::to_string(c.score));
        // Several cases expect the same text, for instance "2-Star checkScore" on levels 1 and 12,
        // so lines from an earlier case would spoil the count of one.
        log.clear();
        play(c.level);
        reach(c.score, c.bullets);
        // The coins are worked out and shown in the frame that rates the level, before the level
        // has ended. From then on oneTimeCheck is set, while adCheck stays false until the delay
        // has run out.
        EXPECT_EQ(gpm->cash, c.cash);
        EXPECT_EQ(text("Coins"), std::to_string(c.cash));
        EXPECT_EQ(count(c.line), 1);
        EXPECT_TRUE(gpm->oneTimeCheck);
        // The two steps bracket the delay: for a wait of 2 seconds adCheck is still false at 1.9
        // and true at 2.1.
        t.seconds(c.completesAfter - 0.1);
        EXPECT_FALSE(gpm->adCheck);
        t.seconds(0.2);
        EXPECT_TRUE(gpm->adCheck);
        EXPECT_TRUE(shown("Complete"));
        // The cases share one preference store, so the stored currency is the running sum: 220
        // after the first case, 550 after the second.
        paid += c.cash;
        EXPECT_EQ(prefs().getInt(GameConstants::currency), paid);
        EXPECT_EQ(GameConstants::activeLevel, c.level + 1);
    }
}

TEST_F(LevelSupervisorTest, SpentBulletsBelowOneStarFailOnceAtOnce) {
    play(7);
    // Loading the scene may already have queued events, so the test compares against this number
    // instead of expecting a fixed total.
    const size_t before = services::AnalyticsSdk::of(t.game()).waiting();
    const int privacy = GameConstants::privacyCount;
    reach(7, 0);
    EXPECT_TRUE(gpm->adCheck);
    EXPECT_TRUE(shown("Fail"));
    // Failing stops game time, yet t.frames() can still run frames afterwards, which the check for
    // a repeated ending below needs.
    EXPECT_EQ(t.game().clock().scale(), 0);
    EXPECT_EQ(count("GameOver checkScore"), 1);
    EXPECT_EQ(count("showFailureInterstitial"), 1);
    // A progression event and its design event.
    EXPECT_EQ(services::AnalyticsSdk::of(t.game()).waiting(), before + 2);
    EXPECT_EQ(GameConstants::privacyCount, privacy + 1);

    // The level has already ended, so neither a second failure nor a completion may have any
    // effect: no further advert, event or privacy count, no Complete panel, and no step to level
    // 8.
    gpm->GameOver();
    gpm->LevelComplete();
    t.frames(5);
    EXPECT_EQ(count("showFailureInterstitial"), 1);
    EXPECT_EQ(services::AnalyticsSdk::of(t.game()).waiting(), before + 2);
    EXPECT_FALSE(shown("Complete"));
    EXPECT_EQ(GameConstants::activeLevel, 7);
    EXPECT_EQ(GameConstants::privacyCount, privacy + 1);
}

TEST_F(LevelSupervisorTest, CompletingTheHighestOpenLevelOpensTheNext) {
    // unlocked is the value stored before the level is played, nextUnlocked the one expected after
    // it.
    struct Case {
        int level, unlocked, nextUnlocked;
    };
    // The results equal the larger of the stored value and level + 1. Level 3 with 3 open gives 4;
    // replaying level 2 with 5 open leaves 5; a stored 0 is still raised to 6 by level 5; level 40
    // gives 41, which means that no level is left to open.
    for (const Case c : {Case{3, 3, 4}, Case{2, 5, 5}, Case{5, 0, 6}, Case{40, 40, 41}}) {
        SCOPED_TRACE(c.level);
        prefs().setInt(GameConstants::unlockedLevels, c.unlocked);
        play(c.level);
        // Called directly, with no score reached, so unlocking is tested apart from the rating and
        // its delay.
        gpm->LevelComplete();
        EXPECT_EQ(GameConstants::activeLevel, c.level + 1);
        EXPECT_EQ(prefs().getInt(GameConstants::unlockedLevels), c.nextUnlocked);
    }
}

TEST_F(LevelSupervisorTest, LevelFortyEndsTheGameAndRestartReplaysIt) {
    play(40);
    EXPECT_FALSE(shown("Next"));
    // A score of 55 with a bullet left earns three stars, hence the wait just beyond 4 seconds.
    reach(55, 1);
    t.seconds(4.1);
    ASSERT_TRUE(gpm->adCheck);
    EXPECT_EQ(GameConstants::activeLevel, 41);
    EXPECT_EQ(prefs().getInt("stars40"), 3);
    // The ended level shows what it ended with; nothing reads a table for level 41.
    EXPECT_EQ(text("Target"), "55 / 55");
    // The skip offer after the last level leads to the end, not past it.
    gpm->testReward();
    EXPECT_EQ(GameConstants::activeLevel, 41);
    EXPECT_EQ(prefs().getInt(GameConstants::unlockedLevels), 41);
    // activeLevel already stands at 41, so the restart has to go back to the level that was just
    // played. Reloading with 41 would show the end screen instead.
    gpm->restartGame();
    t.frames(2);
    EXPECT_EQ(GameConstants::activeLevel, 40);
    EXPECT_TRUE(t.scene().find("Levels/L40")->activeSelf());
}

TEST_F(LevelSupervisorTest, PastTheLastLevelNothingIsArmedAndTheEndIsShown) {
    play(41);
    EXPECT_TRUE(shown("AllDone"));
    EXPECT_FALSE(shown("HUD"));
    for (int i = 1; i <= 40; ++i) EXPECT_FALSE(t.scene().find("Levels/L" + std::to_string(i))->activeSelf());
    // The clip keeps its authored 30, and Goal1 below keeps its authored text, because there is no
    // table entry for level 41 to fill them from.
    EXPECT_EQ(gun->Clip, 30);
    EXPECT_EQ(t.scene().findObjectOfType<LevelManager>()->bulletPerLevel, 1);
    EXPECT_EQ(text("Goal1"), "authored");
    // A high score with an empty clip would finish an armed level. Here the supervisor has to
    // ignore it and leave the bullets label untouched.
    reach(100, 0);
    EXPECT_FALSE(gpm->adCheck);
    EXPECT_EQ(text("Bullets"), "authored");
}

TEST_F(LevelSupervisorTest, TheEndSaysHowManyLevelsAreDoneAndThatTheRestArePlayable) {
    // completed is the number of levels that have stars. The text reports the remainder, 40 - 4 =
    // 36, with separate wording for one level left and for none.
    struct Case {
        int completed;
        const char* title;
        const char* text;
    };
    // Reached by skipping level 40 with a rewarded video, or by completing it.
    const Case cases[] = {
        {4, "4 OF 40 LEVELS DONE", "The other 36 are open: play them from level selection."},
        {39, "39 OF 40 LEVELS DONE", "The one left is open: play it from level selection."},
        {40, "ALL 40 LEVELS DONE", "Every level is finished: replay any of them."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.completed);
        // Stars from the previous case would raise the count, so they are cleared first. The next
        // loop fills from level 40 downwards: four completed levels are 40, 39, 38 and 37, with 1,
        // 2, 3 and 1 stars, so a level counts as done however many stars it has.
        for (int l = 1; l <= GameConstants::kLevelCount; ++l) prefs().remove(GameConstants::starsKey(l));
        // The completed levels are not the first ones: skipped levels have no stars.
        for (int l = 0; l < c.completed; ++l) prefs().setInt(GameConstants::starsKey(40 - l), 1 + l % 3);
        play(41);
        EXPECT_EQ(text("EndTitle"), c.title);
        EXPECT_EQ(text("EndText"), c.text);
    }
}

TEST_F(LevelSupervisorTest, RatePanelComesEveryThirdCompletionUntilRated) {
    GameConstants::rateUsCount = 0;
    play(1);
    std::vector<bool> seen;
    for (int i = 0; i < 6; ++i) {
        // Each request to open counts, whether or not the panel appears, and closing does not. Six
        // requests therefore show it at the third and the sixth.
        gpm->toggleRatePanel(true);
        seen.push_back(shown("Rate"));
        gpm->toggleRatePanel(false);
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, false, false, true}));

    // Once this preference is 1 the panel stays away. Six more requests are enough to pass two of
    // the points where it would have appeared.
    prefs().setInt(GameConstants::rateUs, 1);
    for (int i = 0; i < 6; ++i) {
        gpm->toggleRatePanel(true);
        EXPECT_FALSE(shown("Rate"));
    }
}

TEST_F(LevelSupervisorTest, TheRatePanelWaitsUntilTheResultHasBeenSeen) {
    // Starting from 2 makes the completion below the third one, the one that brings up the panel.
    GameConstants::rateUsCount = 2;
    play(1);
    gpm->LevelComplete();
    EXPECT_TRUE(shown("Complete"));
    EXPECT_FALSE(shown("Rate"));
    EXPECT_EQ(GameConstants::rateUsCount, 0) << "counted at the completion";
    t.frames(60);
    EXPECT_FALSE(shown("Rate"));
    // A full-screen ad over the result: its time does not count.
    Input::of(t.game()).setInterrupted(true);
    // These 120 frames must not count. If they did, the panel would already be up after 60 + 120
    // frames; as it is, it appears once 60 + 66 = 126 uninterrupted frames have passed.
    t.frames(120);
    EXPECT_FALSE(shown("Rate"));
    Input::of(t.game()).setInterrupted(false);
    t.frames(66);
    EXPECT_TRUE(shown("Rate"));
}

TEST_F(LevelSupervisorTest, RewardedSkipWithoutAnAdWrapperSaysNothingIsReady) {
    play(3);
    gpm->showConsoliRewardedAd();
    EXPECT_EQ(text("Reward"), "No Reward at the Moment or No Internet!");
    EXPECT_EQ(GameConstants::activeLevel, 3);
}

TEST_F(LevelSupervisorTest, TestModeReplacesTheChoiceAndOwnsEveryRifle) {
    // This scene has neither a GamePlayManager nor any level objects, so the LevelManager must
    // cope with empty references. No frame is run after the load, which means the choice has to be
    // replaced during the load itself.
    t.writeScene("Test", R"({"objects": [{"name": "System", "components": [
        {"type": "LevelManager", "testMode": true, "level": 7, "character": 4}]}]})");
    ASSERT_TRUE(t.game().loadSceneNow("Test"));
    EXPECT_EQ(GameConstants::activeLevel, 7);
    EXPECT_EQ(GameConstants::activeCharacter, 4);
    for (const std::string* key :
         {&GameConstants::car1, &GameConstants::car2, &GameConstants::car3, &GameConstants::car4})
        EXPECT_EQ(prefs().getInt(*key), 1) << *key;
}

TEST_F(LevelSupervisorTest, CoinsFollowStarsAndLevelBands) {
    // The calls take stars first, then the level. The pairs test the edges of the bands: level 10
    // pays 110 a star and level 11 pays 120, level 30 pays 130 and level 31 pays 140. No stars pay
    // nothing.
    EXPECT_EQ(GamePlayManager::reward(1, 10), 110);
    EXPECT_EQ(GamePlayManager::reward(2, 11), 240);
    EXPECT_EQ(GamePlayManager::reward(3, 30), 390);
    EXPECT_EQ(GamePlayManager::reward(3, 31), 420);
    EXPECT_EQ(GamePlayManager::reward(2, 40), 280);
    EXPECT_EQ(GamePlayManager::reward(0, 5), 0);
}

// A child plays level after level to three stars, from wherever the saved progress stands, and is
// killed at a random moment; a restart would then find what is on disk. Whenever the kill lands,
// the coins on disk are exactly those of the levels the disk has opened, each once, with their
// stars: never a payout without its unlock (which a replay would pay again). SNIPER_KILL_ROUNDS
// sets the number of kills (a few hundred take a few seconds more).
TEST(CompletionSave, AKillNeverPaysWithoutTheUnlockNorPaysTwice) {
    const char* wanted = std::getenv("SNIPER_KILL_ROUNDS");
    // atoi gives 0 for text that is no number, so an unset, unreadable, zero or negative setting
    // falls back to 60.
    const int rounds = wanted && std::atoi(wanted) > 0 ? std::atoi(wanted) : 60;
    // One folder serves all rounds, so each child continues from the save that the previous kill
    // left behind.
    testing_support::TempDir dir;
    const std::filesystem::path file = dir.path() / "prefs.json";
    std::mt19937 rng(22);
    int completions = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::vector<int> won =
            testing_support::killMidWork(rng, std::chrono::microseconds(4000), [&](const auto& report) {
                // The loop in this callback has no normal way out: it runs until the kill, or
                // leaves through _exit with a code that tells a failed save (3) from a failed load
                // (4).
                GameConstants::setDefaults();
                testing_support::TestGame t(1, dir.path());
                t.writeScene("Play", sceneText());
                PreferenceStore& prefs = t.game().prefs();
                for (;;) {
                    // A missing key means that level 1 alone is open, the same default as in the
                    // check on the disk below.
                    const int level = prefs.getInt(GameConstants::unlockedLevels, 1);
                    if (level > GameConstants::kLevelCount) {
                        // The whole game is done: start over, in one write too.
                        for (int l = 1; l <= GameConstants::kLevelCount; ++l)
                            prefs.remove(GameConstants::starsKey(l));
                        prefs.remove(GameConstants::unlockedLevels);
                        prefs.remove(GameConstants::currency);
                        // The removals reach the disk together. A kill around this point leaves
                        // either the finished game or an empty one, and both satisfy the checks
                        // below.
                        if (!prefs.save()) _exit(3);
                        continue;
                    }
                    GameConstants::activeLevel = level;
                    if (!t.game().loadSceneNow("Play")) _exit(4);
                    t.frames(1);
                    // The table counts from 0, so level 1 reads entry 0. A score equal to the goal
                    // is enough for three stars.
                    GameConstants::score = GameConstants::threeStar[static_cast<size_t>(level - 1)];
                    // This frame lets the supervisor rate the score. LevelComplete() is then
                    // called directly, so that the child need not sit through the delay.
                    t.frames(1);
                    t.scene().findObjectOfType<GamePlayManager>()->LevelComplete();
                    // Reported after the completion has returned. A kill in between can leave the
                    // disk one level ahead of the reports, which is why the checks compare the
                    // disk with itself and not with won.
                    report(level);
                }
            });
        ASSERT_FALSE(won.empty()) << "round " << round;
        completions += static_cast<int>(won.size());

        // A fresh store reads the file just as a restarted game would.
        PreferenceStore disk(file);
        const int unlocked = disk.getInt(GameConstants::unlockedLevels, 1);
        int paid = 0;
        for (int l = 1; l < unlocked; ++l) {
            // With 4 levels open, levels 1 to 3 are done and the disk must hold 3 x 330 = 990
            // coins.
            paid += GamePlayManager::reward(3, l);
            EXPECT_EQ(disk.getInt(GameConstants::starsKey(l)), 3) << "round " << round << ", level " << l;
        }
        // Stars for the level that is still open would mean that part of a completion was written
        // without its unlock.
        EXPECT_FALSE(disk.has(GameConstants::starsKey(unlocked))) << "round " << round;
        ASSERT_EQ(disk.getInt(GameConstants::currency), paid)
            << "round " << round << ": " << unlocked << " levels open";
    }
    // Every round got at least one completion to disk before its kill.
    EXPECT_GE(completions, rounds);
}

}  // namespace
