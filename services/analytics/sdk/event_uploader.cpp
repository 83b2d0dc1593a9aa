/*
 * Reads complete lines from a growing events file, wraps a batch of them in one JSON body and
 * posts it, keeping a byte offset of what was accepted. Control goes round between two threads:
 * poll() puts the offset in job_, work() passes it to upload(), and a later poll() takes the
 * result, moves and saves the offset and sets the time of the next try. busy_ admits one job at a
 * time, and sent_, failures_ and nextTry_ stay with the main thread, so they need no lock.
 */
#include "services/analytics/sdk/event_uploader.h"

#include <algorithm>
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

// Lets a quitting game end an upload under way at once.
int stopWhenAsked(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero return makes libcurl abort the transfer, so the destructor's join does not wait
    // for the timeout.
    return static_cast<const std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

}  // namespace

EventUploader::EventUploader(std::filesystem::path events, std::string endpoint)
    : events_(std::move(events)),
      state_(events_.parent_path() / "uploaded.json"),
      endpoint_(std::move(endpoint)) {
    nlohmann::json doc;
    std::string error;
    std::error_code ec;
    if (std::filesystem::exists(state_, ec)) {
        if (!engine::readJsonFile(state_, doc, error) || !doc.is_object() || !doc.contains("sentBytes") ||
            !doc["sentBytes"].is_number_unsigned())
            engine::Log::warn("analytics: " + state_.string() + ": " +
                              (error.empty() ? "expected {\"sentBytes\": N}" : error) +
                              "; sending the events file from its start");
        else
            sent_ = doc["sentBytes"].get<std::uint64_t>();
    }
    // A file shorter than what was sent is a new one.
    std::uint64_t size = std::filesystem::exists(events_, ec) ? std::filesystem::file_size(events_, ec) : 0;
    if (sent_ > size) sent_ = 0;
    // Started last, when sent_ and the members the thread uses are ready.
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

double EventUploader::retryDelay(int failures) {
    // One failure gives 2 s, three give 8 and five give 32; six would give 64 and are held at 60.
    // The cap on the exponent keeps the power small in a long run of failures.
    return std::min(kMaxRetrySeconds, std::pow(2.0, std::min(failures, 10)));
}

void EventUploader::poll(double now, bool online) {
    if (busy_) {
        std::optional<Result> r;
        {
            std::lock_guard lock(mutex_);
            r.swap(result_);
        }
        if (!r) return;
        busy_ = false;
        if (r->ok) {
            failures_ = 0;
            if (r->events > 0) {
                sent_ = r->end;
                ++accepted_;
                saveState();
                engine::Log::info("analytics: " + std::to_string(r->events) + " events uploaded");
                nextTry_ = now;  // more may be waiting
            } else {
                nextTry_ = now + kIdleSeconds;
            }
        } else {
            ++failures_;
            nextTry_ = now + retryDelay(failures_);
            engine::Log::warn("analytics: upload failed (" + r->error + "); next try in " +
                              std::to_string(static_cast<int>(retryDelay(failures_))) + " s");
        }
        return;
    }
    if (now < nextTry_) return;
    // Being offline counts as a failure without waking the worker, so a returning connection is
    // used only once the current delay has run out.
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

void EventUploader::saveState() {
    std::string error;
    if (!engine::writeFileAtomically(state_, nlohmann::json{{"sentBytes", sent_}}.dump() + "\n", error))
        engine::Log::error("analytics: cannot save the upload mark: " + error);
}

void EventUploader::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || job_; });
        if (stopping_) return;
        std::uint64_t from = *job_;
        // Cleared so that the job runs once. The lock is then released, as poll() would otherwise
        // stall a frame for the length of the upload.
        job_.reset();
        lock.unlock();
        Result r = upload(from);
        lock.lock();
        result_ = std::move(r);
    }
}

EventUploader::Result EventUploader::upload(std::uint64_t from) {
    Result r;
    r.end = from;
    // Complete lines only: the one the game may be writing right now waits for the next batch.
    std::ifstream in(events_, std::ios::binary);
    if (!in) {
        r.ok = true;
        return r;
    }
    in.seekg(static_cast<std::streamoff>(from));
    std::string body = "{\"firstByte\":" + std::to_string(from) + ",\"events\":[";
    std::string line;
    std::uint64_t at = from;
    while (r.events < kBatchEvents && std::getline(in, line)) {
        if (in.eof()) break;  // no newline yet
        // The 1 is the newline getline dropped. From offset 0, a line of 7 characters and its
        // newline put end at 8; an unfinished line after it leaves end there, and the next batch
        // starts at 8.
        at += line.size() + 1;
        if (line.empty()) continue;
        if (r.events > 0) body += ',';
        body += line;
        ++r.events;
        r.end = at;
    }
    body += "]}";
    // Nothing to send is a success with no events, which makes poll() wait the idle time instead
    // of a retry delay.
    if (r.events == 0) {
        r.ok = true;
        return r;
    }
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
    // libcurl keeps this pointer without copying, so body has to outlive the transfer.
    lib->easySetopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    lib->easySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    lib->easySetopt(curl, CURLOPT_WRITEFUNCTION, &discardBody);
    lib->easySetopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    // The function is variadic and converts nothing: these options are read as long, hence the L.
    lib->easySetopt(curl, CURLOPT_CONNECTTIMEOUT, 5L);
    lib->easySetopt(curl, CURLOPT_TIMEOUT, 15L);
    lib->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    // libcurl calls the progress function only when this is off.
    lib->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, &stopWhenAsked);
    lib->easySetopt(curl, CURLOPT_XFERINFODATA, &stopping_);
    CURLcode code = lib->easyPerform(curl);
    long status = 0;
    lib->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    lib->slistFreeAll(headers);
    lib->easyCleanup(curl);
    if (code != CURLE_OK)
        r.error = errbuf[0] ? errbuf : lib->easyStrerror(code);
    else if (status < 200 || status > 299)
        r.error = "the collector answered " + std::to_string(status);
    else
        r.ok = true;
    return r;
}

}  // namespace services
