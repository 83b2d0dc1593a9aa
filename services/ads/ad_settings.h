#pragma once
// The wrapper's deployment settings: the SDK key and the five ad-unit ids, read from the "ads"
// section of assets/settings.json. A value of the wrong form is reported with its place in the
// file and left empty, so the SDK refuses it as it would a bad id.

#include <string>

namespace services {

struct AdSettings {
    std::string SdkKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string RewardedInterstitialAdUnitId;
    std::string BannerAdUnitId;
    std::string MRecAdUnitId;

    // Reads and checks the settings as they are now.
    static AdSettings load();
    // 86 characters of letters, digits, '-' and '_'.
    static bool isSdkKey(const std::string& s);
    // 16 lowercase hexadecimal digits.
    static bool isAdUnitId(const std::string& s);
};

}  // namespace services
