// The analytics facade: the design-event ids, the two events of every level report, events
// raised before the SDK starts, and a decline that stops everything.

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/settings.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "services/analytics/analytics.h"
#include "services/analytics/sdk/analytics_sdk.h"
#include "tests/support/test_env.h"

using services::Analytics;

namespace {

// Reads one JSON value per line. A file that does not exist gives an empty list, while a line that
// does not parse throws and so fails the test.
std::vector<nlohmann::json> eventsIn(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

// Events raised with no SDK running are kept for the next one to start; these tests raise theirs
// into a running one, so none is left over for a later test in the same process.
class AnalyticsReports : public ::testing::Test {
  protected:
    testing_support::TestGame t;
    // The tests of this fixture never read it. It is here because the static Analytics calls take
    // no game, and of() gives them an SDK to report to.
    services::AnalyticsSdk& sdk = services::AnalyticsSdk::of(t.game());
};

TEST_F(AnalyticsReports, DesignIdsJoinTheirPartsAndTheShortestPlainValue) {
    struct Case {
        const char* category;
        const char* name;
        float value;
        const char* id;
    };
    // The value is written with the fewest digits that give the same float back, so 0.1f is 0.1
    // and not 0.100000001. Whole numbers have no decimal point or exponent, minus zero loses its
    // sign, and an empty part still keeps its colon.
    const Case cases[] = {
        {"LevelStart", "LevelNO", 7, "LevelStart:LevelNO:7"},
        {"GamePlay", "MinutesPlayed:GreaterThanFive", 1, "GamePlay:MinutesPlayed:GreaterThanFive:1"},
        {"RewardedVideo", "skipLevel", 1, "RewardedVideo:skipLevel:1"},
        {"A", "b", 0.5f, "A:b:0.5"},
        {"A", "b", 0.1f, "A:b:0.1"},
        {"A", "b", -3, "A:b:-3"},
        {"A", "b", -0.0f, "A:b:0"},
        {"A", "b", 40000000, "A:b:40000000"},
        {"", "", 2.25f, "::2.25"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Analytics::designId(c.category, c.name, c.value), c.id);
        // A new capture for each case, since the comparison is with the whole log: one event has
        // to give exactly one line.
        engine::LogCapture log;
        Analytics::LogEvent(c.category, c.name, c.value);
        EXPECT_EQ(log.lines(), std::vector<std::string>{std::string("analytics: design ") + c.id});
    }
}

TEST_F(AnalyticsReports, EveryReportSendsItsEvents) {
    struct Case {
        std::function<void()> call;
        // Compared in order and in full, so an extra line fails as surely as a missing one. A
        // level report gives its progression event first and its design event second.
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {[] { Analytics::LogLevelStart(7); },
         {"analytics: progression start LevelStart LevelNO 7", "analytics: design LevelStart:LevelNO:7"}},
        {[] { Analytics::LogLevelComplete(40); },
         {"analytics: progression complete LevelComplete LevelNO 40",
          "analytics: design LevelComplete:LevelNO:40"}},
        {[] { Analytics::LogLevelFail(3); },
         {"analytics: progression fail LevelFail LevelNO 3", "analytics: design LevelFail:LevelNO:3"}},
        {[] { Analytics::LogScreen("MainMenu"); }, {"analytics: design screenName:MainMenu"}},
        {[] { Analytics::rewardedVideoFailed("GamePlay", 12); },
         {"analytics: ad failedshow rewardedvideo GamePlay 12"}},
        {[] { Analytics::rewardGivenToUser("GamePlay", 12); },
         {"analytics: ad rewardreceived rewardedvideo GamePlay 12"}},
        {[] { Analytics::GameOver(); }, {"analytics: end visit"}},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        c.call();
        EXPECT_EQ(log.lines(), c.lines);
    }
}

TEST(Analytics, EventsRaisedBeforeTheStartAreKeptAndRecordedAfterIt) {
    testing_support::TestGame t;
    services::AnalyticsSdk& sdk = services::AnalyticsSdk::of(t.game());
    Analytics::LogLevelStart(2);
    Analytics::LogEvent("Shop", "opened", 1);
    // Two events from the level start and one from LogEvent.
    EXPECT_EQ(sdk.waiting(), 3u);
    EXPECT_FALSE(std::filesystem::exists(sdk.file()));
    engine::LogCapture log;
    Analytics::initialize(true);
    Analytics::initialize(true);
    // The second initialize() adds no line. Nor do the three kept events, which were raised before
    // this capture began and are not logged again when they are recorded.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"analytics: start"});
    Analytics::LogLevelFail(2);
    auto events = eventsIn(sdk.file());
    // The start, the three that were kept, and the two of the level failure: 1 + 3 + 2 = 6.
    ASSERT_EQ(events.size(), 6u);
    const char* kinds[] = {"start", "progression", "design", "design", "progression", "design"};
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["kind"], kinds[i]);
        // The start is number 1 although three events were raised before it, so the numbers follow
        // the order of recording.
        EXPECT_EQ(events[i]["seq"], i + 1);
        EXPECT_EQ(events[i]["session"], sdk.sessionId());
    }
    EXPECT_EQ(events[1]["status"], "start");
    EXPECT_EQ(events[1]["first"], "LevelStart");
    EXPECT_EQ(events[1]["second"], "LevelNO");
    EXPECT_EQ(events[1]["score"], 2);
    EXPECT_EQ(events[3]["id"], "Shop:opened:1");
    EXPECT_EQ(events[4]["status"], "fail");
}

