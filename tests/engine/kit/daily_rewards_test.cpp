// The daily-rewards calendar: one claim per local calendar day, the week carried on by
// consecutive days and restarted by a missed one, a clock set back claiming nothing, and a claim
// whose credit and record reach the disk together.

#include <gtest/gtest.h>

#include <ctime>

#include "engine/core/game.h"
#include "engine/kit/daily_rewards.h"
#include "engine/prefs/preference_store.h"
#include "tests/support/test_env.h"

using engine::DailyRewards;

namespace {

// Noon of the local calendar day `day` days after 1 June 2026.
std::time_t noonOf(int day) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 5;
    t.tm_mday = 1 + day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

class Calendar : public ::testing::Test {
  protected:
    void SetUp() override {
        DailyRewards::setClock([this] { return now; });
        t.writeScene("Rewards",
                     R"({"objects": [{"name": "Calendar", "components": [{"type": "DailyRewards"}]}]})");
        ASSERT_TRUE(t.game().loadSceneNow("Rewards"));
        calendar = DailyRewards::instance();
        ASSERT_NE(calendar, nullptr);
        payer = calendar->subscribe([this](int day) {
            paid += calendar->reward(day).amount;
            t.game().prefs().setInt("coins", paid);
            t.game().prefs().save();
        });
    }
    void TearDown() override { DailyRewards::setClock(nullptr); }
    testing_support::TestGame t;
    DailyRewards* calendar = nullptr;
    std::time_t now = noonOf(0);
    int paid = 0;
    int payer = 0;
};

TEST_F(Calendar, OneClaimPerDayTheWeekRunsOnAndAMissedDayStartsItAgain) {
    struct Step {
        int day;   // calendar day the claim is tried on
        int hour;  // local hour
        bool claims;
        int weekDay;  // week day taken (when it claims)
    };
    const Step steps[] = {
        {0, 12, true, 1},   {0, 23, false, 0}, {1, 0, true, 2},   {2, 12, true, 3},
        {3, 12, true, 4},   {4, 12, true, 5},  {5, 12, true, 6},  {6, 12, true, 7},
        {7, 12, true, 1},   {8, 12, true, 2},  {10, 12, true, 1},  // day 9 missed
        {9, 12, false, 0},                                         // the clock set back a day
        {4, 12, false, 0},                                         // and further back
        {10, 20, false, 0}, {11, 8, true, 2},
    };
    for (const Step& s : steps) {
        now = noonOf(s.day) + (s.hour - 12) * 3600;
        const int before = paid;
        EXPECT_EQ(calendar->canClaim(), s.claims) << "day " << s.day << " " << s.hour << "h";
        if (s.claims) {
            EXPECT_EQ(calendar->dayToClaim(), s.weekDay) << "day " << s.day;
        }
        EXPECT_EQ(calendar->claim(), s.claims) << "day " << s.day;
        if (s.claims) {
            EXPECT_EQ(paid - before, calendar->amounts[s.weekDay - 1]) << "day " << s.day;
            EXPECT_EQ(t.game().prefs().getInt(DailyRewards::kWeekDayKey), s.weekDay);
        } else {
            EXPECT_EQ(paid, before) << "day " << s.day;
        }
    }
}

TEST_F(Calendar, TheCreditAndTheRecordReachTheDiskInOneWrite) {
    const auto& file = t.game().prefs().file();
    // What a restart would find on disk: killed before the credit's write, after it.
    bool recordedBeforeCredit = true, bothAfterCredit = false;
    calendar->unsubscribe(payer);
    calendar->subscribe([&](int day) {
        recordedBeforeCredit = engine::PreferenceStore(file).has(DailyRewards::kLastDayKey);
        t.game().prefs().setInt("coins", calendar->reward(day).amount);
        t.game().prefs().save();
        engine::PreferenceStore disk(file);
        bothAfterCredit = disk.has(DailyRewards::kLastDayKey) && disk.getInt("coins") == 100;
    });
    ASSERT_TRUE(calendar->claim());
    EXPECT_FALSE(recordedBeforeCredit);
    EXPECT_TRUE(bothAfterCredit);
    // Restarted after the claim: nothing more to claim today.
    EXPECT_FALSE(calendar->claim());
}

TEST_F(Calendar, ClaimsNothingWithoutAListenerAndLooksUpEachDay) {
    t.writeScene("Alone", R"({"objects": [{"name": "Other", "components": [{"type": "DailyRewards"}]}]})");
    struct Case {
        int day, amount;
    };
    for (const Case& c : {Case{1, 100}, Case{7, 1000}, Case{0, 0}, Case{8, 0}})
        EXPECT_EQ(calendar->reward(c.day).amount, c.amount) << c.day;
    EXPECT_EQ(calendar->reward(3).unit, "Coins");
    ASSERT_TRUE(t.game().loadSceneNow("Alone"));
    ASSERT_NE(DailyRewards::instance(), nullptr);
    EXPECT_FALSE(DailyRewards::instance()->claim());
    EXPECT_FALSE(t.game().prefs().has(DailyRewards::kLastDayKey));
}

}  // namespace
