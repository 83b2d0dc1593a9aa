#include "services/ads/mob_ads_network.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/state/game_constants.h"
#include "services/ads/ad_settings.h"
#include "services/ads/sdk/ad_sdk.h"

namespace services {

using game::GameConstants;

// Claimed in created() by the first wrapper; while it refers to a live one, any other wrapper
// removes itself.
engine::Ref<MobAdsNetwork> MobAdsNetwork::instance;

namespace {

// One copy shared by the whole file. Its strings are empty until created() assigns the loaded
// settings.
AdSettings& settings() {
    static AdSettings s;
    return s;
}

// An SDK handler that holds the wrapper weakly: an event for a wrapper that is gone is dropped.
template <class... A>
std::function<void(const A&...)> weakly(MobAdsNetwork& self, void (MobAdsNetwork::*handler)(const A&...)) {
    // The handler captures this Ref, not the reference `self`, and resolves it again at each
    // event, so a wrapper destroyed between two events is noticed.
    engine::Ref<MobAdsNetwork> ref(&self);
    return [ref, handler](const A&... args) {
        if (MobAdsNetwork* s = ref.get())
            (s->*handler)(args...);
        else
            engine::Log::info("ads: an SDK event arrived after its MobAdsNetwork was gone; dropped");
    };
}

void say(const std::string& line) {
    engine::Log::info(line);
}

}  // namespace

// Attempt 1 gives 2 s, attempt 3 gives 8 s, and attempt 6 and every later one give 64 s.
float MobAdsNetwork::retryDelay(int attempt) {
    return std::pow(2.0f, static_cast<float>(std::min(6, attempt)));
}

// The first wrapper becomes the instance and loads the settings; a second call on that same
// wrapper changes nothing; a different wrapper is switched off and destroyed. The settings are
// therefore read once for each wrapper that takes the role, and later changes to them are not
// picked up here.
void MobAdsNetwork::created() {
    if (!instance) {
        object().markSurvivesLoads();
        instance = this;
        settings() = AdSettings::load();
        return;
    }
    if (instance.get() == this) return;
    // A second main menu brought its own wrapper: it must never handle a call.
    setEnabled(false);
    object().setActive(false);
    destroy(object());
}

// Looked up through the game at each use, so no SDK pointer is stored in the wrapper.
AdSdk& MobAdsNetwork::sdk() const {
    return AdSdk::of(game());
}

void MobAdsNetwork::InitializeAds() {
    if (game().app().online()) {
        // Subscribed before initialize(), so the event cannot be missed even if it is raised
        // during that call.
        sdk().initialized += weakly(*this, &MobAdsNetwork::OnSdkInitializedEvent);
        sdk().setSdkKey(settings().SdkKey);
        sdk().initialize();
        return;
    }
    // Offline, nothing is subscribed yet; the routine calls this method again after its wait, and
    // the handler is added only once the device is online.
    startRoutine(InitializeWithTimeDelay());
}

engine::Routine MobAdsNetwork::InitializeWithTimeDelay() {
    // A wait is already pending, so this run ends without starting a second polling chain.
    if (initializedCalled) {
        co_await engine::waitRealSeconds(0);
        co_return;
    }
    initializedCalled = true;
    co_await engine::waitRealSeconds(5);
    // Cleared before the call below, because a device that is still offline makes InitializeAds()
    // start this routine again. With the flag still set, that new run could leave by the early
    // exit and the polling would end.
    initializedCalled = false;
    InitializeAds();
}

// The formats are set up from this event and not from InitializeAds(), so the first loads are
// requested only after the SDK has reported that it is ready.
void MobAdsNetwork::OnSdkInitializedEvent(const AdSdkConfiguration&) {
    say("Ad SDK initialized");
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeRewardedInterstitialAds();
    InitializeBannerAds();
    setGDPR();
    InitializeMRecAds();
}

void MobAdsNetwork::setGDPR() {
    sdk().setHasUserConsent(hasUserConsent);
    sdk().setDoNotSell(false);
    sdk().setIsAgeRestrictedUser(false);
}

void MobAdsNetwork::setConsent(bool granted) {
    hasUserConsent = granted;
    setGDPR();
}

// --- Interstitial ---

void MobAdsNetwork::InitializeInterstitialAds() {
    // The handlers are attached before the load at the end, so the result of the first load
    // reaches them. After that the events keep the cycle going: a failed load schedules another,
    // and a dismissal or a failed display requests one at once.
    AdFormatEvents& e = sdk().events(AdFormat::Interstitial);
    e.loaded += weakly(*this, &MobAdsNetwork::OnInterstitialLoadedEvent);
    e.loadFailed += weakly(*this, &MobAdsNetwork::OnInterstitialFailedEvent);
    e.displayFailed += weakly(*this, &MobAdsNetwork::InterstitialFailedToDisplayEvent);
    e.hidden += weakly(*this, &MobAdsNetwork::OnInterstitialDismissedEvent);
    e.revenuePaid += weakly(*this, &MobAdsNetwork::OnInterstitialRevenuePaidEvent);
    LoadInterstitial();
}

// The retry reaches this method by its name as a string, so renaming it means changing the
// callLater() call and the entry in reflect() too.
void MobAdsNetwork::LoadInterstitial() {
    say("Loading Interstitial Ad...");
    sdk().loadAd(AdFormat::Interstitial, settings().InterstitialAdUnitId);
}

// When no ad is ready, the request is only logged: it is not queued, and no load is started here,
// since the load and retry events take care of that.
void MobAdsNetwork::ShowInterstitial() {
    if (sdk().isAdReady(AdFormat::Interstitial, settings().InterstitialAdUnitId)) {
        say("Showing Interstitial Ad...");
        sdk().showAd(AdFormat::Interstitial, settings().InterstitialAdUnitId);
    } else {
        say("Interstitial Ad Not Ready...");
    }
}

void MobAdsNetwork::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) {
    say("Interstitial loaded");
    // Only failures in a row count, so after a successful load the next failure waits 2 s again.
    interstitialRetryAttempt = 0;
}

