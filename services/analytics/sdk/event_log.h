#pragma once
// The events file on disk, analytics/events.ndjson: one JSON event a line, each appended with one
// write, so a kill loses at most the line being written. Opening it cuts off a line such a kill
// left without its newline, found by reading back from the end a block at a time (the file may be
// huge: a power loss can leave gigabytes of zeros); a file with no line end anywhere in its last
// stretch cannot be mended and is moved aside. The file is capped: once it passes `maxBytes`, the
// oldest lines are dropped and the newest half of the cap kept.

#include <cstdint>
#include <filesystem>
#include <string>

namespace services {

class EventLog {
  public:
    static constexpr std::uint64_t kMaxBytes = 2 * 1024 * 1024;

    explicit EventLog(std::filesystem::path file, std::uint64_t maxBytes = kMaxBytes);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Mends and caps the file and opens it for appending; false (logged) when events cannot be
    // kept (the path is not a regular file, or cannot be opened).
    bool open();
    void close();
    bool isOpen() const { return fd_ >= 0; }
    // Appends one whole line (ending in a newline).
    bool append(const std::string& line);

    // The file has passed its cap since it was last trimmed.
    bool overCap() const { return size_ > maxBytes_; }
    // Drops the oldest lines, keeping the newest ones that fit in half the cap. Returns how many
    // bytes went from the front of the file (0 when nothing did, or the file could not be
    // rewritten, which is logged).
    std::uint64_t trim();

    const std::filesystem::path& file() const { return file_; }
    std::uint64_t size() const { return size_; }
    std::uint64_t maxBytes() const { return maxBytes_; }

  private:
    // Cuts a line without its newline off the end; false when no line end is found within the
    // last `maxBytes` (nothing there could be kept) or the file cannot be read.
    bool cutTornTail();
    void moveAside(const std::string& why);

    const std::filesystem::path file_;
    const std::uint64_t maxBytes_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace services
