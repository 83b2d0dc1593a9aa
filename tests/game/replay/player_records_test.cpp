// The player's records: what an attempt adds to them, which attempt sets a level's best, the
// file they live in, and which recordings replays/ keeps.

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "game/replay/attempt_recorder.h"
#include "game/replay/player_records.h"
#include "tests/support/test_env.h"

using namespace game;

namespace {

// The other fields follow from the arguments: a completion has 2 stars and no innocents, a failure
// no stars and 1 innocent. Head shots are half the hits, rounded down, so 5 hits give 2.
AttemptResult attempt(bool completed, int score, int shots, int hits, float longest) {
    AttemptResult r;
    r.completed = completed;
    r.stars = completed ? 2 : 0;
    r.score = score;
    r.shots = shots;
    r.hits = hits;
    r.headShots = hits / 2;
    r.innocents = completed ? 0 : 1;
    r.longestHit = longest;
    return r;
}

TEST(PlayerRecords, AddUpAttemptsAndKeepEachLevelsBest) {
    PlayerRecords r;
    // With no shots fired the accuracy is 0, not the result of a division by zero.
    EXPECT_EQ(r.accuracy(), 0);
    struct Step {
        int level;
        AttemptResult result;
        const char* replay;
        bool best;  // sets the level's best
    };
    // The order matters, because each step is judged against the records left by the steps before
    // it.
    const Step steps[] = {
        {3, attempt(false, 30, 4, 2, 80), "a.replay", false},    // a failure sets no best, whatever it scored
        {3, attempt(true, 12, 5, 4, 120.5f), "b.replay", true},  // the first completion does
        {3, attempt(true, 12, 6, 5, 60), "c.replay", false},     // as good is not better
        {3, attempt(true, 14, 3, 3, 90), "d.replay", true},
        {9, attempt(true, 0, 1, 0, 0), "e.replay", true},  // a first completion of 0
    };
    for (const Step& s : steps) {
        // Asked before add(), which stores the score. Afterwards the same attempt would merely
        // equal the best and no longer beat it.
        EXPECT_EQ(r.setsBest(s.level, s.result), s.best) << s.replay;
        r.add(s.level, s.result, 10, s.replay);
    }
    // Failed attempts count towards the totals too: 4 + 5 + 6 + 3 + 1 = 19 shots and 2 + 4 + 5 + 3
    // + 0 = 14 hits.
    EXPECT_EQ(r.shots, 19);
    EXPECT_EQ(r.hits, 14);
    EXPECT_DOUBLE_EQ(r.accuracy(), 14.0 / 19);
    EXPECT_EQ(r.headShots, 1 + 2 + 2 + 1 + 0);
    EXPECT_EQ(r.innocents, 1);
    EXPECT_EQ(r.secondsPlayed, 50);
    EXPECT_EQ(r.longestHit, 120.5f);
    EXPECT_EQ(r.longestHitLevel, 3);
    // The longest hit and the best score are kept apart: b.replay holds the 120.5 metres, while
    // d.replay holds level 3's best score of 14.
    EXPECT_EQ(r.longestHitReplay, "b.replay");
    // The array counts from 0, so best[2] belongs to level 3. An entry of -1 means the level was
    // never completed, which lets a score of 0 stand as a real best for level 9.
    EXPECT_EQ(r.best[2].score, 14);
    EXPECT_EQ(r.best[2].replay, "d.replay");
    EXPECT_EQ(r.best[8].score, 0);
    EXPECT_EQ(r.best[0].score, -1);

    // One bullet through two targets in two frames is two hits of one shot.
    PlayerRecords through;
    through.add(4, attempt(true, 10, 1, 2, 50), 5, "f.replay");
    // Two hits from one shot would give 2.0, so the accuracy is capped at 1.
    EXPECT_EQ(through.accuracy(), 1.0);
}

TEST(PlayerRecords, LiveInAFileAndStartAgainFromAnUnreadableOne) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "records.json";
    PlayerRecords r;
    r.add(5, attempt(true, 21, 4, 3, 150), 33.5, "20270101-120000-000-level-05-best.replay");
    std::string error;
    ASSERT_TRUE(r.save(file, error)) << error;
    PlayerRecords back = PlayerRecords::load(file);
    EXPECT_EQ(back.shots, 4);
    EXPECT_EQ(back.hits, 3);
    EXPECT_EQ(back.secondsPlayed, 33.5);
    EXPECT_EQ(back.longestHit, 150);
    EXPECT_EQ(back.longestHitLevel, 5);
    EXPECT_EQ(back.longestHitReplay, r.longestHitReplay);
    EXPECT_EQ(back.best[4].score, 21);
    EXPECT_EQ(back.best[4].replay, r.best[4].replay);

