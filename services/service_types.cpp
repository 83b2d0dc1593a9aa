/*
 * Enters the services' types in the engine's registry, some directly and some through their own
 * registerType(), and separately gives a game its SDKs.
 */
#include "services/service_types.h"

#include "engine/registry/type_registry.h"
#include "services/ads/mob_ads_network.h"
#include "services/ads/privacy_policy.h"
#include "services/ads/sdk/ad_sdk.h"
#include "services/ads/zarn_ad_handler.h"
#include "services/analytics/analytics.h"
#include "services/analytics/sdk/analytics_sdk.h"
#include "services/analytics/sdk/analytics_setup.h"

namespace services {

void registerServiceTypes() {
    engine::Registry& r = engine::Registry::instance();
    r.add<MobAdsNetwork>("MobAdsNetwork");
    r.add<PrivacyPolicy>("PrivacyPolicy");
    r.add<AnalyticsSetup>("AnalyticsSetup");
    ZarnAdHandler::registerType();
    Analytics::registerType();
    AdSdk::registerType();
    AnalyticsSdk::registerType();
}

void attachServices(engine::Game& game) {
    // The results are dropped: both calls are made for their effect on the game.
    AnalyticsSdk::of(game);
    AdSdk::of(game);
}

}  // namespace services
