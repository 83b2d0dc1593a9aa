/*
 * Turns the placement calls of the screens into calls on the live MobAdsNetwork and passes the
 * consent answer to ads and analytics alike. The placements that act go through wrapper(), which
 * gives null while a recording is played back or when no MobAdsNetwork exists, so the call then
 * does nothing. The interstitial placements all end in the same ShowInterstitial().
 * initializeSDK() is the one entry that also reaches Analytics, and it does so whether or not
 * there is a wrapper.
 */
#include "services/ads/zarn_ad_handler.h"

#include "engine/core/log.h"
#include "engine/registry/type_registry.h"
#include "game/state/game_constants.h"
#include "game/state/playback.h"
#include "services/ads/mob_ads_network.h"
#include "services/analytics/analytics.h"

namespace services {

using game::GameConstants;

namespace {

// The live wrapper, or null with a log line (a placement called before the main menu built it).
// A level played back from its recording showed its ads when it was played: none now.
MobAdsNetwork* wrapper(const char* placement) {
    // Tested before the instance, so a playback skips its ads without a log line even while the
    // wrapper is alive.
    if (game::Playback::active) return nullptr;
    MobAdsNetwork* w = MobAdsNetwork::instance.get();
    if (!w)
        engine::Log::info(std::string("ads: ") + placement + " called with no MobAdsNetwork alive; ignored");
    return w;
}

}  // namespace

// The answer goes out before the once-per-run guard. A player who first declines and later agrees
// therefore has both answers forwarded, while the start-up below the guard runs for the first one
// only.
void ZarnAdHandler::initializeSDK(bool consent) {
    MobAdsNetwork* w = wrapper("initializeSDK");
    // Comes ahead of InitializeAds(), so the wrapper already has the answer when it starts the
    // ads.
    if (w) w->setConsent(consent);
    Analytics::setConsent(consent);
    if (GameConstants::firstTimeAdCheck) return;
    GameConstants::firstTimeAdCheck = true;
    if (w) w->InitializeAds();
    // Called after a decline too: the analytics SDK then only notes that it was started, and a
    // later consent can begin recording without another initialize().
    Analytics::initialize(true);
}

void ZarnAdHandler::showBanner() {
    if (MobAdsNetwork* w = wrapper("showBanner")) w->showBanner();
}

// The placement name reaches only the log line of wrapper(); the ad asked for is the same as in
// the other interstitial placements.
void ZarnAdHandler::showPlayButtonInterstitial() {
    if (MobAdsNetwork* w = wrapper("showPlayButtonInterstitial")) w->ShowInterstitial();
}

void ZarnAdHandler::showExitInterstitial() {
    if (MobAdsNetwork* w = wrapper("showExitInterstitial")) w->ShowInterstitial();
}

void ZarnAdHandler::showPauseMenuInterstitial() {
    if (MobAdsNetwork* w = wrapper("showPauseMenuInterstitial")) w->ShowInterstitial();
}

void ZarnAdHandler::showSuccessInterstitial() {
    if (MobAdsNetwork* w = wrapper("showSuccessInterstitial")) w->ShowInterstitial();
}

void ZarnAdHandler::showFailureInterstitial() {
    if (MobAdsNetwork* w = wrapper("showFailureInterstitial")) w->ShowInterstitial();
}

void ZarnAdHandler::showPauseInterstitial() {
    if (MobAdsNetwork* w = wrapper("showPauseInterstitial")) w->ShowInterstitial();
}

void ZarnAdHandler::hideBanner() {
    if (MobAdsNetwork* w = wrapper("hideBanner")) w->hideBanner();
}

// Kept for the screens that call it; the wrapper keeps the interstitial loaded by itself.
void ZarnAdHandler::loadInterstitial() {}

// Works on the rewarded interstitial, the same ad showConsoliRewardedVideo() asks for, so the two
// belong together.
void ZarnAdHandler::loadConsoliRewaredVideo() {
    if (MobAdsNetwork* w = wrapper("loadConsoliRewaredVideo")) w->LoadRewardedInterstitialAd();
}

void ZarnAdHandler::showConsoliRewardedVideo() {
    if (MobAdsNetwork* w = wrapper("showConsoliRewardedVideo")) w->ShowRewardedInterstitialAd();
}

bool ZarnAdHandler::isConsoliRewardedAvailable() {
    return false;
}

void ZarnAdHandler::showMREC() {
    if (MobAdsNetwork* w = wrapper("showMREC")) w->showMREC();
}

void ZarnAdHandler::hideMREC() {
    if (MobAdsNetwork* w = wrapper("hideMREC")) w->hideMREC();
}

void ZarnAdHandler::registerType() {
    using Z = ZarnAdHandler;
    // There is no object to hand out, hence the null instance: the methods are all static. The
    // strings are the names the registry knows the methods by and repeat the C++ spelling exactly,
    // so renaming a method means deciding what its string should be.
    engine::Registry::instance().addStatic<Z>(
        "ZarnAdHandler", [](engine::Game&) { return nullptr; },
        [](engine::TypeBuilder<Z>& t) {
            t.staticMethod("initializeSDK", &Z::initializeSDK)
                .staticMethod("showBanner", &Z::showBanner)
                .staticMethod("showPlayButtonInterstitial", &Z::showPlayButtonInterstitial)
                .staticMethod("showExitInterstitial", &Z::showExitInterstitial)
                .staticMethod("showPauseMenuInterstitial", &Z::showPauseMenuInterstitial)
                .staticMethod("showSuccessInterstitial", &Z::showSuccessInterstitial)
                .staticMethod("showFailureInterstitial", &Z::showFailureInterstitial)
                .staticMethod("showPauseInterstitial", &Z::showPauseInterstitial)
                .staticMethod("hideBanner", &Z::hideBanner)
                .staticMethod("loadInterstitial", &Z::loadInterstitial)
                .staticMethod("loadConsoliRewaredVideo", &Z::loadConsoliRewaredVideo)
                .staticMethod("showConsoliRewardedVideo", &Z::showConsoliRewardedVideo)
                .staticMethod("isConsoliRewardedAvailable", &Z::isConsoliRewardedAvailable)
                .staticMethod("showMREC", &Z::showMREC)
                .staticMethod("hideMREC", &Z::hideMREC);
        });
}

}  // namespace services
