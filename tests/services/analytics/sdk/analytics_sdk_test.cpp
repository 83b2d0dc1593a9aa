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
#include <map>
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

struct FileLines {
    // Complete lines (ended by a line end) that read as JSON, and those that do not.
    std::vector<nlohmann::json> events;
    int unreadable = 0;
    // A last line without its line end: what a kill mid-write leaves, whatever it holds.
    bool torn = false;
};

FileLines readEvents(const std::filesystem::path& file) {
    FileLines out;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (in.eof()) {
            out.torn = true;
            break;
        }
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
    EXPECT_FALSE(f.torn);
    std::map<std::string, std::uint64_t> last;
    for (const nlohmann::json& e : f.events) {
        std::uint64_t& seq = last[e["session"].get<std::string>()];
        EXPECT_EQ(e["seq"].get<std::uint64_t>(), seq + 1);
        seq = e["seq"].get<std::uint64_t>();
    }
}

TEST(AnalyticsSdk, AKillDuringABurstLeavesEveryCompletedEventReadable) {
    testing_support::TempDir dir;
    const std::filesystem::path file = dir.path() / "analytics" / "events.ndjson";
    engine::Log::setQuiet(true);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    auto written = [&] {
        std::error_code ec;
        auto size = std::filesystem::file_size(file, ec);
        return ec ? 0 : size;
    };
    // The burst stays under the file's cap, past which the next start would rightly drop the
    // oldest events: a parent woken late on a loaded machine let it run past 2 MiB.
    const std::uint64_t burst = services::EventLog::kMaxBytes / 2;
    if (child == 0) {
        auto game = gameAt(dir.path());
        AnalyticsSdk::of(*game);
        AnalyticsSdk::start();
        for (long n = 0; written() < burst; ++n)
            AnalyticsSdk::addDesignEvent("Burst:event:" + std::to_string(n));
        for (;;) ::pause();
    }
    // Killed in the middle of its burst (or, on a slow machine, just after it), once it has
    // written a good part of it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (written() < burst / 4 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const FileLines before = readEvents(file);
    ASSERT_GT(before.events.size(), 1000u);
    // Only the line the kill was writing can be torn, and it is the last.
    EXPECT_EQ(before.unreadable, 0);

    // The next start cuts off a line the kill tore, if any, and goes on on a line of its own.
    auto game = gameAt(dir.path());
    AnalyticsSdk& sdk = AnalyticsSdk::of(*game);
    sdk.start();
    AnalyticsSdk::addDesignEvent("After:kill:1");
    const FileLines after = readEvents(file);
    expectCompleteAndNumbered(after);
    // Every complete event is kept, and the start and the new event follow them.
    EXPECT_EQ(after.events.size(), before.events.size() + 2);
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

// A small HTTP collector on 127.0.0.1 that takes POSTs of event batches. It can be down (503),
// refuse every batch as bad (400), hang up without an answer, or take a while to answer; it
// keeps every event it took, and counts the requests it saw.
class Collector {
  public:
    enum class Mode { Take, Down, Refuse, HangUp };
    Collector() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0) return;
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~Collector() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }
    // Points the game's settings at this collector.
    void useForAnalytics() const {
        engine::Settings::loadText("settings.json", R"({"analytics": {"endpoint": "http://127.0.0.1:)" +
                                                        std::to_string(port_) + R"(/collect"}})");
    }
    std::atomic<Mode> mode = Mode::Take;
    std::atomic<int> answerAfterMs = 0;
    std::vector<nlohmann::json> received() {
        std::lock_guard lock(mutex_);
        return events_;
    }
    int requests() const { return requests_; }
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
    void handle(int c) {
        std::string req;
        char buf[65536];
        size_t bodyAt = std::string::npos, length = 0;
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
        ++requests_;
        const Mode m = mode;
        if (m == Mode::HangUp) return;
        std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        if (m == Mode::Down) {
            ++refused_;
            reply = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        } else if (m == Mode::Refuse) {
            ++refused_;
            reply = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        } else {
            // Taken as soon as it has arrived; the answer may take a while to go back.
            nlohmann::json batch = nlohmann::json::parse(req.substr(bodyAt, length));
            std::lock_guard lock(mutex_);
            for (auto& e : batch["events"]) events_.push_back(e);
        }
        if (answerAfterMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(answerAfterMs.load()));
        (void)!::write(c, reply.data(), reply.size());
    }
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_ = false;
    std::atomic<int> requests_ = 0;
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

