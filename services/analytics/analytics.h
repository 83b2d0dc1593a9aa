#pragma once
// The game's reportable moments turned into analytics events. Every operation is static and the
// facade holds no state: the events go straight to the analytics SDK, which keeps those raised
// before it was started and sends them afterwards.

#include <string>

namespace services {

class Analytics {
  public:
    // Starts the analytics SDK; `val` is not used.
    static void initialize(bool val);
    // The player's answer on the consent screen: after a decline nothing is recorded or sent.
    static void setConsent(bool granted);
    // A design event "eventCategory:eventName:value", the value in its shortest plain decimal form.
    static void LogEvent(const std::string& eventCategory, const std::string& eventName, float value);
    // A progression event and the design event of the same level number.
    static void LogLevelStart(int levelNo);
    static void LogLevelComplete(int levelNo);
    static void LogLevelFail(int levelNo);
    static void LogScreen(const std::string& screenName);
    static void rewardedVideoFailed(const std::string& scene, int value);
    static void rewardGivenToUser(const std::string& scene, int value);
    // The current visit has ended.
    static void GameOver();

    // The design-event id LogEvent sends.
    static std::string designId(const std::string& eventCategory, const std::string& eventName, float value);
    static void registerType();
};

}  // namespace services
