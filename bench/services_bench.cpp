// Main-thread costs of the two SDKs: raising one analytics event (log line and file append
// included), and one frame of the ad SDK while idle with a banner up and while a load is in flight.

#include <benchmark/benchmark.h>

#include "app/registration.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "services/ads/sdk/ad_screen.h"
#include "services/ads/sdk/ad_sdk.h"
#include "services/analytics/analytics.h"
#include "services/analytics/sdk/analytics_sdk.h"
#include "tests/support/test_env.h"

using services::AdFormat;
using services::AdSdk;

namespace {

const std::string kUnit = "0123456789abcdef";

void BM_AnalyticsDesignEvent(benchmark::State& state) {
    app::registerAllTypes();
    engine::Log::setQuiet(true);
    testing_support::TestGame t;
    services::AnalyticsSdk::of(t.game());
    services::Analytics::initialize(true);
    for (auto _ : state) services::Analytics::LogEvent("GamePlay", "MinutesPlayed:GreaterThanOne", 1);
}
BENCHMARK(BM_AnalyticsDesignEvent)->Unit(benchmark::kMicrosecond);

// The SDK's work in one frame: its start-of-frame step and its screen's frame hook.
void adFrame(benchmark::State& state, bool loadInFlight) {
    app::registerAllTypes();
    engine::Log::setQuiet(true);
    testing_support::TestGame t;
    AdSdk& sdk = AdSdk::of(t.game());
    sdk.setLatency(0);
    sdk.setSdkKey(std::string(86, 'k'));
    sdk.initialize();
    t.frames(1);
    sdk.createAdView(AdFormat::Banner, kUnit, services::AdViewPosition::TopCenter);
    sdk.showAdView(AdFormat::Banner, kUnit);
    t.frames(2);
    if (loadInFlight) {
        sdk.setLatency(1e9f);
        sdk.loadAd(AdFormat::Interstitial, kUnit);
    }
    services::AdScreen* screen = t.scene().find("AdSdk")->getComponent<services::AdScreen>();
    for (auto _ : state) {
        sdk.beginFrame(t.game());
        screen->frame();
    }
    state.counters["inFlight"] = static_cast<double>(sdk.loadsInFlight());
}

void BM_AdSdkFrameIdle(benchmark::State& state) {
    adFrame(state, false);
}
BENCHMARK(BM_AdSdkFrameIdle)->Unit(benchmark::kMicrosecond);

void BM_AdSdkFrameWithLoadInFlight(benchmark::State& state) {
    adFrame(state, true);
}
BENCHMARK(BM_AdSdkFrameWithLoadInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