// Quits as the game does: the quit pass runs at the end of the next frame.
void quitCleanly(engine::Game& game) {
    game.quit();
    game.runFrame();
    ASSERT_TRUE(game.hasQuit());
}

// How many times the collector took each event, by its id.
std::map<std::string, int> takenById(Collector& collector) {
    std::map<std::string, int> taken;
    for (const nlohmann::json& e : collector.received()) ++taken[e["eventId"].get<std::string>()];
    return taken;
}

TEST(AnalyticsSdk, UploadsReachTheCollectorExactlyOnceThroughDowntimeAndARestart) {
    Collector collector;
    ASSERT_GT(collector.port(), 0);
    collector.useForAnalytics();
    testing_support::TempDir dir;
    engine::Log::setQuiet(true);
    collector.mode = Collector::Mode::Down;
    {
        auto game = gameAt(dir.path());
        AnalyticsSdk& sdk = AnalyticsSdk::of(*game);
        sdk.start();
        for (int i = 0; i < 250; ++i) AnalyticsSdk::addDesignEvent("First:run:" + std::to_string(i));
        ASSERT_NE(sdk.uploader(), nullptr);
        // Offline, nothing is tried; then refused, the events wait; up again, the first batch
        // goes and the game quits.
        game->app().setOnline(false);
        ASSERT_TRUE(runUntil(*game, [&] { return sdk.uploader()->failures() >= 1; }));
        EXPECT_EQ(collector.requests(), 0);
        game->app().setOnline(true);
        ASSERT_TRUE(runUntil(*game, [&] { return collector.refused() >= 1; }));
        EXPECT_EQ(sdk.uploader()->sentBytes(), 0u);
        EXPECT_TRUE(collector.received().empty());
        collector.mode = Collector::Mode::Take;
        ASSERT_TRUE(runUntil(*game, [&] { return sdk.uploader()->acceptedBatches() >= 1; }));
    }
    {
        auto game = gameAt(dir.path());
        AnalyticsSdk& sdk = AnalyticsSdk::of(*game);
        sdk.start();
        for (int i = 0; i < 30; ++i) AnalyticsSdk::addDesignEvent("Second:run:" + std::to_string(i));
        const std::uint64_t size = std::filesystem::file_size(sdk.file());
        ASSERT_TRUE(runUntil(*game, [&] { return sdk.uploader()->sentBytes() == size; }));
        // Nothing more goes out once everything is in.
        for (int i = 0; i < 600; ++i) game->runFrame();
    }
    const FileLines file = readEvents(dir.path() / "analytics" / "events.ndjson");
    ASSERT_EQ(file.events.size(), 282u);
    std::multiset<std::string> sent, kept;
    for (const auto& e : collector.received()) sent.insert(e.dump());
    for (const auto& e : file.events) kept.insert(e.dump());
    EXPECT_EQ(sent.size(), kept.size());
    EXPECT_TRUE(sent == kept);
    EXPECT_GE(collector.refused(), 1);
    engine::Settings::loadText("settings.json", "{}");
}

// Thirty short sessions, each quit cleanly while a batch is on its way to a collector that takes
// a moment to answer: the quit waits for the answer and keeps it, so the next session does not
// send the batch again (it was taken up to thirty times).
TEST(AnalyticsSdk, CleanQuitsNeverSendABatchTwice) {
    Collector collector;
    ASSERT_GT(collector.port(), 0);
    collector.useForAnalytics();
    collector.answerAfterMs = 150;
    testing_support::TempDir dir;
    engine::Log::setQuiet(true);
    size_t recorded = 0;
    for (int session = 0; session < 30; ++session) {
        auto game = gameAt(dir.path());
        AnalyticsSdk& sdk = AnalyticsSdk::of(*game);
        sdk.start();
        for (int i = 0; i < 3; ++i)
            AnalyticsSdk::addDesignEvent("Session:" + std::to_string(session) + ":" + std::to_string(i));
        recorded += 4;  // with the start
        ASSERT_TRUE(runUntil(*game, [&] { return sdk.uploader()->busy(); }));
        quitCleanly(*game);
    }
    // One more session, left to send what is left.
    {
        auto game = gameAt(dir.path());
        AnalyticsSdk& sdk = AnalyticsSdk::of(*game);
        sdk.start();
        ++recorded;
        const std::uint64_t size = std::filesystem::file_size(sdk.file());
        ASSERT_TRUE(
            runUntil(*game, [&] { return sdk.uploader()->sentBytes() == size && !sdk.uploader()->busy(); }));
    }
    const std::map<std::string, int> taken = takenById(collector);
    EXPECT_EQ(taken.size(), recorded);
    for (const auto& [id, times] : taken) EXPECT_EQ(times, 1) << id;
    engine::Settings::loadText("settings.json", "{}");
}