void MobAdsNetwork::OnInterstitialFailedEvent(const std::string&, const AdError& errorInfo) {
    // Counted before the delay is worked out, so the first failure waits 2 s, not 1 s.
    ++interstitialRetryAttempt;
    float delay = retryDelay(interstitialRetryAttempt);
    say("Interstitial failed to load with error code: " + errorInfo.name);
    callLater("LoadInterstitial", delay);
}

// A display failure asks for a new ad immediately and leaves the retry counter alone; the growing
// delay applies to failed loads only.
void MobAdsNetwork::InterstitialFailedToDisplayEvent(const std::string&, const AdError& errorInfo,
                                                     const AdInfo&) {
    say("Interstitial failed to display with error code: " + errorInfo.name);
    LoadInterstitial();
}

// Dismissal is the point where the next ad is requested, so that one can be ready before the next
// show.
void MobAdsNetwork::OnInterstitialDismissedEvent(const std::string&, const AdInfo&) {
    say("Interstitial dismissed");
    LoadInterstitial();
}

void MobAdsNetwork::OnInterstitialRevenuePaidEvent(const std::string&, const AdInfo&) {
    say("Interstitial revenue paid");
}

// --- Rewarded video ---

void MobAdsNetwork::InitializeRewardedAds() {
    // Follows the interstitial pattern with more events. Of these handlers, only the one for
    // receivedReward runs the success callback; the displayed, clicked and revenue handlers just
    // log.
    AdFormatEvents& e = sdk().events(AdFormat::Rewarded);
    e.loaded += weakly(*this, &MobAdsNetwork::OnRewardedAdLoadedEvent);
    e.loadFailed += weakly(*this, &MobAdsNetwork::OnRewardedAdFailedEvent);
    e.displayFailed += weakly(*this, &MobAdsNetwork::OnRewardedAdFailedToDisplayEvent);
    e.displayed += weakly(*this, &MobAdsNetwork::OnRewardedAdDisplayedEvent);
    e.clicked += weakly(*this, &MobAdsNetwork::OnRewardedAdClickedEvent);
    e.hidden += weakly(*this, &MobAdsNetwork::OnRewardedAdDismissedEvent);
    e.receivedReward += weakly(*this, &MobAdsNetwork::OnRewardedAdReceivedRewardEvent);
    e.revenuePaid += weakly(*this, &MobAdsNetwork::OnRewardedAdRevenuePaidEvent);
    LoadRewardedAd();
}

// Called from set-up, after a dismissal or failed display, and by name from the load retry, so its
// entry in reflect() must keep this exact name.
void MobAdsNetwork::LoadRewardedAd() {
    say("Loading Rewarded Ad...");
    sdk().loadAd(AdFormat::Rewarded, settings().RewardedAdUnitId);
}

