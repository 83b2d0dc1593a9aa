#pragma once
// The named ad placements the screens call. Each forwards to the one live MobAdsNetwork; screens
// never see formats or unit ids. Stateless: the once-per-run start-up guard is
// GameConstants.firstTimeAdCheck.

namespace services {

class ZarnAdHandler {
  public:
    // Starts the ad SDK and then analytics, once per run; `consent` is not used.
    static void initializeSDK(bool consent);
    static void showBanner();
    static void showPlayButtonInterstitial();
    static void showExitInterstitial();
    static void showPauseMenuInterstitial();
    static void showSuccessInterstitial();
    static void showFailureInterstitial();
    static void showPauseInterstitial();
    static void hideBanner();
    static void loadInterstitial();
    static void loadConsoliRewaredVideo();
    static void showConsoliRewardedVideo();
    static bool isConsoliRewardedAvailable();
    static void showMREC();
    static void hideMREC();

    static void registerType();
};

}  // namespace services