// A collector that fails every time is asked again after 2 s of wall-clock time, then 4 s, ...:
// a game running its frames flat out (a headless one does) asked it again within milliseconds.
TEST(AnalyticsSdk, FailuresWaitInWallClockTimeHoweverFastTheFramesRun) {
    Collector collector;
    ASSERT_GT(collector.port(), 0);
    collector.useForAnalytics();
    collector.mode = Collector::Mode::HangUp;
    testing_support::TempDir dir;
    engine::Log::setQuiet(true);
    auto game = gameAt(dir.path());
    AnalyticsSdk& sdk = AnalyticsSdk::of(*game);
    sdk.start();
    AnalyticsSdk::addDesignEvent("Waits:for:1");
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3000);
    while (std::chrono::steady_clock::now() < until) game->runFrame();
    // At 0 s and 2 s; the next is due at 6 s.
    EXPECT_EQ(collector.requests(), 2);
    EXPECT_EQ(sdk.uploader()->failures(), 2);
    engine::Settings::loadText("settings.json", "{}");
}

// Garbage in the file, and a mark pointing into the middle of a line, went into the body as they
// were: the collector refused the body (400) for ever and no later event was sent. Now a line
// that is not an event is skipped with one warning, a mark inside a line moves on to the next
// line, and a batch the collector refuses is dropped with a log line.
TEST(AnalyticsSdk, BadLinesAndRefusedBatchesNeverHoldTheQueueUp) {
    Collector collector;
    ASSERT_GT(collector.port(), 0);
    collector.useForAnalytics();
    testing_support::TempDir dir;
    engine::Log::setQuiet(true);
    const std::string good1 =
        R"({"session":"old","seq":1,"eventId":"old:1","time":1,"kind":"design","id":"A:b:1"})";
    const std::string good2 =
        R"({"session":"old","seq":2,"eventId":"old:2","time":2,"kind":"design","id":"A:b:2"})";
    // The mark points at the middle of the first line.
    dir.write("analytics/events.ndjson", good1 + "\n" + "\x01garbage{\n" + "[1, 2]\n" + good2 + "\n");
    dir.write("analytics/uploaded.json", R"({"sentBytes": 10})");
    {
        auto game = gameAt(dir.path());
        AnalyticsSdk& sdk = AnalyticsSdk::of(*game);
        engine::LogCapture log;
        sdk.start();
        const std::uint64_t size = std::filesystem::file_size(sdk.file());
        ASSERT_TRUE(runUntil(*game, [&] { return sdk.uploader()->sentBytes() == size; }));
        EXPECT_TRUE(log.containsSubstring("byte 10 is inside a line; sending resumes at the next line"));
        EXPECT_TRUE(log.containsSubstring("is not an event; skipped"));
        int skipped = 0;
        for (const std::string& l : log.lines())
            skipped += l.find("is not an event; skipped") != std::string::npos;
        EXPECT_EQ(skipped, 2);
        // Refused as bad, a batch is dropped and the queue moves on.
        collector.mode = Collector::Mode::Refuse;
        AnalyticsSdk::addDesignEvent("Refused:batch:1");
        ASSERT_TRUE(runUntil(*game, [&] { return sdk.uploader()->refusedBatches() == 1; }));
        EXPECT_TRUE(log.containsSubstring("the collector refused a batch (400); its 1 events are dropped"));
        collector.mode = Collector::Mode::Take;
        AnalyticsSdk::addDesignEvent("After:refusal:1");
        const std::uint64_t now = std::filesystem::file_size(sdk.file());
        ASSERT_TRUE(runUntil(*game, [&] { return sdk.uploader()->sentBytes() == now; }));
    }
    std::vector<std::string> ids;
    for (const nlohmann::json& e : collector.received())
        if (e["kind"] == "design") ids.push_back(e["id"]);
    EXPECT_EQ(ids, (std::vector<std::string>{"A:b:2", "After:refusal:1"}));
    engine::Settings::loadText("settings.json", "{}");
}

