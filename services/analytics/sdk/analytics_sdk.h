#pragma once
// Our analytics SDK. The game raises design, progression and ad events and ends visits; the SDK
// stamps each with the time, this run's session id, a sequence number and the id made of the
// two, appends it to the events file (EventLog) and, when assets/settings.json names an
// `analytics.endpoint`, uploads the file in batches from a worker thread (EventUploader). Events
// raised before start() are kept and recorded once it runs. While the player has declined
// (setConsent(false)) nothing is kept, recorded or sent, and the events kept so far are dropped;
// consent given again resumes recording.
//
// The operations are static, like the facade above them: they reach the SDK of the running game
// (made on first use by AnalyticsSdk::of, or by the analytics object of the consent screen), or
// keep the events until one exists.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/subsystem.h"
#include "services/analytics/sdk/event_log.h"

namespace engine {
class Game;
}

namespace services {

class EventUploader;

enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { Clicked, Show, FailedShow, RewardReceived };
enum class AdType { Video, RewardedVideo, Interstitial, Banner };

const char* progressionName(ProgressionStatus status);
const char* adActionName(AdAction action);
const char* adTypeName(AdType type);

class AnalyticsSdk : public engine::Subsystem {
  public:
    explicit AnalyticsSdk(engine::Game& game);
    ~AnalyticsSdk() override;

    // The game's SDK, made on first use.
    static AnalyticsSdk& of(engine::Game& game);
    // The SDK of the running game, or null.
    static AnalyticsSdk* current();

    static void start();
    // The player's answer on the consent screen; until one is given the SDK records as started.
    static void setConsent(bool granted);
    static void addDesignEvent(const std::string& id);
    static void addProgressionEvent(ProgressionStatus status, const std::string& first,
                                    const std::string& second, int score);
    static void addAdEvent(AdAction action, AdType type, const std::string& sdkName,
                           const std::string& placement);
    static void endSession();

    // --- Inspection (tests, the console) ---
    bool started() const { return started_; }
    bool declined() const { return declined_; }
    // Started and not declined: events go to the file.
    bool recording() const { return recording_; }
    const std::string& sessionId() const { return session_; }
    std::uint64_t sequence() const { return seq_; }
    const std::filesystem::path& file() const { return log_.file(); }
    // Events kept until start().
    size_t waiting() const { return waiting_.size(); }
    // The uploader, while an endpoint is set and the SDK has started.
    const EventUploader* uploader() const { return uploader_.get(); }

    void beginFrame(engine::Game& game) override;
    // A clean quit waits a moment for the answer to an upload in flight.
    void quitting(engine::Game& game) override;

    static void registerType();

    struct Event {
        std::string kind;    // "start", "design", "progression", "ad", "end"
        std::string fields;  // the kind's own members, as JSON text without braces
        std::int64_t timeMs = 0;
    };

  private:
    static void submit(Event event, const std::string& logLine);
    void add(Event event);
    void record(Event& event);
    void begin();
    void applyConsent(bool granted);
    // Opens the file, records the start and what was kept, and starts the uploader.
    void beginRecording();

    engine::Game& game_;
    EventLog log_;
    std::string session_;
    std::uint64_t seq_ = 0;
    bool started_ = false;
    bool declined_ = false;
    bool recording_ = false;
    bool warnedFull_ = false;
    std::vector<Event> waiting_;
    std::unique_ptr<EventUploader> uploader_;
};

}  // namespace services
