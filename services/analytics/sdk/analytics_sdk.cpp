/*
 * Stamps events, decides whether each is recorded, kept or dropped, and drives the events file and
 * its uploader. The static calls meet in submit(), which drops the event after a decline, hands it
 * to the current SDK, or parks it in Orphans while there is none. An SDK in turn holds events in
 * waiting_ until beginRecording() opens the file and writes them out. Recording needs both a start
 * and no decline, in whichever order the two calls come; beginFrame() then keeps the file under
 * its cap and polls the uploader.
 */
#include "services/analytics/sdk/analytics_sdk.h"

#include <chrono>
#include <cstdio>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/assets/settings.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/registry/type_registry.h"
#include "services/analytics/sdk/event_uploader.h"

namespace services {

namespace {

// Events raised while no game has an SDK; the next SDK made takes them over.
constexpr size_t kMaxKept = 10000;
// Besides events, this remembers a start() and a decline that came before any SDK. The constructor
// takes them all over and resets them.
struct Orphans {
    std::vector<AnalyticsSdk::Event> events;
    bool startWanted = false;
    bool warnedFull = false;
    bool declined = false;
};
// A function-local static is built on first use, so this also works for a call made during static
// initialisation.
Orphans& orphans() {
    static Orphans o;
    return o;
}
// Returns a reference to the pointer, because the constructor and destructor assign through it.
AnalyticsSdk*& currentSdk() {
    static AnalyticsSdk* sdk = nullptr;
    return sdk;
}

// Wall-clock time, which can jump when the system clock is set; the sequence number is what gives
// the order of events.
std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The clock is mixed into the seed so that ids still differ between runs where random_device gives
// a repeating sequence.
std::string newSessionId() {
    std::random_device rd;
    std::mt19937_64 gen((static_cast<std::uint64_t>(rd()) << 32) ^ rd() ^
                        static_cast<std::uint64_t>(nowMs()));
    // Two 64-bit numbers as 16 hex digits each, plus the terminating zero.
    char buf[33];
    std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(gen()),
                  static_cast<unsigned long long>(gen()));
    return buf;
}

// The result includes the surrounding quotes, so callers add none. The text must be valid UTF-8,
// or dump() throws.
std::string quoted(const std::string& s) {
    return nlohmann::json(s).dump();
}

// Bounds the list by giving up the oldest event: with 10000 kept, the next one pushes out the
// first and the size stays 10000. `warned` limits the log to one line.
void keep(std::vector<AnalyticsSdk::Event>& list, AnalyticsSdk::Event event, bool& warned) {
    if (list.size() >= kMaxKept) {
        if (!warned)
            engine::Log::warn("analytics: too many events before the SDK started; the oldest are dropped");
        warned = true;
        list.erase(list.begin());
    }
    list.push_back(std::move(event));
}

}  // namespace

// These names go into the event's JSON without escaping, so they must stay free of quotes and
// backslashes. The same holds for the two functions below.
const char* progressionName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value outside the enum.
    return "?";
}

const char* adActionName(AdAction action) {
    switch (action) {
        case AdAction::Clicked:
            return "clicked";
        case AdAction::Show:
            return "show";
        case AdAction::FailedShow:
            return "failedshow";
        case AdAction::RewardReceived:
            return "rewardreceived";
    }
    return "?";
}

const char* adTypeName(AdType type) {
    switch (type) {
        case AdType::Video:
            return "video";
        case AdType::RewardedVideo:
            return "rewardedvideo";
        case AdType::Interstitial:
            return "interstitial";
        case AdType::Banner:
            return "banner";
    }
    return "?";
}

AnalyticsSdk::AnalyticsSdk(engine::Game& game)
    : game_(game), log_(game.dataDir() / "analytics" / "events.ndjson"), session_(newSessionId()) {
    currentSdk() = this;
    Orphans& o = orphans();
    // A moved-from vector has no guaranteed content, hence the clear() that follows.
    waiting_ = std::move(o.events);
    o.events.clear();
    o.warnedFull = false;
    // Must be taken over before begin() below, which would otherwise start recording for a player
    // who has declined.
    declined_ = o.declined;
    o.declined = false;
    if (o.startWanted) {
        o.startWanted = false;
        begin();
    }
}

