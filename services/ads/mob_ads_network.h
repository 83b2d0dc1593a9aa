#pragma once
// The only code that talks to the ad SDK: starts it (polling every 5 s of real time while the
// device is offline), keeps the three full-screen formats loaded with a backoff of its own, wires
// the banner and the MREC, and shows or hides ads on request. One instance lives for the whole
// run: the first survives scene loads, later copies destroy themselves at once.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/registry/type_registry.h"
#include "services/ads/ad_callback.h"

namespace services {

class AdSdk;
struct AdInfo;
struct AdError;
struct AdReward;
struct AdSdkConfiguration;

class MobAdsNetwork : public engine::Component {
  public:
    static engine::Ref<MobAdsNetwork> instance;

    bool isBannerShowing = false;
    bool isMRecShowing = false;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    int rewardedInterstitialRetryAttempt = 0;
    bool initializedCalled = false;
    AdCallback successAction;
    AdCallback failAction;
    // The player's answer on the consent screen, passed to the SDK as its user-consent flag: ads
    // are personalised only after an acceptance.
    bool hasUserConsent = false;

    void created() override;

    void InitializeAds();
    engine::Routine InitializeWithTimeDelay();
    void setGDPR();
    // A new answer: kept and passed to the SDK at once, started or not.
    void setConsent(bool granted);
    void LoadInterstitial();
    void ShowInterstitial();
    void LoadRewardedAd();
    void ShowRewardedAd(AdCallback Success, AdCallback Fail);
    void OnSuccess();
    void LoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();
    void showBanner();
    void hideBanner();
    void ToggleBannerVisibility();
    void showMREC();
    void hideMREC();
    void ToggleMRecVisibility();

    // The delay before the next load after `attempt` failures in a row: 2^min(6, attempt) s.
    static float retryDelay(int attempt);

    static void reflect(engine::TypeBuilder<MobAdsNetwork>& t);

  private:
    // The success of the latest request has fired: a reward the SDK reports again pays nothing.
    bool rewardPaid_ = false;

    AdSdk& sdk() const;
    void OnSdkInitializedEvent(const AdSdkConfiguration& config);
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeRewardedInterstitialAds();
    void InitializeBannerAds();
    void InitializeMRecAds();

    void OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnInterstitialFailedEvent(const std::string& adUnitId, const AdError& errorInfo);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, const AdError& errorInfo,
                                          const AdInfo& adInfo);
    void OnInterstitialDismissedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnInterstitialRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);

    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, const AdError& errorInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const AdError& errorInfo,
                                          const AdInfo& adInfo);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const AdReward& reward,
                                         const AdInfo& adInfo);
    void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);

    void OnRewardedInterstitialAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedInterstitialAdFailedEvent(const std::string& adUnitId, const AdError& errorInfo);
    void OnRewardedInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const AdError& errorInfo,
                                                      const AdInfo& adInfo);
    void OnRewardedInterstitialAdDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedInterstitialAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedInterstitialAdDismissedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedInterstitialAdReceivedRewardEvent(const std::string& adUnitId, const AdReward& reward,
                                                     const AdInfo& adInfo);
    void OnRewardedInterstitialAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);

    void OnBannerAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnBannerAdFailedEvent(const std::string& adUnitId, const AdError& errorInfo);
    void OnBannerAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);

    void OnMRecAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnMRecAdFailedEvent(const std::string& adUnitId, const AdError& errorInfo);
    void OnMRecAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnMRecAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);
};

}  // namespace services
