#include "services/analytics/sdk/event_uploader.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/json_file.h"
#include "engine/core/log.h"
#include "services/analytics/sdk/curl_library.h"

namespace services {

namespace {

// Without a write function libcurl prints the answer to standard output. Returning less than the
// full size would count as a write error.
size_t discardBody(char*, size_t size, size_t count, void*) {
    return size * count;
}

// Lets a game that is going an upload under way end it at once.
int stopWhenAsked(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero return makes libcurl abort the transfer, so the destructor's join does not wait
    // for the timeout.
    return static_cast<const std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

// Wall-clock seconds: the delays are the network's, and a headless game's clock runs as fast as
// its frames do (a collector slower than the timeout was asked again within milliseconds).
double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The id a collector can drop repeats by: the line's own, or (in lines written before events
// carried one) its session and number.
std::string eventIdOf(const nlohmann::json& e) {
    if (auto it = e.find("eventId"); it != e.end() && it->is_string()) return it->get<std::string>();
    auto session = e.find("session");
    auto seq = e.find("seq");
    if (session != e.end() && session->is_string() && seq != e.end() && seq->is_number_unsigned())
        return session->get<std::string>() + ":" + std::to_string(seq->get<std::uint64_t>());
    return {};
}

// An event line: a JSON object. Anything else (garbage a crash left, a hand edit) is skipped.
std::optional<nlohmann::json> parseEvent(const std::string& line) {
    nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
    if (e.is_discarded() || !e.is_object()) return std::nullopt;
    return e;
}

}  // namespace

EventUploader::EventUploader(std::filesystem::path events, std::string endpoint)
    : events_(std::move(events)),
      state_(events_.parent_path() / "uploaded.json"),
      endpoint_(std::move(endpoint)) {
    resume();
    worker_ = std::thread([this] { work(); });
}

EventUploader::~EventUploader() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that the worker cannot test the flag, miss the notice and then
        // sleep on. It is atomic because the transfer's callback reads it without the lock.
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void EventUploader::resume() {
    nlohmann::json doc;
    std::string error;
    std::error_code ec;
    if (std::filesystem::exists(state_, ec)) {
        if (!engine::readJsonFile(state_, doc, error) || !doc.is_object() || !doc.contains("sentBytes") ||
            !doc["sentBytes"].is_number_unsigned()) {
            engine::Log::warn("analytics: " + state_.string() + ": " +
                              (error.empty() ? "expected {\"sentBytes\": N, \"lastEvent\": ID}" : error) +
                              "; sending the events file from its start");
        } else {
            sent_ = doc["sentBytes"].get<std::uint64_t>();
            if (doc.contains("lastEvent") && doc["lastEvent"].is_string()) lastId_ = doc["lastEvent"];
        }
    }
    std::ifstream in(events_, std::ios::binary);
    const std::uint64_t size =
        std::filesystem::exists(events_, ec) ? std::filesystem::file_size(events_, ec) : 0;
    if (!lastId_.empty()) {
        // The line of the last event sent, wherever the file's trimming has moved it; gone with
        // the oldest lines, everything left came after it.
        std::uint64_t at = 0;
        std::uint64_t found = 0;
        for (std::string line; std::getline(in, line) && !in.eof();) {
            at += line.size() + 1;
            if (line.find(lastId_) == std::string::npos) continue;
            if (auto e = parseEvent(line); e && eventIdOf(*e) == lastId_) found = at;
        }
        if (found != sent_)
            engine::Log::info("analytics: the last event sent stands at byte " + std::to_string(found) +
                              " of the events file now; sending resumes there");
        sent_ = found;
    } else if (sent_ > size) {
        sent_ = 0;  // a file shorter than what was sent is a new one
    } else if (sent_ > 0) {
        // A mark inside a line would send the rest of it as an event: on to the next line start.
        in.seekg(static_cast<std::streamoff>(sent_ - 1));
        char before = '\n';
        if (in.get(before) && before != '\n') {
            std::string rest;
            std::getline(in, rest);
            const std::uint64_t next = in.eof() ? size : sent_ + rest.size() + 1;
            engine::Log::warn("analytics: " + state_.string() + ": byte " + std::to_string(sent_) +
                              " is inside a line; sending resumes at the next line, byte " +
                              std::to_string(next));
            sent_ = next;
        }
    }
    warnedUpTo_ = sent_;
}

double EventUploader::retryDelay(int failures) {
    // One failure gives 2 s, three give 8 and five give 32; six would give 64 and are held at 60.
    // The cap on the exponent keeps the power small in a long run of failures.
    return std::min(kMaxRetrySeconds, std::pow(2.0, std::min(failures, 10)));
}

void EventUploader::poll(bool online) {
    const double now = wallSeconds();
    if (busy_) {
        std::optional<Result> r;
        {
            std::lock_guard lock(mutex_);
            r.swap(result_);
        }
        if (r) take(std::move(*r), now);
        return;
    }
    if (finished_ || now < nextTry_) return;
    if (!online) {
        ++failures_;
        nextTry_ = now + retryDelay(failures_);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        job_ = sent_;
    }
    busy_ = true;
    wake_.notify_all();
}

void EventUploader::finish(double seconds) {
    finished_ = true;
    if (!busy_) return;
    std::optional<Result> r;
    {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return result_.has_value(); });
        r.swap(result_);
    }
    if (r)
        take(std::move(*r), wallSeconds());
    else
        engine::Log::warn("analytics: the collector gave no answer within " +
                          std::to_string(static_cast<int>(seconds)) +
                          " s of the quit; its batch goes again next time");
}