AnalyticsSdk::~AnalyticsSdk() {
    // If a newer SDK was made before this one is destroyed, the pointer is already the newer one's
    // and must stay.
    if (currentSdk() == this) currentSdk() = nullptr;
}

void AnalyticsSdk::setConsent(bool granted) {
    if (AnalyticsSdk* s = current()) {
        s->applyConsent(granted);
        return;
    }
    // With no SDK the answer waits here for the next one. A start() already asked for is left
    // standing, so only the events are lost.
    Orphans& o = orphans();
    o.declined = !granted;
    if (!granted) o.events.clear();
}

void AnalyticsSdk::applyConsent(bool granted) {
    // Ignores an answer that changes nothing. Since declined_ starts false, a first "yes" ends
    // here too.
    if (granted == !declined_) return;
    declined_ = !granted;
    if (granted) {
        engine::Log::info("analytics: consent given");
        // started_ survives a decline, so renewed consent resumes recording by itself; before
        // start() only the flag changes.
        if (started_) beginRecording();
        return;
    }
    // Stops at once: an upload under way is cut off, nothing waits to be recorded later.
    engine::Log::info("analytics: declined; nothing is recorded or sent");
    waiting_.clear();
    // The uploader goes before the log is closed, as it works on that file. Session id and
    // sequence are left alone, so a resumed recording continues the numbering.
    uploader_.reset();
    recording_ = false;
    log_.close();
}

AnalyticsSdk& AnalyticsSdk::of(engine::Game& game) {
    if (AnalyticsSdk* s = game.subsystem<AnalyticsSdk>()) return *s;
    return game.addSubsystem(std::make_unique<AnalyticsSdk>(game));
}

AnalyticsSdk* AnalyticsSdk::current() {
    return currentSdk();
}

void AnalyticsSdk::start() {
    if (AnalyticsSdk* s = current())
        s->begin();
    else
        orphans().startWanted = true;
}

// started_ is set even after a decline; applyConsent() relies on it to know that recording should
// begin once consent is given.
void AnalyticsSdk::begin() {
    if (started_) return;
    started_ = true;
    if (!declined_) beginRecording();
}

void AnalyticsSdk::beginRecording() {
    if (recording_) return;
    recording_ = true;
    engine::Log::info("analytics: start");
    // Has to come before the first record(), which writes nothing while the file is closed.
    log_.open();
    Event start{"start", "", nowMs()};
    // The start event goes ahead of the kept ones and gets sequence 1 in a new session. Kept
    // events hold their own earlier times, so the times in the file may step back after it. Each
    // resumption after a decline adds another start event.
    record(start);
    for (Event& e : waiting_) record(e);
    waiting_.clear();
    // A missing or null endpoint simply means no upload. Any other value that is not a web link is
    // reported, and events still go to the file.
    if (const nlohmann::json* endpoint = engine::Settings::find("analytics.endpoint");
        endpoint && !endpoint->is_null()) {
        if (endpoint->is_string() && engine::Application::isWebLink(endpoint->get<std::string>()))
            uploader_ = std::make_unique<EventUploader>(log_.file(), endpoint->get<std::string>());
        else
            engine::Settings::report("analytics.endpoint",
                                     "expected an http:// or https:// address, got " + endpoint->dump());
    }
}

void AnalyticsSdk::record(Event& event) {
    // Counted before the file is checked, so events that could not be written leave a gap in the
    // numbers.
    ++seq_;
    if (!log_.isOpen()) return;
    const std::string seq = std::to_string(seq_);
    std::string line;
    line.reserve(128 + event.fields.size());
    // Joined by hand because event.fields is already JSON text; the session id is hex and the kind
    // a fixed word, so neither needs escaping. The third event of a session "ab12" would get
    // "seq":3 and "eventId":"ab12:3".
    line += "{\"session\":\"";
    line += session_;
    line += "\",\"seq\":";
    line += seq;
    // What a collector drops repeats by: a batch whose answer never arrived goes again.
    line += ",\"eventId\":\"";
    line += session_;
    line += ':';
    line += seq;
    line += "\",\"time\":";
    line += std::to_string(event.timeMs);
    line += ",\"kind\":\"";
    line += event.kind;
    line += '"';
    // "start" and "end" events have no fields; a comma here would make their line invalid JSON.
    if (!event.fields.empty()) {
        line += ',';
        line += event.fields;
    }
    // One object per line, so the file can be extended by appending alone.
    line += "}\n";
    log_.append(line);
}

