// The ad wrapper: its retry policy, rewarded requests, the single instance and the start-up poll.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "services/ads/zarn_ad_handler.h"
#include "tests/services/ads/ad_fixture.h"

using ads_test::AdGame;
using ads_test::RewardProbe;
using services::AdCallback;
using services::AdFormat;
using services::MobAdsNetwork;

namespace {

// The game time of every line `text` written while it lives.
class LineTimes {
  public:
    LineTimes(engine::Game& game, std::string text)
        : id_(engine::Log::addSink(
              [this, &game, text = std::move(text)](engine::LogLevel, const std::string& line) {
                  if (line == text) times.push_back(game.clock().playTime());
              })) {}
    ~LineTimes() { engine::Log::removeSink(id_); }
    std::vector<double> times;

  private:
    int id_;
};

RewardProbe& probe(AdGame& g) {
    return *g.game().scene().find("Level")->getComponent<RewardProbe>();
}

TEST(MobAdsNetwork, FailedLoadsWaitDoublingGameTimeUpToSixtyFourSeconds) {
    AdGame g(0);
    LineTimes loads(g.game(), "Loading Interstitial Ad...");
    g.start();
    ASSERT_EQ(loads.times.size(), 1u);
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (size_t n = 0; n < 7; ++n) {
        if (n == 3) {
            // A time scale of 0 holds the pending retry however long the game stays paused.
            g.game().clock().setScale(0);
            g.frames(60 * 100);
            EXPECT_EQ(loads.times.size(), 4u);
            g.game().clock().setScale(1);
        }
        ASSERT_TRUE(g.until([&] { return loads.times.size() == n + 2; }));
        double gap = loads.times[n + 1] - loads.times[n];
        EXPECT_GE(gap, expected[n]) << "retry " << n + 1;
        EXPECT_LE(gap, expected[n] + 0.05) << "retry " << n + 1;
        EXPECT_EQ(g.wrapper().interstitialRetryAttempt, static_cast<int>(n + 1));
    }
    // A fill resets the counter; the failure after the next dismissal waits 2 s again.
    g.sdk().setFill(1);
    ASSERT_TRUE(g.until([&] { return g.wrapper().interstitialRetryAttempt == 0; }));
    g.sdk().setFill(0);
    g.wrapper().ShowInterstitial();
    g.frames(60 * 3 + 5);
    g.sdk().close();
    size_t before = loads.times.size();
    ASSERT_TRUE(g.until([&] { return loads.times.size() == before + 2; }));
    double gap = loads.times[before + 1] - loads.times[before];
    EXPECT_GE(gap, 2.0);
    EXPECT_LE(gap, 2.05);
    EXPECT_EQ(g.wrapper().interstitialRetryAttempt, 1);
}

TEST(MobAdsNetwork, RewardedRequestsKeepTheLatestCallbacksAndPayOnce) {
    AdGame g(0);
    g.start();
    RewardProbe& first = probe(g);
    int secondWins = 0;

    // Nothing ready: the failure fires before the request returns, and nothing shows.
    engine::LogCapture log;
    g.wrapper().ShowRewardedAd(AdCallback::of(first, &RewardProbe::win),
                               AdCallback::of(first, &RewardProbe::fail));
    EXPECT_EQ(first.fails, 1);
    EXPECT_TRUE(log.contains("Rewarded Ad Not Ready..."));
    EXPECT_EQ(g.sdk().showing(), "none");
    EXPECT_EQ(g.sdk().counts(AdFormat::Rewarded).shows, 0);

    // Ready, shown, dismissed before its reward: neither callback.
    g.sdk().setFill(1);
    ASSERT_TRUE(g.until([&] { return g.wrapper().rewardedRetryAttempt == 0; }));
    g.wrapper().ShowRewardedAd(AdCallback::of(first, &RewardProbe::win),
                               AdCallback::of(first, &RewardProbe::fail));
    EXPECT_EQ(g.sdk().showing(), "Rewarded");
    g.frames(60);
    g.sdk().close();
    g.frames(2);
    EXPECT_EQ(g.sdk().showing(), "none");
    EXPECT_EQ(first.wins, 0);
    EXPECT_EQ(first.fails, 1);
    EXPECT_EQ(g.sdk().counts(AdFormat::Rewarded).rewards, 0);

    // A second request made while the first's video plays replaces its callbacks (and, finding
    // nothing ready, fails at once); the reward of the video on screen pays the second.
    ASSERT_TRUE(g.until([&] { return g.sdk().isAdReady(AdFormat::Rewarded, "fedcba9876543210"); }));
    g.wrapper().ShowRewardedAd(AdCallback::of(first, &RewardProbe::win),
                               AdCallback::of(first, &RewardProbe::fail));
    g.wrapper().ShowRewardedAd(AdCallback([&] { ++secondWins; }), AdCallback::of(first, &RewardProbe::fail));
    EXPECT_EQ(first.fails, 2);
    ASSERT_TRUE(g.until([&] { return g.sdk().showing() == "none"; }, 60 * 6));
    g.frames(1);
    EXPECT_EQ(secondWins, 1);
    EXPECT_EQ(first.wins, 0);
}

TEST(MobAdsNetwork, ARewardedVideoRunsItsCountdownThenPaysAndDismisses) {
    AdGame g;
    g.start();
    int wins = 0;
    engine::LogCapture log;
    g.wrapper().ShowRewardedAd(AdCallback([&] { ++wins; }), AdCallback());
    ASSERT_EQ(g.sdk().showing(), "Rewarded");
    g.frames(60 * 5 - 10);
    EXPECT_EQ(wins, 0);
    ASSERT_TRUE(g.until([&] { return g.sdk().showing() == "none"; }, 20));
    g.frames(1);
    EXPECT_EQ(wins, 1);
    // Reported twice by the SDK, the reward still pays once.
    g.sdk()
        .events(AdFormat::Rewarded)
        .receivedReward.raise("fedcba9876543210", services::AdReward{}, services::AdInfo{});
    EXPECT_EQ(wins, 1);
    EXPECT_TRUE(log.contains("Rewarded ad received reward"));
    EXPECT_TRUE(log.contains("Rewarded ad dismissed"));
    EXPECT_EQ(g.sdk().counts(AdFormat::Rewarded).rewards, 1);
}

TEST(MobAdsNetwork, ARewardForALevelThatWasLeftIsDropped) {
    AdGame g;
    g.start();
    RewardProbe& level = probe(g);
    g.wrapper().ShowRewardedAd(AdCallback::of(level, &RewardProbe::win),
                               AdCallback::of(level, &RewardProbe::fail));
    ASSERT_EQ(g.sdk().showing(), "Rewarded");
    // The player leaves the level while the video plays; the wrapper and the ad survive the load.
    g.game().loadScene("Other");
    g.frames(2);
    ASSERT_EQ(g.game().scene().name(), "Other");
    ASSERT_TRUE(MobAdsNetwork::instance);
    engine::LogCapture log;
    g.sdk().finish();
    g.frames(2);
    EXPECT_TRUE(log.containsSubstring("came after it was gone; dropped"));
    EXPECT_EQ(g.sdk().showing(), "none");
}

TEST(MobAdsNetwork, AWrapperOfAMenuLoadedAgainDestroysItselfAndTheFirstKeepsCounting) {
    AdGame g(0);
    g.start();
    g.frames(10);
    MobAdsNetwork* first = MobAdsNetwork::instance.get();
    ASSERT_NE(first, nullptr);
    const int attempts = first->interstitialRetryAttempt;
    ASSERT_GE(attempts, 1);
    g.game().loadScene("Menu");
    g.frames(2);
    auto wrappers = g.game().scene().findObjectsOfType<MobAdsNetwork>(true);
    ASSERT_EQ(wrappers.size(), 1u);
    EXPECT_EQ(wrappers[0], first);
    EXPECT_EQ(MobAdsNetwork::instance.get(), first);
    EXPECT_GE(first->interstitialRetryAttempt, attempts);
    // The survivor goes on retrying on its own schedule.
    ASSERT_TRUE(g.until([&] { return first->interstitialRetryAttempt > attempts; }));
}

TEST(MobAdsNetwork, OfflineStartPollsEveryFiveSecondsOfRealTimeWithOneRetryPending) {
    AdGame g;
    g.game().app().setOnline(false);
    // Real time: the poll goes on while the game is paused.
    g.game().clock().setScale(0);
    LineTimes started(g.game(), "Ad SDK initialized");
    services::ZarnAdHandler::initializeSDK(false);
    // Asked again meanwhile (a second answer, a console call), no second retry is queued.
    for (int frame = 1; frame <= 12 * 60; ++frame) {
        if (frame == 100) g.wrapper().InitializeAds();
        g.frames(1);
        EXPECT_LE(g.game().scheduler().runningRoutines(), frame == 100 ? 2u : 1u) << "frame " << frame;
        EXPECT_FALSE(g.sdk().isInitialized());
    }
    const double onlineAt = g.game().clock().realTime();
    g.game().app().setOnline(true);
    ASSERT_TRUE(g.until([&] { return !started.times.empty(); }, 10 * 60));
    // Polls at 5, 10, 15 s: the first after 12 s starts the SDK.
    const double at = g.game().clock().realTime();
    EXPECT_GT(at, 15.0 - 0.05);
    EXPECT_LT(at, 15.0 + 0.1);
    EXPECT_GT(at, onlineAt);
    g.frames(60 * 20);
    EXPECT_EQ(started.times.size(), 1u);
    EXPECT_EQ(g.game().scheduler().runningRoutines(), 0u);
}

TEST(ZarnAdHandler, StartsTheSdkOncePerRunAndNeverHasAConsoliRewarded) {
    AdGame g;
    LineTimes started(g.game(), "Ad SDK initialized");
    EXPECT_FALSE(services::ZarnAdHandler::isConsoliRewardedAvailable());
    services::ZarnAdHandler::initializeSDK(false);
    services::ZarnAdHandler::initializeSDK(true);
    g.frames(30);
    services::ZarnAdHandler::loadConsoliRewaredVideo();
    g.frames(5);
    EXPECT_EQ(started.times.size(), 1u);
    EXPECT_TRUE(g.sdk().isAdReady(AdFormat::RewardedInterstitial, "fedcba9876543210"));
    EXPECT_FALSE(services::ZarnAdHandler::isConsoliRewardedAvailable());
}

}  // namespace