// The mark names the last event sent, so sending resumes right after it wherever the file's
// trimming has moved it (a kill between the trim and the mark's save included), and from the
// file's start when that event went with the oldest lines.
TEST(AnalyticsSdk, TheUploadMarkFollowsTheFileThroughItsTrimming) {
    Collector collector;
    ASSERT_GT(collector.port(), 0);
    collector.useForAnalytics();
    engine::Log::setQuiet(true);
    auto line = [](int n) {
        return R"({"session":"s","seq":)" + std::to_string(n) + R"(,"eventId":"s:)" + std::to_string(n) +
               R"(","time":1,"kind":"design","id":"Line:)" + std::to_string(n) + "\"}\n";
    };
    struct Case {
        const char* mark;
        int firstSent;
    };
    // The file holds events 3 to 10, its first two dropped by the cap.
    const Case cases[] = {{R"({"sentBytes": 100000, "lastEvent": "s:5"})", 6},
                          {R"({"sentBytes": 40, "lastEvent": "s:1"})", 3},
                          {R"({"sentBytes": 0, "lastEvent": "s:10"})", 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        testing_support::TempDir dir;
        std::string text;
        for (int n = 3; n <= 10; ++n) text += line(n);
        dir.write("analytics/events.ndjson", text);
        dir.write("analytics/uploaded.json", c.mark);
        const size_t before = collector.received().size();
        auto game = gameAt(dir.path());
        AnalyticsSdk& sdk = AnalyticsSdk::of(*game);
        sdk.start();
        const std::uint64_t size = std::filesystem::file_size(sdk.file());
        ASSERT_TRUE(runUntil(*game, [&] { return sdk.uploader()->sentBytes() == size; }));
        const std::vector<nlohmann::json> got = collector.received();
        std::vector<std::string> ids;
        for (size_t i = before; i < got.size(); ++i)
            if (got[i]["kind"] == "design") ids.push_back(got[i]["eventId"]);
        std::vector<std::string> expected;
        for (int n = c.firstSent; n <= 10; ++n) expected.push_back("s:" + std::to_string(n));
        EXPECT_EQ(ids, expected);
    }

    // Trimmed while the game runs (here offline, so nothing has gone yet), every event the file
    // keeps goes out once.
    testing_support::TempDir dir;
    auto game = gameAt(dir.path());
    AnalyticsSdk& sdk = AnalyticsSdk::of(*game);
    sdk.start();
    game->app().setOnline(false);
    for (int i = 0; i < 16000; ++i) AnalyticsSdk::addDesignEvent("Long:offline:" + std::to_string(i));
    ASSERT_GT(std::filesystem::file_size(sdk.file()), services::EventLog::kMaxBytes);
    game->runFrame();
    EXPECT_LE(std::filesystem::file_size(sdk.file()), services::EventLog::kMaxBytes / 2);
    game->app().setOnline(true);
    const size_t before = collector.received().size();
    const std::uint64_t size = std::filesystem::file_size(sdk.file());
    ASSERT_TRUE(runUntil(*game, [&] { return sdk.uploader()->sentBytes() == size; }));
    const FileLines kept = readEvents(sdk.file());
    const std::vector<nlohmann::json> got = collector.received();
    ASSERT_EQ(got.size() - before, kept.events.size());
    EXPECT_EQ(got.back(), kept.events.back());
    EXPECT_EQ(got.back()["id"], "Long:offline:15999");
    engine::Settings::loadText("settings.json", "{}");
}

TEST(AnalyticsSdk, RetriesWaitLongerEachTimeUpToAMinute) {
    // The delay doubles until the cap: 5 failures give 32, and 6 would give 64 but are held to 60.
    // The count starts at 1, hence the index n - 1.
    const double expected[] = {2, 4, 8, 16, 32, 60, 60};
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(services::EventUploader::retryDelay(n), expected[n - 1]) << n;
}

}  // namespace