void AnalyticsSdk::add(Event event) {
    // Only events from before the start get here, since submit() has already dropped those of a
    // declined player.
    if (!recording_) {
        keep(waiting_, std::move(event), warnedFull_);
        return;
    }
    record(event);
}

void AnalyticsSdk::submit(Event event, const std::string& logLine) {
    AnalyticsSdk* s = current();
    Orphans& o = orphans();
    // A declined player's events are not even written to the log.
    if (s ? s->declined_ : o.declined) return;
    engine::Log::info("analytics: " + logLine);
    // Stamped when raised, not when written, so an event that waits for the start keeps its true
    // time.
    event.timeMs = nowMs();
    if (s)
        s->add(std::move(event));
    else
        keep(o.events, std::move(event), o.warnedFull);
}

// Gives the fields without braces, for example "id":"LevelStart:LevelNO:7", for record() to place
// inside its object.
void AnalyticsSdk::addDesignEvent(const std::string& id) {
    submit(Event{"design", "\"id\":" + quoted(id)}, "design " + id);
}

void AnalyticsSdk::addProgressionEvent(ProgressionStatus status, const std::string& first,
                                       const std::string& second, int score) {
    submit(Event{"progression", std::string("\"status\":\"") + progressionName(status) +
                                    "\",\"first\":" + quoted(first) + ",\"second\":" + quoted(second) +
                                    ",\"score\":" + std::to_string(score)},
           std::string("progression ") + progressionName(status) + " " + first + " " + second + " " +
               std::to_string(score));
}

void AnalyticsSdk::addAdEvent(AdAction action, AdType type, const std::string& sdkName,
                              const std::string& placement) {
    submit(
        Event{"ad", std::string("\"action\":\"") + adActionName(action) + "\",\"adType\":\"" +
                        adTypeName(type) + "\",\"sdkName\":" + quoted(sdkName) +
                        ",\"placement\":" + quoted(placement)},
        std::string("ad ") + adActionName(action) + " " + adTypeName(type) + " " + sdkName + " " + placement);
}

// Only adds an "end" event; the session id stays and later events continue the sequence.
void AnalyticsSdk::endSession() {
    submit(Event{"end", ""}, "end visit");
}

// After a trim the uploader is told how much was dropped, because its offsets refer to the file as
// it was. While it is busy the file may stay over the cap until a later frame.
void AnalyticsSdk::beginFrame(engine::Game& game) {
    // The cap is kept between uploads: the worker reads the file by its offsets.
    if (log_.overCap() && !(uploader_ && uploader_->busy()))
        if (std::uint64_t dropped = log_.trim(); dropped > 0 && uploader_) uploader_->fileTrimmed(dropped);
    if (uploader_) uploader_->poll(game.app().online());
}

void AnalyticsSdk::quitting(engine::Game&) {
    if (uploader_) uploader_->finish();
}

void AnalyticsSdk::registerType() {
    // Looking the object up creates the SDK if the game has none yet. The properties have no
    // setter and are read-only.
    engine::Registry::instance().addStatic<AnalyticsSdk>(
        "AnalyticsSdk", [](engine::Game& g) { return &AnalyticsSdk::of(g); },
        [](engine::TypeBuilder<AnalyticsSdk>& t) {
            t.property<bool>(
                 "started", [](const AnalyticsSdk& s) { return s.started(); }, nullptr)
                .property<std::string>(
                    "sessionId", [](const AnalyticsSdk& s) { return s.sessionId(); }, nullptr)
                .property<int>(
                    "sequence", [](const AnalyticsSdk& s) { return static_cast<int>(s.sequence()); }, nullptr)
                .property<int>(
                    "waiting", [](const AnalyticsSdk& s) { return static_cast<int>(s.waiting()); }, nullptr)
                .property<bool>(
                    "declined", [](const AnalyticsSdk& s) { return s.declined(); }, nullptr)
                .property<bool>(
                    "recording", [](const AnalyticsSdk& s) { return s.recording(); }, nullptr);
        });
}

}  // namespace services