void EventUploader::fileTrimmed(std::uint64_t bytes) {
    sent_ = sent_ > bytes ? sent_ - bytes : 0;
    warnedUpTo_ = warnedUpTo_ > bytes ? warnedUpTo_ - bytes : 0;
    saveState();
}

void EventUploader::take(Result r, double now) {
    busy_ = false;
    for (std::uint64_t at : r.skipped)
        if (at >= warnedUpTo_)
            engine::Log::warn("analytics: " + events_.string() + ": the line at byte " + std::to_string(at) +
                              " is not an event; skipped");
    warnedUpTo_ = std::max(warnedUpTo_, r.end);
    using Outcome = Result::Outcome;
    if (r.outcome == Outcome::Failed) {
        ++failures_;
        nextTry_ = now + retryDelay(failures_);
        engine::Log::warn("analytics: upload failed (" + r.error + "); next try in " +
                          std::to_string(static_cast<int>(retryDelay(failures_))) + " s");
        return;
    }
    failures_ = 0;
    if (r.outcome == Outcome::Nothing) {
        nextTry_ = now + kIdleSeconds;
        return;
    }
    sent_ = r.end;
    if (!r.lastId.empty()) lastId_ = r.lastId;
    saveState();
    nextTry_ = now;  // more may be waiting
    if (r.outcome == Outcome::Accepted) {
        ++accepted_;
        engine::Log::info("analytics: " + std::to_string(r.events) + " events uploaded");
    } else if (r.outcome == Outcome::Refused) {
        // Sent again it would be refused again, and every later event would wait behind it.
        ++refused_;
        engine::Log::warn("analytics: " + r.error + "; its " + std::to_string(r.events) +
                          " events are dropped");
    }
}

void EventUploader::saveState() {
    nlohmann::json doc{{"sentBytes", sent_}};
    if (!lastId_.empty()) doc["lastEvent"] = lastId_;
    std::string error;
    if (!engine::writeFileAtomically(state_, doc.dump() + "\n", error))
        engine::Log::error("analytics: cannot save the upload mark: " + error);
}

void EventUploader::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || job_; });
        if (stopping_) return;
        std::uint64_t from = *job_;
        job_.reset();
        lock.unlock();
        Result r = upload(from);
        lock.lock();
        result_ = std::move(r);
        // A quit may be waiting for it.
        wake_.notify_all();
    }
}

EventUploader::Result EventUploader::upload(std::uint64_t from) {
    using Outcome = Result::Outcome;
    Result r;
    r.end = from;
    std::ifstream in(events_, std::ios::binary);
    if (!in) return r;
    in.seekg(static_cast<std::streamoff>(from));
    std::string body = "{\"firstByte\":" + std::to_string(from) + ",\"events\":[";
    std::string line;
    std::uint64_t at = from;
    // Complete lines only: the one the game may be writing right now waits for the next batch.
    while (r.events < kBatchEvents && std::getline(in, line) && !in.eof()) {
        const std::uint64_t start = at;
        at += line.size() + 1;
        r.end = at;
        if (line.empty()) continue;
        const std::optional<nlohmann::json> event = parseEvent(line);
        if (!event) {
            r.skipped.push_back(start);
            continue;
        }
        if (r.events > 0) body += ',';
        body += line;
        ++r.events;
        if (std::string id = eventIdOf(*event); !id.empty()) r.lastId = std::move(id);
    }
    body += "]}";
    if (r.events == 0) {
        r.outcome = r.end > from ? Outcome::Skipped : Outcome::Nothing;
        return r;
    }
    r.outcome = Outcome::Failed;
    const CurlLibrary* lib = CurlLibrary::get(r.error);
    if (!lib) return r;
    CURL* curl = lib->easyInit();
    if (!curl) {
        r.error = "no HTTP client";
        return r;
    }
    curl_slist* headers = lib->slistAppend(nullptr, "Content-Type: application/json");
    headers = lib->slistAppend(headers, "Expect:");  // send the body at once, without asking first
    char errbuf[CURL_ERROR_SIZE] = {};
    lib->easySetopt(curl, CURLOPT_URL, endpoint_.c_str());
    lib->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib->easySetopt(curl, CURLOPT_HTTPHEADER, headers);
    lib->easySetopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    lib->easySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    lib->easySetopt(curl, CURLOPT_WRITEFUNCTION, &discardBody);
    lib->easySetopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    lib->easySetopt(curl, CURLOPT_CONNECTTIMEOUT, 5L);
    lib->easySetopt(curl, CURLOPT_TIMEOUT, 15L);
    lib->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, &stopWhenAsked);
    lib->easySetopt(curl, CURLOPT_XFERINFODATA, &stopping_);
    const CURLcode code = lib->easyPerform(curl);
    long status = 0;
    lib->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    lib->slistFreeAll(headers);
    lib->easyCleanup(curl);
    if (code != CURLE_OK) {
        r.error = errbuf[0] ? errbuf : lib->easyStrerror(code);
    } else if (status >= 200 && status <= 299) {
        r.outcome = Outcome::Accepted;
    } else if (status >= 400 && status <= 499 && status != 408 && status != 429) {
        // The batch itself is at fault; "too many requests" and "request timeout" are the
        // collector's moment, and wait like any failure.
        r.outcome = Outcome::Refused;
        r.error = "the collector refused a batch (" + std::to_string(status) + ")";
    } else {
        r.error = "the collector answered " + std::to_string(status);
    }
    return r;
}

}  // namespace services