// Starts a new request, replacing the callbacks of the previous one. The callbacks and the cleared
// paid flag are in place before showAd(), so an event raised during that call already sees this
// request's state.
void MobAdsNetwork::ShowRewardedAd(AdCallback Success, AdCallback Fail) {
    successAction = std::move(Success);
    failAction = std::move(Fail);
    rewardPaid_ = false;
    if (sdk().isAdReady(AdFormat::Rewarded, settings().RewardedAdUnitId)) {
        say("Showing Rewarded Ad...");
        sdk().showAd(AdFormat::Rewarded, settings().RewardedAdUnitId);
    } else {
        say("Rewarded Ad Not Ready...");
        // Runs before ShowRewardedAd() returns, so the caller must be prepared for its Fail
        // callback at that point. An empty AdCallback does nothing here.
        failAction();
    }
}

void MobAdsNetwork::OnSuccess() {
    successAction();
}

void MobAdsNetwork::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) {
    say("Rewarded ad loaded");
    // This counter belongs to the rewarded format alone; loads of the other formats do not reset
    // it.
    rewardedRetryAttempt = 0;
}

void MobAdsNetwork::OnRewardedAdFailedEvent(const std::string&, const AdError& errorInfo) {
    ++rewardedRetryAttempt;
    // Three failures in a row wait 2 s, 4 s and 8 s; the seventh waits 64 s like the sixth.
    float delay = retryDelay(rewardedRetryAttempt);
    say("Rewarded ad failed to load with error code: " + errorInfo.name);
    callLater("LoadRewardedAd", delay);
}

void MobAdsNetwork::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdError& errorInfo,
                                                     const AdInfo&) {
    say("Rewarded ad failed to display with error code: " + errorInfo.name);
    LoadRewardedAd();
}

void MobAdsNetwork::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {
    say("Rewarded ad displayed");
}

void MobAdsNetwork::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {
    say("Rewarded ad clicked");
}

// Closing the ad does not pay by itself; payment hangs on the reward event. This handler only
// requests the next ad.
void MobAdsNetwork::OnRewardedAdDismissedEvent(const std::string&, const AdInfo&) {
    say("Rewarded ad dismissed");
    LoadRewardedAd();
}

void MobAdsNetwork::OnRewardedAdReceivedRewardEvent(const std::string&, const AdReward&, const AdInfo&) {
    say("Rewarded ad received reward");
    // The SDK may report a reward more than once for one request. The flag lets the first through,
    // and only ShowRewardedAd() clears it.
    if (rewardPaid_) {
        say("ads: the reward of this rewarded request was paid already; not paid again");
        return;
    }
    // Set before the callback runs. If the callback asks for another rewarded ad, ShowRewardedAd()
    // clears the flag for that new request; setting it afterwards would mark the new request as
    // paid and refuse its reward.
    rewardPaid_ = true;
    successAction();
}

void MobAdsNetwork::OnRewardedAdRevenuePaidEvent(const std::string&, const AdInfo&) {
    say("Rewarded ad revenue paid");
}

// --- Rewarded interstitial ---

void MobAdsNetwork::InitializeRewardedInterstitialAds() {
    // The events are taken from this format's own list, so these handlers stay separate from the
    // rewarded ones even when both formats use the same ad unit id.
    AdFormatEvents& e = sdk().events(AdFormat::RewardedInterstitial);
    e.loaded += weakly(*this, &MobAdsNetwork::OnRewardedInterstitialAdLoadedEvent);
    e.loadFailed += weakly(*this, &MobAdsNetwork::OnRewardedInterstitialAdFailedEvent);
    e.displayFailed += weakly(*this, &MobAdsNetwork::OnRewardedInterstitialAdFailedToDisplayEvent);
    e.displayed += weakly(*this, &MobAdsNetwork::OnRewardedInterstitialAdDisplayedEvent);
    e.clicked += weakly(*this, &MobAdsNetwork::OnRewardedInterstitialAdClickedEvent);
    e.hidden += weakly(*this, &MobAdsNetwork::OnRewardedInterstitialAdDismissedEvent);
    e.receivedReward += weakly(*this, &MobAdsNetwork::OnRewardedInterstitialAdReceivedRewardEvent);
    e.revenuePaid += weakly(*this, &MobAdsNetwork::OnRewardedInterstitialAdRevenuePaidEvent);
    LoadRewardedInterstitialAd();
}

// The id equals the rewarded unit's when the settings have no entry of their own for this format;
// the format argument still tells the two loads apart.
void MobAdsNetwork::LoadRewardedInterstitialAd() {
    say("Loading Rewarded Ad...");
    sdk().loadAd(AdFormat::RewardedInterstitial, settings().RewardedInterstitialAdUnitId);
}

