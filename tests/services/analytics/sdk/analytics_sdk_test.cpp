// Our analytics SDK: the events file survives a kill, and the uploads reach a local collector
// exactly once, through a collector that is down for a while and a restart of the game.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/assets/settings.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "services/analytics/sdk/analytics_sdk.h"
#include "services/analytics/sdk/event_uploader.h"
#include "tests/support/test_env.h"

using services::AnalyticsSdk;

namespace {

// Tries the SDK on real files, a killed child process and a local socket, then judges it by what
// is on disk and what a collector received. readEvents parses the events file and counts the lines
// that fail; expectCompleteAndNumbered checks that result session by session. gameAt opens a game
// on a data folder, so a second call on the same folder acts as a restart. Collector answers on
// its own thread while runUntil steps the game on the test's thread, and the two share state
// through atomics and a mutex.
struct FileLines {
    std::vector<nlohmann::json> events;
    int unreadable = 0;
};

// getline also hands back a last line that has no newline, so a torn tail is counted in unreadable
// instead of being lost. A file that does not exist gives no events and no unreadable lines.
FileLines readEvents(const std::filesystem::path& file) {
    FileLines out;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        try {
            out.events.push_back(nlohmann::json::parse(line));
        } catch (const nlohmann::json::exception&) {
            ++out.unreadable;
        }
    }
    return out;
}

std::unique_ptr<engine::Game> gameAt(const std::filesystem::path& dir) {
    engine::GameOptions o;
    o.dataDir = dir;
    return std::make_unique<engine::Game>(o);
}

// Every complete line reads back, numbered 1, 2, 3, ... within its session.
void expectCompleteAndNumbered(const FileLines& f) {
    EXPECT_EQ(f.unreadable, 0);
    std::map<std::string, std::uint64_t> last;
    for (const nlohmann::json& e : f.events) {
        // A session seen for the first time starts from 0, so its first event must be 1. The
        // reference writes back into the map: for 1, 2, 4 the check fails at 4 and goes on from
        // there, so one gap is reported once.
        std::uint64_t& seq = last[e["session"].get<std::string>()];
        EXPECT_EQ(e["seq"].get<std::uint64_t>(), seq + 1);
        seq = e["seq"].get<std::uint64_t>();
    }
}

TEST(AnalyticsSdk, AKillDuringABurstLeavesEveryCompletedEventReadable) {
    testing_support::TempDir dir;
    const std::filesystem::path file = dir.path() / "analytics" / "events.ndjson";
    engine::Log::setQuiet(true);
    // Forked before the parent builds a game. The child's loop has no exit, so it does not return
    // into the test runner.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto game = gameAt(dir.path());
        AnalyticsSdk::of(*game);
        AnalyticsSdk::start();
        for (long n = 0;; ++n) AnalyticsSdk::addDesignEvent("Burst:event:" + std::to_string(n));
    }
    // Killed in the middle of its burst, once it has written a good part of it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto written = [&] {
        std::error_code ec;
        auto size = std::filesystem::file_size(file, ec);
        return ec ? 0 : size;
    };
    while (written() < 256 * 1024 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::kill(child, SIGKILL);
    // waitpid returns once the child is gone, so the file can no longer grow while it is read
    // below.
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const FileLines before = readEvents(file);
    ASSERT_GT(before.events.size(), 1000u);

    // The next start cuts off a line the kill tore, if any, and goes on on a line of its own.
    auto game = gameAt(dir.path());
    AnalyticsSdk& sdk = AnalyticsSdk::of(*game);
    sdk.start();
    AnalyticsSdk::addDesignEvent("After:kill:1");
    const FileLines after = readEvents(file);
    expectCompleteAndNumbered(after);
    EXPECT_EQ(after.events.size(), before.events.size() - before.unreadable + 2);
    EXPECT_EQ(after.events.back()["id"], "After:kill:1");
}