    // A name that leads out of replays/ is no recording of ours: the record stays, the link goes.
    std::ofstream(file)
        << R"({"shots": 2, "longestHit": {"metres": 40, "level": 2, "replay": "../../prefs.json"},
        "bestScores": {"2": {"score": 9, "replay": "/etc/passwd"}}})";
    back = PlayerRecords::load(file);
    EXPECT_EQ(back.longestHit, 40);
    EXPECT_EQ(back.longestHitReplay, "");
    EXPECT_EQ(back.best[1].score, 9);
    EXPECT_EQ(back.best[1].replay, "");

    // Four ways to be unreadable: no JSON at all, a negative count, a level beyond 40, and text
    // where a number belongs. In each case the records start empty.
    for (const char* text : {"not json", R"({"shots": -4})", R"({"bestScores": {"41": {"score": 3}}})",
                             R"({"longestHit": {"metres": "far", "level": 2}})"}) {
        // The temporary stream closes at the end of this statement, so load() finds the complete
        // text. The file is created anew on each pass, since the previous one was moved away.
        std::ofstream(file) << text;
        back = PlayerRecords::load(file);
        EXPECT_EQ(back.shots, 0) << text;
        EXPECT_FALSE(std::filesystem::exists(file)) << text << ": moved aside";
    }
}

TEST(ReplaysFolder, KeepsTheNewestAndEveryBest) {
    testing_support::TempDir dir;
    std::set<std::string> made;
    auto make = [&](const std::string& name) {
        std::ofstream(dir.path() / name) << "x";
        made.insert(name);
    };
    // Sixty recordings, one per second, whose names sort by time. Numbers 3, 23 and 43 carry the
    // best mark.
    for (int i = 0; i < 60; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "20270101-1200%02d-000-level-01%s.replay", i,
                      i % 20 == 3 ? "-best" : "");
        make(name);
    }
    make("mine.replay");  // the player's own file
    make("notes.txt");
    PlayerRecords records;
    // Both recordings are older than the newest fifty and have no mark in their names, so the
    // records alone can save them.
    records.longestHitReplay = "20270101-120001-000-level-01.replay";
    records.best[4].replay = "20270101-120002-000-level-01.replay";
    pruneReplays(dir.path(), 50, records);

    std::set<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        left.insert(e.path().filename().string());
    // Of the ten oldest, 1 and 2 stay because the records name them and 3 because of its mark,
    // while 0 and 4 to 9 go. These three and the two other files come on top of the fifty, which
    // makes 55.
    std::set<std::string> expected = {"mine.replay", "notes.txt", records.longestHitReplay,
                                      records.best[4].replay, "20270101-120003-000-level-01-best.replay"};
    // The newest fifty are numbers 10 to 59. Each has two digits, so to_string needs no padding to
    // match the names.
    for (int i = 10; i < 60; ++i)
        for (const std::string& n : made)
            if (n.starts_with("20270101-1200" + std::to_string(i))) expected.insert(n);
    EXPECT_EQ(left, expected);
}

}  // namespace