// Takes no callbacks, so a caller learns of an ad that is not ready only from the log.
void MobAdsNetwork::ShowRewardedInterstitialAd() {
    if (sdk().isAdReady(AdFormat::RewardedInterstitial, settings().RewardedInterstitialAdUnitId)) {
        say("Showing Rewarded Ad...");
        sdk().showAd(AdFormat::RewardedInterstitial, settings().RewardedInterstitialAdUnitId);
    } else {
        say("Rewarded Ad Not Ready...");
    }
}

void MobAdsNetwork::OnRewardedInterstitialAdLoadedEvent(const std::string&, const AdInfo&) {
    say("Rewarded interstitial ad loaded");
    rewardedInterstitialRetryAttempt = 0;
}

void MobAdsNetwork::OnRewardedInterstitialAdFailedEvent(const std::string&, const AdError& errorInfo) {
    // Each full-screen format counts its own failures, so trouble with one does not lengthen the
    // delays of the others.
    ++rewardedInterstitialRetryAttempt;
    float delay = retryDelay(rewardedInterstitialRetryAttempt);
    say("Rewarded interstitial ad failed to load with error code: " + errorInfo.name);
    callLater("LoadRewardedInterstitialAd", delay);
}

void MobAdsNetwork::OnRewardedInterstitialAdFailedToDisplayEvent(const std::string&, const AdError& errorInfo,
                                                                 const AdInfo&) {
    say("Rewarded interstitial ad failed to display with error code: " + errorInfo.name);
    // Requested without delay, as for the other full-screen formats; only failed loads wait.
    LoadRewardedInterstitialAd();
}

void MobAdsNetwork::OnRewardedInterstitialAdDisplayedEvent(const std::string&, const AdInfo&) {
    say("Rewarded interstitial ad displayed");
}

void MobAdsNetwork::OnRewardedInterstitialAdClickedEvent(const std::string&, const AdInfo&) {
    say("Rewarded interstitial ad clicked");
}

void MobAdsNetwork::OnRewardedInterstitialAdDismissedEvent(const std::string&, const AdInfo&) {
    say("Rewarded interstitial ad dismissed");
    // Completes the cycle: the ad just closed is replaced by a new load.
    LoadRewardedInterstitialAd();
}

void MobAdsNetwork::OnRewardedInterstitialAdReceivedRewardEvent(const std::string&, const AdReward&,
                                                                const AdInfo&) {
    say("Rewarded interstitial ad received reward");
}

void MobAdsNetwork::OnRewardedInterstitialAdRevenuePaidEvent(const std::string&, const AdInfo&) {
    say("Rewarded interstitial ad revenue paid");
}

// --- Banner ---

void MobAdsNetwork::InitializeBannerAds() {
    // The handlers come first because no load is requested explicitly here: creating the view is
    // the last step that can lead to a loaded event, and that event puts the banner on screen.
    AdFormatEvents& e = sdk().events(AdFormat::Banner);
    e.loaded += weakly(*this, &MobAdsNetwork::OnBannerAdLoadedEvent);
    e.loadFailed += weakly(*this, &MobAdsNetwork::OnBannerAdFailedEvent);
    e.clicked += weakly(*this, &MobAdsNetwork::OnBannerAdClickedEvent);
    e.revenuePaid += weakly(*this, &MobAdsNetwork::OnBannerAdRevenuePaidEvent);
    sdk().createAdView(AdFormat::Banner, settings().BannerAdUnitId, AdViewPosition::TopCenter);
    // All four components are zero, alpha included, so the area behind the banner is transparent.
    sdk().setAdViewBackgroundColor(AdFormat::Banner, settings().BannerAdUnitId, engine::Color{0, 0, 0, 0});
}

// GameConstants::showBanner can veto the banner here, while hideBanner() works whatever its value.
void MobAdsNetwork::showBanner() {
    if (GameConstants::showBanner) sdk().showAdView(AdFormat::Banner, settings().BannerAdUnitId);
}

void MobAdsNetwork::hideBanner() {
    sdk().hideAdView(AdFormat::Banner, settings().BannerAdUnitId);
}

void MobAdsNetwork::ToggleBannerVisibility() {
    if (isBannerShowing)
        sdk().hideAdView(AdFormat::Banner, settings().BannerAdUnitId);
    else
        sdk().showAdView(AdFormat::Banner, settings().BannerAdUnitId);
    isBannerShowing = !isBannerShowing;
}

void MobAdsNetwork::OnBannerAdLoadedEvent(const std::string&, const AdInfo&) {
    say("Banner ad loaded");
    // Goes through showBanner() and not straight to the SDK, so a loaded banner stays off screen
    // while GameConstants::showBanner is false.
    showBanner();
}