TEST(AnalyticsSdk, AnEventsFileThatIsNotAFileIsReportedAndTheStartGoesOn) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "analytics");
    // Opened to be read, a FIFO blocked the start for ever.
    ASSERT_EQ(mkfifo((dir.path() / "analytics/events.ndjson").c_str(), 0600), 0);
    auto game = gameAt(dir.path());
    AnalyticsSdk& sdk = AnalyticsSdk::of(*game);
    engine::LogCapture log;
    sdk.start();
    EXPECT_TRUE(log.containsSubstring("events.ndjson is not a regular file; events are not kept"));
}

TEST(AnalyticsSdk, ATornLastLineIsSkippedWithOneWarningAndTheFileKept) {
    struct Case {
        const char* tail;
        int warnings;
    };
    const Case cases[] = {{"", 0}, {"{\"session\":\"dead\",\"seq\":3,\"ti", 1}, {"{", 1}};
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        const std::string good = R"({"session":"dead","seq":1,"time":1,"kind":"start"})"
                                 "\n"
                                 R"({"session":"dead","seq":2,"time":2,"kind":"design","id":"A:b:1"})"
                                 "\n";
        dir.write("analytics/events.ndjson", good + c.tail);
        auto game = gameAt(dir.path());
        AnalyticsSdk& sdk = AnalyticsSdk::of(*game);
        engine::LogCapture log;
        sdk.start();
        int warnings = 0;
        for (const std::string& l : log.lines()) warnings += l.find("was cut off") != std::string::npos;
        EXPECT_EQ(warnings, c.warnings) << c.tail;
        const FileLines f = readEvents(sdk.file());
        expectCompleteAndNumbered(f);
        // The two whole lines of session dead, plus the start record of the new session, whose
        // numbering begins again at 1.
        ASSERT_EQ(f.events.size(), 3u) << c.tail;
        EXPECT_EQ(f.events[1]["id"], "A:b:1");
        EXPECT_EQ(f.events[2]["kind"], "start");
    }
}

// A small HTTP collector on 127.0.0.1 that answers POSTs of event batches, or refuses them
// with 503 while it is down.
class Collector {
  public:
    Collector() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, and getsockname reads back which one. If bind
        // or listen fails, port_ stays 0 and no thread starts, which the upload test checks first.
        a.sin_port = 0;
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0) return;
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // The thread is joined before the socket is closed, because serve() polls and accepts on it
    // until it sees stop_. When idle that takes about 20 ms, the length of one poll.
    ~Collector() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }
    std::atomic<bool> down = false;
    std::vector<nlohmann::json> received() {
        std::lock_guard lock(mutex_);
        return events_;
    }
    int refused() const { return refused_; }

  private:
    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            handle(c);
            ::close(c);
        }
    }
    // Connections are served one at a time, so a client that stays silent for 2 s or closes early
    // is dropped with no reply and nothing recorded.
    void handle(int c) {
        std::string req;
        char buf[65536];
        size_t bodyAt = std::string::npos, length = 0;
        // The body length is unknown until the blank line is found; from then on reading runs
        // until the body is complete. With the blank line at index 120, bodyAt is 124 and a length
        // of 300 needs 424 bytes.
        while (bodyAt == std::string::npos || req.size() < bodyAt + length) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) return;
            ssize_t n = ::read(c, buf, sizeof buf);
            if (n <= 0) return;
            req.append(buf, static_cast<size_t>(n));
            if (bodyAt == std::string::npos && (bodyAt = req.find("\r\n\r\n")) != std::string::npos) {
                bodyAt += 4;
                size_t at = req.find("Content-Length: ");
                length = at == std::string::npos ? 0 : std::stoul(req.substr(at + 16));
            }
        }
        std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        if (down) {
            ++refused_;
            reply = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        } else {
            nlohmann::json batch = nlohmann::json::parse(req.substr(bodyAt, length));
            std::lock_guard lock(mutex_);
            // Stored before the 200 is written, so when the uploader learns that a batch was
            // accepted, received() already holds it.
            for (auto& e : batch["events"]) events_.push_back(e);
        }
        (void)!::write(c, reply.data(), reply.size());
    }
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_ = false;
    std::atomic<int> refused_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<nlohmann::json> events_;
};

