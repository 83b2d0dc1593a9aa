#pragma once
// A headless game with the ad wrapper on a menu scene, valid ad settings and an SDK that answers
// at once (no latency), for driving the wrapper through the SDK's events.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"
#include "services/ads/mob_ads_network.h"
#include "services/ads/sdk/ad_sdk.h"
#include "tests/support/test_env.h"

namespace ads_test {

// Counts the callbacks a rewarded request fires.
class RewardProbe : public engine::Component {
  public:
    int wins = 0;
    int fails = 0;
    void win() { ++wins; }
    void fail() { ++fails; }
    static void reflect(engine::TypeBuilder<RewardProbe>&) {}
};

class AdGame {
  public:
    // Settings of the right forms, a "Menu" scene holding the wrapper, the shared state reset.
    explicit AdGame(float fill = 1);
    ~AdGame();

    engine::Game& game() { return t.game(); }
    services::AdSdk& sdk() { return services::AdSdk::of(t.game()); }
    services::MobAdsNetwork& wrapper() { return *services::MobAdsNetwork::instance; }
    // Starts the SDK through the placement, as an acceptance does, and runs until every format
    // has been wired.
    void start();
    void frames(int n) { t.frames(n); }
    // Runs frames until `done` holds, at most `limit` frames; false if it never did.
    template <class F>
    bool until(F done, int limit = 100000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            t.game().runFrame();
        }
        return done();
    }

    testing_support::TestGame t;
};

}  // namespace ads_test