void MobAdsNetwork::OnBannerAdFailedEvent(const std::string&, const AdError& errorInfo) {
    // Unlike the full-screen formats, a failed banner load schedules no retry from this class.
    say("Banner ad failed to load with error code: " + errorInfo.name);
}

void MobAdsNetwork::OnBannerAdClickedEvent(const std::string&, const AdInfo&) {
    say("Banner ad clicked");
}

void MobAdsNetwork::OnBannerAdRevenuePaidEvent(const std::string&, const AdInfo&) {
    say("Banner ad revenue paid");
}

// --- MREC ---

void MobAdsNetwork::InitializeMRecAds() {
    // Same order as for the banner: handlers first, then the view. Its loaded event only logs, so
    // the view waits for showMREC() or ToggleMRecVisibility().
    AdFormatEvents& e = sdk().events(AdFormat::MRec);
    e.loaded += weakly(*this, &MobAdsNetwork::OnMRecAdLoadedEvent);
    e.loadFailed += weakly(*this, &MobAdsNetwork::OnMRecAdFailedEvent);
    e.clicked += weakly(*this, &MobAdsNetwork::OnMRecAdClickedEvent);
    e.revenuePaid += weakly(*this, &MobAdsNetwork::OnMRecAdRevenuePaidEvent);
    sdk().createAdView(AdFormat::MRec, settings().MRecAdUnitId, AdViewPosition::CenterLeft);
}

void MobAdsNetwork::showMREC() {
    sdk().showAdView(AdFormat::MRec, settings().MRecAdUnitId);
}

void MobAdsNetwork::hideMREC() {
    sdk().hideAdView(AdFormat::MRec, settings().MRecAdUnitId);
}

void MobAdsNetwork::ToggleMRecVisibility() {
    if (isMRecShowing)
        hideMREC();
    else
        showMREC();
    isMRecShowing = !isMRecShowing;
}

void MobAdsNetwork::OnMRecAdLoadedEvent(const std::string&, const AdInfo&) {
    say("MRec ad loaded");
}

void MobAdsNetwork::OnMRecAdFailedEvent(const std::string&, const AdError& errorInfo) {
    // Logged only; there is no retry counter for this format.
    say("MRec ad failed to load with error code: " + errorInfo.name);
}

void MobAdsNetwork::OnMRecAdClickedEvent(const std::string&, const AdInfo&) {
    say("MRec ad clicked");
}

void MobAdsNetwork::OnMRecAdRevenuePaidEvent(const std::string&, const AdInfo&) {
    say("MRec ad revenue paid");
}

void MobAdsNetwork::reflect(engine::TypeBuilder<MobAdsNetwork>& t) {
    t.field("isBannerShowing", &MobAdsNetwork::isBannerShowing)
        .field("isMRecShowing", &MobAdsNetwork::isMRecShowing)
        .field("interstitialRetryAttempt", &MobAdsNetwork::interstitialRetryAttempt)
        .field("rewardedRetryAttempt", &MobAdsNetwork::rewardedRetryAttempt)
        .field("rewardedInterstitialRetryAttempt", &MobAdsNetwork::rewardedInterstitialRetryAttempt)
        .field("initializedCalled", &MobAdsNetwork::initializedCalled)
        .field("hasUserConsent", &MobAdsNetwork::hasUserConsent)
        .method("InitializeAds", &MobAdsNetwork::InitializeAds)
        .method("setGDPR", &MobAdsNetwork::setGDPR)
        .method("setConsent", &MobAdsNetwork::setConsent)
        .method("LoadInterstitial", &MobAdsNetwork::LoadInterstitial)
        .method("ShowInterstitial", &MobAdsNetwork::ShowInterstitial)
        .method("LoadRewardedAd", &MobAdsNetwork::LoadRewardedAd)
        .method("OnSuccess", &MobAdsNetwork::OnSuccess)
        .method("LoadRewardedInterstitialAd", &MobAdsNetwork::LoadRewardedInterstitialAd)
        .method("ShowRewardedInterstitialAd", &MobAdsNetwork::ShowRewardedInterstitialAd)
        .method("showBanner", &MobAdsNetwork::showBanner)
        .method("hideBanner", &MobAdsNetwork::hideBanner)
        .method("ToggleBannerVisibility", &MobAdsNetwork::ToggleBannerVisibility)
        .method("showMREC", &MobAdsNetwork::showMREC)
        .method("hideMREC", &MobAdsNetwork::hideMREC)
        .method("ToggleMRecVisibility", &MobAdsNetwork::ToggleMRecVisibility);
}

}  // namespace services
