// The level's shot tally: one hit per frame however many parts a shot passed through, kills and
// head shots joined to the hit that made them, innocents kept out of the longest hit, and nothing
// counted once the level has ended.

#include "game/play/shot_tally.h"

#include <gtest/gtest.h>

using game::ShotTally;
using Struck = ShotTally::Struck;

namespace {

TEST(ShotTally, AShotThroughSeveralPartsIsOneHitThatTakesTheirFlags) {
    ShotTally tally;
    EXPECT_FALSE(tally.last());
    tally.hit(Struck::Target, 120.4f, 10);
    tally.hit(Struck::Head, 121.0f, 10);
    tally.killed(10);
    ASSERT_TRUE(tally.last());
    const ShotTally::Hit hit = *tally.last();
    EXPECT_EQ(hit.number, 1);
    EXPECT_TRUE(hit.target && hit.head && hit.kill);
    EXPECT_FALSE(hit.innocent);
    EXPECT_FLOAT_EQ(hit.metres, 121.0f);
    EXPECT_EQ(tally.hits(), 1);
    EXPECT_EQ(tally.headShots(), 1);
    EXPECT_EQ(tally.kills(), 1);
    EXPECT_FLOAT_EQ(tally.longestHit(), 121.0f);
}

TEST(ShotTally, EachFrameBringsANewHitAndTheLongestStays) {
    ShotTally tally;
    tally.hit(Struck::Target, 300, 1);
    tally.hit(Struck::Target, 80, 2);
    EXPECT_EQ(tally.last()->number, 2);
    EXPECT_FLOAT_EQ(tally.last()->metres, 80);
    EXPECT_EQ(tally.hits(), 2);
    EXPECT_FLOAT_EQ(tally.longestHit(), 300);
}

TEST(ShotTally, AnInnocentIsCountedButIsNoLongestHit) {
    ShotTally tally;
    tally.hit(Struck::Target, 50, 1);
    tally.hit(Struck::Innocent, 400, 2);
    EXPECT_TRUE(tally.last()->innocent);
    EXPECT_FLOAT_EQ(tally.last()->metres, 400);
    EXPECT_EQ(tally.innocents(), 1);
    EXPECT_EQ(tally.hits(), 1);
    EXPECT_FLOAT_EQ(tally.longestHit(), 50);
}

TEST(ShotTally, AKillWithoutAHitThatFrameIsAHitOfItsOwnWithNoDistance) {
    ShotTally tally;
    tally.hit(Struck::Target, 90, 1);
    tally.killed(5);  // a blast the shot set off, seconds later
    EXPECT_EQ(tally.last()->number, 2);
    EXPECT_TRUE(tally.last()->kill);
    EXPECT_EQ(tally.last()->metres, 0);
    EXPECT_EQ(tally.hits(), 1);
    EXPECT_EQ(tally.kills(), 1);
}

TEST(ShotTally, NothingCountsOnceTheLevelHasEnded) {
    ShotTally tally;
    tally.hit(Struck::Target, 60, 1);
    tally.close();
    tally.hit(Struck::Target, 500, 2);
    tally.hit(Struck::Innocent, 10, 3);
    tally.killed(3);
    EXPECT_EQ(tally.last()->number, 1);
    EXPECT_EQ(tally.hits(), 1);
    EXPECT_EQ(tally.innocents(), 0);
    EXPECT_EQ(tally.kills(), 0);
    EXPECT_FLOAT_EQ(tally.longestHit(), 60);
}

}  // namespace
