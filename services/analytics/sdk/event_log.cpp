#include "services/analytics/sdk/event_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "engine/assets/json_file.h"
#include "engine/core/log.h"

namespace services {

namespace {

constexpr size_t kBlock = 64 * 1024;

// Reads `n` bytes at `at`; false on a short read or an error.
bool readAt(int fd, std::uint64_t at, char* out, size_t n) {
    while (n > 0) {
        const ssize_t got = ::pread(fd, out, n, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        n -= static_cast<size_t>(got);
        at += static_cast<std::uint64_t>(got);
    }
    return true;
}

// "2 MiB", "512 KiB", "300 bytes".
std::string sizeText(std::uint64_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

EventLog::EventLog(std::filesystem::path file, std::uint64_t maxBytes)
    : file_(std::move(file)), maxBytes_(std::max<std::uint64_t>(maxBytes, 2)) {}

EventLog::~EventLog() {
    close();
}

void EventLog::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool EventLog::open() {
    close();
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    // Opening a FIFO put in its place would block the start for ever, a device never end.
    if (std::filesystem::exists(file_, ec) && !std::filesystem::is_regular_file(file_, ec)) {
        engine::Log::error("analytics: " + file_.string() + " is not a regular file; events are not kept");
        return false;
    }
    if (!cutTornTail()) moveAside("no line ends in its last " + sizeText(maxBytes_));
    fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        engine::Log::error("analytics: cannot open " + file_.string() + ": " + std::strerror(errno) +
                           "; events are not kept");
        return false;
    }
    struct stat st {};
    size_ = ::fstat(fd_, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    if (overCap()) trim();
    return isOpen();
}

bool EventLog::cutTornTail() {
    const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;  // no file yet
    struct stat st {};
    const std::uint64_t size = ::fstat(fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    char last = '\n';
    if (size == 0 || !readAt(fd, size - 1, &last, 1) || last == '\n') {
        ::close(fd);
        return true;
    }
    // Back from the end a block at a time, never further than the cap: a line end further back
    // would keep nothing the cap lets stay. Reading the whole file to find it cost a 30 GB file
    // (what a power loss can leave) all the memory there was.
    std::vector<char> block(kBlock);
    const std::uint64_t floor = size > maxBytes_ ? size - maxBytes_ : 0;
    std::uint64_t end = size;
    std::uint64_t keep = 0;
    bool found = false;
    while (!found && end > floor) {
        const std::uint64_t start = std::max(floor, end > kBlock ? end - kBlock : 0);
        const size_t n = static_cast<size_t>(end - start);
        if (!readAt(fd, start, block.data(), n)) {
            ::close(fd);
            return false;
        }
        for (size_t i = n; i-- > 0;)
            if (block[i] == '\n') {
                keep = start + i + 1;
                found = true;
                break;
            }
        end = start;
    }
    ::close(fd);
    // A short file without a single line end is one torn line: cutting it leaves it empty.
    if (!found && floor > 0) return false;
    std::error_code ec;
    std::filesystem::resize_file(file_, keep, ec);
    engine::Log::warn("analytics: " + file_.string() + ": the last line was cut off by an earlier run (" +
                      std::to_string(size - keep) + " bytes); skipped");
    return true;
}

void EventLog::moveAside(const std::string& why) {
    std::filesystem::path aside = file_;
    aside += ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        std::filesystem::remove(file_, ec);
        engine::Log::warn("analytics: " + file_.string() + " cannot be mended (" + why +
                          ") and could not be moved aside, so it is removed; a new one is begun");
    } else {
        engine::Log::warn("analytics: " + file_.string() + " cannot be mended (" + why + "); moved to " +
                          aside.string() + ", a new one is begun");
    }
}

bool EventLog::append(const std::string& line) {
    if (fd_ < 0) return false;
    // One write per line: a kill loses at most the line being written.
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            engine::Log::error("analytics: cannot write " + file_.string() + ": " + std::strerror(errno));
            return false;
        }
        done += static_cast<size_t>(n);
    }
    size_ += line.size();
    return true;
}

std::uint64_t EventLog::trim() {
    if (fd_ < 0 || size_ <= maxBytes_ / 2) return 0;
    const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    // The newest half of the cap, from the first line that starts inside it.
    const std::uint64_t from = size_ - maxBytes_ / 2;
    std::string tail(static_cast<size_t>(size_ - from + 1), '\0');
    const bool read = readAt(fd, from - 1, tail.data(), tail.size());
    ::close(fd);
    if (!read) {
        engine::Log::error("analytics: cannot read " + file_.string() + " to drop its oldest events");
        return 0;
    }
    const size_t lineEnd = tail.find('\n');
    const size_t start = lineEnd == std::string::npos ? tail.size() : lineEnd + 1;
    std::string error;
    if (!engine::writeFileAtomically(file_, tail.substr(start), error)) {
        engine::Log::error("analytics: cannot drop the oldest events: " + error);
        return 0;
    }
    const std::uint64_t dropped = from - 1 + start;
    const std::uint64_t kept = size_ - dropped;
    close();
    fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0)
        engine::Log::error("analytics: cannot open " + file_.string() + ": " + std::strerror(errno) +
                           "; events are not kept");
    size_ = kept;
    engine::Log::info("analytics: " + file_.string() + " passed its cap of " + sizeText(maxBytes_) +
                      "; its oldest " + sizeText(dropped) + " of events were dropped");
    return dropped;
}

}  // namespace services
