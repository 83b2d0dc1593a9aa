#pragma once
// The named ad placements the screens call. Each forwards to the one live MobAdsNetwork; screens
// never see formats or unit ids. Stateless: the once-per-run start-up guard is
// GameConstants.firstTimeAdCheck.

namespace services {

class ZarnAdHandler {
  public:
    // Passes the consent screen's answer to both SDKs, every time it is given: after a decline
    // ads are not personalised and analytics records and sends nothing. The first answer of a
    // run also starts the ad SDK and then analytics.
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
