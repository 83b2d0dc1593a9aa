/*
 * Builds the ad settings from the engine's settings store. load() sends each path through
 * checkedSetting() with one of two validators; a missing or malformed value is reported and
 * becomes an empty string, so one bad entry does not stop the others from being read.
 */
#include "services/ads/ad_settings.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/settings.h"

namespace services {

namespace {

// The value at `path` when it is a string of the right form; otherwise reported and empty.
std::string checkedSetting(const std::string& path, bool (*valid)(const std::string&), const char* form) {
    const nlohmann::json* v = engine::Settings::find(path);
    if (!v) {
        engine::Settings::report(path, std::string("missing; expected ") + form);
        return {};
    }
    // The type test must come first: get<std::string>() throws on a JSON value that is not a
    // string.
    if (!v->is_string() || !valid(v->get<std::string>())) {
        engine::Settings::report(path, std::string("expected ") + form + ", got " + v->dump());
        return {};
    }
    return v->get<std::string>();
}

}  // namespace

bool AdSettings::isSdkKey(const std::string& s) {
    // The unsigned char parameter matters, because std::isalnum is undefined for negative values.
    return s.size() == 86 && std::all_of(s.begin(), s.end(), [](unsigned char c) {
               return std::isalnum(c) || c == '-' || c == '_';
           });
}

bool AdSettings::isAdUnitId(const std::string& s) {
    return s.size() == 16 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

AdSettings AdSettings::load() {
    constexpr const char* key = "86 letters, digits, '-' or '_'";
    constexpr const char* unit = "16 lowercase hexadecimal digits";
    AdSettings s;
    s.SdkKey = checkedSetting("ads.SdkKey", &isSdkKey, key);
    s.InterstitialAdUnitId = checkedSetting("ads.InterstitialAdUnitId", &isAdUnitId, unit);
    // Read before the fallback below copies it. The fallback applies only when the other entry is
    // absent; one that is present but malformed stays empty.
    s.RewardedAdUnitId = checkedSetting("ads.RewardedAdUnitId", &isAdUnitId, unit);
    // The rewarded interstitial shares the rewarded unit unless it has one of its own.
    s.RewardedInterstitialAdUnitId =
        engine::Settings::find("ads.RewardedInterstitialAdUnitId")
            ? checkedSetting("ads.RewardedInterstitialAdUnitId", &isAdUnitId, unit)
            : s.RewardedAdUnitId;
    s.BannerAdUnitId = checkedSetting("ads.BannerAdUnitId", &isAdUnitId, unit);
    s.MRecAdUnitId = checkedSetting("ads.MRecAdUnitId", &isAdUnitId, unit);
    return s;
}

}  // namespace services
