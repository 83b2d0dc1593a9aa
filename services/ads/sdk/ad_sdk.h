#pragma once
// Our ad-mediation SDK. It behaves as such SDKs do: it starts with a key, loads ad units after a
// latency, fills them or fails with a named error code as its fill rate decides, shows
// full-screen ads over the game until the player closes them, keeps a banner and an MREC on
// screen across scene changes, and reports all of it through events. Events are queued and
// delivered on the main thread at the start of a frame, never inside the call that caused them.
//
// The SDK belongs to the game (one per Game, made on first use), not to a scene. The game's side
// reaches it only through this interface.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/subsystem.h"

namespace engine {
class Game;
class Scene;
class SceneObject;
}  // namespace engine

namespace services {

class AdScreen;

enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, Banner, MRec };
inline constexpr int kAdFormatCount = 5;
const char* adFormatName(AdFormat format);

// What every event carries about the ad.
struct AdInfo {
    std::string adUnitId;
    std::string format;
    std::string networkName;
    std::string placement;
    double revenue = 0;
};

struct AdError {
    int code = 0;
    std::string name;  // the SDK's name of the code, as the wrapper logs it
};

struct AdReward {
    std::string label;
    int amount = 0;
};

struct AdSdkConfiguration {
    std::string countryCode;
};

enum class AdViewPosition { TopCenter, CenterLeft };

// A list of handlers the SDK calls with one event's arguments.
template <class... Args>
class AdEvent {
  public:
    using Handler = std::function<void(const Args&...)>;
    AdEvent& operator+=(Handler handler) {
        handlers_.push_back(std::move(handler));
        return *this;
    }
    void raise(const Args&... args) const {
        // By index and by copy: a handler may subscribe another one.
        for (size_t i = 0; i < handlers_.size(); ++i) {
            Handler h = handlers_[i];
            h(args...);
        }
    }
    size_t size() const { return handlers_.size(); }

  private:
    std::vector<Handler> handlers_;
};

// The events of one format (banner and MREC raise only some of them).
struct AdFormatEvents {
    AdEvent<std::string, AdInfo> loaded;
    AdEvent<std::string, AdError> loadFailed;
    AdEvent<std::string, AdError, AdInfo> displayFailed;
    AdEvent<std::string, AdInfo> displayed;
    AdEvent<std::string, AdInfo> clicked;
    AdEvent<std::string, AdInfo> hidden;
    AdEvent<std::string, AdReward, AdInfo> receivedReward;
    AdEvent<std::string, AdInfo> revenuePaid;
};

class AdSdk : public engine::Subsystem {
  public:
    // Error codes of failed loads and displays.
    enum ErrorCode {
        kNoFill = 1,
        kNoNetwork = 2,
        kNotInitialized = 3,
        kInvalidAdUnit = 4,
        kDisplayFailed = 5,
        kAlreadyShowing = 6,
    };
    static const char* errorName(int code);

    explicit AdSdk(engine::Game& game);
    ~AdSdk() override;

    // The game's SDK, made on first use.
    static AdSdk& of(engine::Game& game);

    // --- Start-up ---
    void setSdkKey(const std::string& key);
    void initialize();
    bool isInitialized() const { return initialized_; }
    AdEvent<AdSdkConfiguration> initialized;

    // --- Consent flags ---
    void setHasUserConsent(bool v) { hasUserConsent_ = v; }
    void setDoNotSell(bool v) { doNotSell_ = v; }
    void setIsAgeRestrictedUser(bool v) { ageRestricted_ = v; }
    bool hasUserConsent() const { return hasUserConsent_; }
    bool doNotSell() const { return doNotSell_; }
    bool isAgeRestrictedUser() const { return ageRestricted_; }

    // --- Full-screen formats ---
    void loadAd(AdFormat format, const std::string& adUnitId);
    bool isAdReady(AdFormat format, const std::string& adUnitId) const;
    void showAd(AdFormat format, const std::string& adUnitId);

