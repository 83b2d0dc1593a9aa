#pragma once
// Sends the events file to the collector in batches, from a worker thread of its own: the main
// thread only hands out a job and, at the start of a later frame, takes the result back. What
// the collector has taken is remembered in analytics/uploaded.json beside the file: the offset
// after the last line sent and that event's id, so that nothing taken is sent again, also after a
// restart or after the file has dropped its oldest lines. Only whole lines that are events go out
// (any other line is skipped with a warning); a batch the collector refuses as bad (4xx) is
// dropped with a log line; one that fails (no answer, a timeout, 5xx, or offline) waits a growing
// delay of wall-clock time and goes again. Each event carries an id the collector can drop
// repeats by, for the answer a kill (or a quit that could not wait for it) never saw.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace services {

class EventUploader {
  public:
    static constexpr size_t kBatchEvents = 100;
    static constexpr double kIdleSeconds = 2;
    static constexpr double kMaxRetrySeconds = 60;
    // How long a clean quit waits for the answer to a batch in flight.
    static constexpr double kQuitWaitSeconds = 3;

    EventUploader(std::filesystem::path events, std::string endpoint);
    // Cuts off an upload under way at once (its events go again next time).
    ~EventUploader();
    EventUploader(const EventUploader&) = delete;
    EventUploader& operator=(const EventUploader&) = delete;

    // Main thread, once a frame: takes back a finished upload and starts the next one when due.
    void poll(bool online);
    // At a clean quit: waits up to `seconds` for the batch in flight and keeps what the collector
    // answered, so a batch it took is not sent again by the next run; starts nothing more.
    void finish(double seconds = kQuitWaitSeconds);
    // The file has lost `bytes` from its front (its oldest lines, to the cap); only while not busy.
    void fileTrimmed(std::uint64_t bytes);

    std::uint64_t sentBytes() const { return sent_; }
    bool busy() const { return busy_; }
    int failures() const { return failures_; }
    int acceptedBatches() const { return accepted_; }
    int refusedBatches() const { return refused_; }
    // The delay before the next try after `failures` failures in a row.
    static double retryDelay(int failures);

    struct Result {
        enum class Outcome { Nothing, Skipped, Accepted, Refused, Failed };
        Outcome outcome = Outcome::Nothing;
        std::uint64_t end = 0;  // offset after the last line the batch covered
        size_t events = 0;
        std::string lastId;  // id of the last event in the batch
        // Offsets of the lines that were not events.
        std::vector<std::uint64_t> skipped;
        std::string error;
    };

  private:
    void work();
    Result upload(std::uint64_t from);
    void take(Result r, double now);
    // Where sending resumes, from the saved mark: after the line of its last event, wherever
    // that line now stands; from a mark without one, the next line start at or after its offset.
    void resume();
    void saveState();

    const std::filesystem::path events_;
    const std::filesystem::path state_;
    const std::string endpoint_;
    std::uint64_t sent_ = 0;
    std::string lastId_;
    std::uint64_t warnedUpTo_ = 0;
    bool busy_ = false;
    bool finished_ = false;
    int failures_ = 0;
    int accepted_ = 0;
    int refused_ = 0;
    double nextTry_ = 0;

    // Shared with the worker.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<std::uint64_t> job_;
    std::optional<Result> result_;
    std::atomic<bool> stopping_ = false;
    std::thread worker_;
};

}  // namespace services
