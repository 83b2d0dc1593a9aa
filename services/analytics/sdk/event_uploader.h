#pragma once
// Sends the events file to the collector in batches, from a worker thread of its own: the main
// thread only hands out a job and, at the start of a later frame, takes the result back. What
// the collector has accepted is remembered as a byte offset into the file, saved beside it, so
// no accepted event is sent again, also after a restart. A failed upload, or one the device is
// offline for, keeps its events and is retried after a growing delay.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace services {

class EventUploader {
  public:
    static constexpr size_t kBatchEvents = 100;
    static constexpr double kIdleSeconds = 2;
    static constexpr double kMaxRetrySeconds = 60;

    EventUploader(std::filesystem::path events, std::string endpoint);
    ~EventUploader();
    EventUploader(const EventUploader&) = delete;
    EventUploader& operator=(const EventUploader&) = delete;

    // Main thread, once a frame: takes back a finished upload and starts the next one when due.
    void poll(double now, bool online);

    std::uint64_t sentBytes() const { return sent_; }
    bool busy() const { return busy_; }
    int failures() const { return failures_; }
    int acceptedBatches() const { return accepted_; }
    // The delay before the next try after `failures` failures in a row.
    static double retryDelay(int failures);

    struct Result {
        bool ok = false;
        std::uint64_t end = 0;  // offset after the last event sent
        size_t events = 0;
        std::string error;
    };

  private:
    void work();
    Result upload(std::uint64_t from);
    void saveState();

    const std::filesystem::path events_;
    const std::filesystem::path state_;
    const std::string endpoint_;
    std::uint64_t sent_ = 0;
    bool busy_ = false;
    int failures_ = 0;
    int accepted_ = 0;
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