TEST(Analytics, ADeclineRecordsKeepsAndSendsNothingUntilConsentIsGivenAgain) {
    // Loaded before the game is made. With an endpoint set, a null uploader below comes from the
    // missing consent: the same settings do give one once consent is granted.
    engine::Settings::loadText("settings.json",
                               R"({"analytics": {"endpoint": "http://127.0.0.1:9/events"}})");
    testing_support::TestGame t;
    services::AnalyticsSdk& sdk = services::AnalyticsSdk::of(t.game());
    Analytics::LogLevelStart(1);
    engine::LogCapture log;
    // Declined before the start: what was kept goes, nothing is kept or logged, nothing is sent.
    Analytics::setConsent(false);
    EXPECT_EQ(sdk.waiting(), 0u);
    Analytics::initialize(true);
    Analytics::LogLevelStart(2);
    // A declined SDK still counts as started, which is why the later setConsent(true) is enough to
    // begin recording without another initialize().
    EXPECT_TRUE(sdk.started());
    EXPECT_FALSE(sdk.recording());
    EXPECT_EQ(sdk.uploader(), nullptr);
    EXPECT_EQ(sdk.waiting(), 0u);
    EXPECT_FALSE(std::filesystem::exists(sdk.file()));
    // The decline, the start and the level report leave this single line between them.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"analytics: declined; nothing is recorded or sent"});

    Analytics::setConsent(true);
    Analytics::LogLevelFail(2);
    EXPECT_NE(sdk.uploader(), nullptr);
    // Withdrawn: stops at once, uploads included.
    Analytics::setConsent(false);
    EXPECT_EQ(sdk.uploader(), nullptr);
    Analytics::LogLevelStart(3);
    std::vector<std::string> kinds;
    for (const auto& e : eventsIn(sdk.file())) kinds.push_back(e["kind"]);
    // Levels 1, 2 and 3 were started without consent and leave no trace. What remains is the start
    // recorded when consent came and the two events of the failure. Withdrawing consent stops new
    // events but leaves those already in the file.
    EXPECT_EQ(kinds, (std::vector<std::string>{"start", "progression", "design"}));
    engine::Settings::loadText("settings.json", "{}");
}

}  // namespace