// Runs frames (with a pause for the worker) until `done`; false after 20 s of wall-clock time.
template <class F>
bool runUntil(engine::Game& game, F done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is tried before the first frame, so one that already holds runs none.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        game.runFrame();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}

TEST(AnalyticsSdk, UploadsReachTheCollectorExactlyOnceThroughDowntimeAndARestart) {
    Collector collector;
    ASSERT_GT(collector.port(), 0);
    engine::Settings::loadText("settings.json", R"({"analytics": {"endpoint": "http://127.0.0.1:)" +
                                                    std::to_string(collector.port()) + R"(/collect"}})");
    testing_support::TempDir dir;
    engine::Log::setQuiet(true);
    collector.down = true;
    {
        auto game = gameAt(dir.path());
        AnalyticsSdk& sdk = AnalyticsSdk::of(*game);
        sdk.start();
        for (int i = 0; i < 250; ++i) AnalyticsSdk::addDesignEvent("First:run:" + std::to_string(i));
        ASSERT_NE(sdk.uploader(), nullptr);
        // Offline, nothing is tried; then refused twice, the events wait; up again, the first
        // batch goes and the game quits.
        game->app().setOnline(false);
        // Failures rise here without a request reaching the collector, which the refused count of
        // 0 confirms.
        ASSERT_TRUE(runUntil(*game, [&] { return sdk.uploader()->failures() >= 2; }));
        EXPECT_EQ(collector.refused(), 0);
        game->app().setOnline(true);
        ASSERT_TRUE(runUntil(*game, [&] { return collector.refused() >= 2; }));
        EXPECT_EQ(sdk.uploader()->sentBytes(), 0u);
        EXPECT_TRUE(collector.received().empty());
        collector.down = false;
        // One accepted batch is enough to leave the scope and destroy this game; whatever is still
        // unsent is left to the second game on the same folder.
        ASSERT_TRUE(runUntil(*game, [&] { return sdk.uploader()->acceptedBatches() >= 1; }));
    }
    {
        auto game = gameAt(dir.path());
        AnalyticsSdk& sdk = AnalyticsSdk::of(*game);
        sdk.start();
        for (int i = 0; i < 30; ++i) AnalyticsSdk::addDesignEvent("Second:run:" + std::to_string(i));
        // The size takes in the bytes of both runs, so the wait ends when sentBytes() reaches the
        // end of the whole file, not just of the second run's part.
        const std::uint64_t size = std::filesystem::file_size(sdk.file());
        ASSERT_TRUE(runUntil(*game, [&] { return sdk.uploader()->sentBytes() == size; }));
        // Nothing more goes out once everything is in.
        for (int i = 0; i < 600; ++i) game->runFrame();
    }
    const FileLines file = readEvents(dir.path() / "analytics" / "events.ndjson");
    // One start and 250 events from the first run, one start and 30 events from the second: 251 +
    // 31 = 282.
    ASSERT_EQ(file.events.size(), 282u);
    // Multisets keep duplicates, so an event sent twice makes the sides differ, while the order of
    // arrival does not matter. dump() writes object keys in sorted order, so equal events give
    // equal text.
    std::multiset<std::string> sent, kept;
    for (const auto& e : collector.received()) sent.insert(e.dump());
    for (const auto& e : file.events) kept.insert(e.dump());
    EXPECT_EQ(sent.size(), kept.size());
    EXPECT_TRUE(sent == kept);
    EXPECT_GE(collector.refused(), 2);
    engine::Settings::loadText("settings.json", "{}");
}

TEST(AnalyticsSdk, RetriesWaitLongerEachTimeUpToAMinute) {
    // The delay doubles until the cap: 5 failures give 32, and 6 would give 64 but are held to 60.
    // The count starts at 1, hence the index n - 1.
    const double expected[] = {2, 4, 8, 16, 32, 60, 60};
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(services::EventUploader::retryDelay(n), expected[n - 1]) << n;
}

}  // namespace
