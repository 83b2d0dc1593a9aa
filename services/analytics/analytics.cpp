/*
 * Builds event ids and fields from the game's moments and hands them to AnalyticsSdk. Levels,
 * screens, rewards and plain design events are dropped while a recording is played back;
 * initialize(), setConsent() and GameOver() are passed on regardless. The level methods share
 * progression(), which sends a progression event and then a design event through LogEvent().
 */
#include "services/analytics/analytics.h"

#include <charconv>
#include <cmath>

#include "engine/registry/type_registry.h"
#include "game/state/playback.h"
#include "services/analytics/sdk/analytics_sdk.h"

namespace services {

namespace {

// The shortest plain decimal that reads back as `value`: 7 gives "7", 0.25 gives "0.25".
std::string plainDecimal(float value) {
    // Negative zero equals 0 here; to_chars would write it as "-0".
    if (value == 0) return "0";  // also -0
    // Spelled out by hand so that a NaN of either sign gives the same text.
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    char buf[64];
    // Fixed format without a precision gives the fewest digits that round-trip and no exponent, so
    // 0.00001 stays "0.00001". The longest floats need about 50 characters, which fit the buffer;
    // the "0" is only a fallback.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// A level played back from its recording was reported when it was played.
bool reporting() {
    return !game::Playback::active;
}

// For level 7, LogLevelStart() sends status "start" with first "LevelStart", second "LevelNO" and
// score 7, then the design event "LevelStart:LevelNO:7".
void progression(ProgressionStatus status, const char* first, int levelNo) {
    if (!reporting()) return;
    AnalyticsSdk::addProgressionEvent(status, first, "LevelNO", levelNo);
    Analytics::LogEvent(first, "LevelNO", static_cast<float>(levelNo));
}

}  // namespace

std::string Analytics::designId(const std::string& eventCategory, const std::string& eventName, float value) {
    return eventCategory + ":" + eventName + ":" + plainDecimal(value);
}

void Analytics::initialize(bool) {
    AnalyticsSdk::start();
}

void Analytics::setConsent(bool granted) {
    AnalyticsSdk::setConsent(granted);
}

void Analytics::LogEvent(const std::string& eventCategory, const std::string& eventName, float value) {
    if (!reporting()) return;
    AnalyticsSdk::addDesignEvent(designId(eventCategory, eventName, value));
}

void Analytics::LogLevelStart(int levelNo) {
    progression(ProgressionStatus::Start, "LevelStart", levelNo);
}

void Analytics::LogLevelComplete(int levelNo) {
    progression(ProgressionStatus::Complete, "LevelComplete", levelNo);
}

void Analytics::LogLevelFail(int levelNo) {
    progression(ProgressionStatus::Fail, "LevelFail", levelNo);
}

// The id has two parts and no value: "MainMenu" becomes "screenName:MainMenu".
void Analytics::LogScreen(const std::string& screenName) {
    if (!reporting()) return;
    AnalyticsSdk::addDesignEvent("screenName:" + screenName);
}

// The scene travels in the event's sdkName field and the number, as text, in its placement field.
// rewardGivenToUser() fills them the same way.
void Analytics::rewardedVideoFailed(const std::string& scene, int value) {
    if (!reporting()) return;
    AnalyticsSdk::addAdEvent(AdAction::FailedShow, AdType::RewardedVideo, scene, std::to_string(value));
}

void Analytics::rewardGivenToUser(const std::string& scene, int value) {
    if (!reporting()) return;
    AnalyticsSdk::addAdEvent(AdAction::RewardReceived, AdType::RewardedVideo, scene, std::to_string(value));
}

// Not held back during playback, unlike the events above: the end of the visit concerns the run,
// not the level.
void Analytics::GameOver() {
    AnalyticsSdk::endSession();
}

void Analytics::registerType() {
    using A = Analytics;
    engine::Registry::instance().addStatic<A>(
        "Analytics", [](engine::Game&) { return nullptr; },
        [](engine::TypeBuilder<A>& t) {
            t.staticMethod("initialize", &A::initialize)
                .staticMethod("setConsent", &A::setConsent)
                .staticMethod("LogEvent", &A::LogEvent)
                .staticMethod("LogLevelStart", &A::LogLevelStart)
                .staticMethod("LogLevelComplete", &A::LogLevelComplete)
                .staticMethod("LogLevelFail", &A::LogLevelFail)
                .staticMethod("LogScreen", &A::LogScreen)
                .staticMethod("rewardedVideoFailed", &A::rewardedVideoFailed)
                .staticMethod("rewardGivenToUser", &A::rewardGivenToUser)
                .staticMethod("GameOver", &A::GameOver);
        });
}

}  // namespace services