    // --- Banner and MREC ---
    void createAdView(AdFormat format, const std::string& adUnitId, AdViewPosition position);
    void setAdViewBackgroundColor(AdFormat format, const std::string& adUnitId, engine::Color color);
    void showAdView(AdFormat format, const std::string& adUnitId);
    void hideAdView(AdFormat format, const std::string& adUnitId);
    bool isAdViewVisible(AdFormat format) const;

    AdFormatEvents& events(AdFormat format) { return events_[static_cast<int>(format)]; }

    // --- Steering and inspection (the console's AdSdk target, tests) ---
    float fill() const { return fill_; }
    void setFill(float fill);
    float latency() const { return latency_; }
    void setLatency(float seconds);
    // The format on screen as a full-screen ad ("Interstitial", "Rewarded", ...), or "none".
    std::string showing() const;
    struct Counts {
        int loads = 0, fills = 0, shows = 0, rewards = 0;
    };
    const Counts& counts(AdFormat format) const { return counts_[static_cast<int>(format)]; }
    // The player closes the full-screen ad on screen (an interstitial only once its close button
    // is up). Escape, Enter and the pad's B do the same ("Back" and "UiSubmit" let go).
    void close();
    // A rewarded ad on screen runs to its reward at once.
    void finish();
    // The player taps the full-screen ad on screen, the banner or the MREC.
    void click();
    void clickBanner();
    void clickMRec();
    // The next show fails to display.
    void failDisplay() { failNextDisplay_ = true; }
    // Loads under way.
    size_t loadsInFlight() const { return pending_.size(); }
    // Seconds of real time a rewarded video runs before its reward.
    static constexpr float kRewardedSeconds = 5.0f;
    // Seconds of real time before a banner or MREC that found no fill loads again.
    static constexpr float kViewRetrySeconds = 30.0f;
    // Seconds before an interstitial's close button appears.
    static constexpr float kCloseDelaySeconds = 3.0f;

    void beginFrame(engine::Game& game) override;
    // Escape, Enter or the pad's B close a full-screen ad whose close button is up.
    void animate(engine::Scene& scene) override;

    static void registerType();

  private:
    friend class AdScreen;
    struct Unit {
        std::string id;
        bool loading = false;
        bool ready = false;
    };
    struct PendingLoad {
        AdFormat format;
        std::string adUnitId;
        double due;  // real time
    };
    struct Showing {
        AdFormat format;
        std::string adUnitId;
        double since = 0;  // real time
        bool rewarded = false;
    };
    Unit& unit(AdFormat format, const std::string& adUnitId);
    const Unit* findUnit(AdFormat format, const std::string& adUnitId) const;
    AdInfo info(AdFormat format, const std::string& adUnitId) const;
    void post(std::function<void()> event);
    void completeLoad(const PendingLoad& load);
    void endShow();
    void grantReward();
    void updateScreen();
    AdScreen* screen();
    double now() const;
    void blockGame(bool block);
    bool closable() const;

    engine::Game& game_;
    std::string sdkKey_;
    bool initializing_ = false;
    bool initialized_ = false;
    bool hasUserConsent_ = false, doNotSell_ = false, ageRestricted_ = false;
    std::array<AdFormatEvents, kAdFormatCount> events_;
    std::array<Counts, kAdFormatCount> counts_{};
    std::vector<std::pair<AdFormat, Unit>> units_;
    std::vector<PendingLoad> pending_;
    std::deque<std::function<void()>> queue_;
    std::unique_ptr<Showing> showing_;
    bool failNextDisplay_ = false;
    bool audioWasPaused_ = false;
    float fill_ = 1.0f;
    float latency_ = 0.5f;
    std::uint32_t seed_ = 0;
    std::uint64_t draws_ = 0;
    struct View {
        std::string adUnitId;
        bool created = false;
        bool loaded = false;
        bool visible = false;
        AdViewPosition position = AdViewPosition::TopCenter;
        engine::Color background{0, 0, 0, 0};
    };
    View banner_, mrec_;
    engine::Ref<AdScreen> screen_;
};

}  // namespace services
