// The events file on disk: a torn last line is found from the end, whatever the file's size; a
// file that cannot be mended is moved aside and a new one begun; and the file keeps to its cap,
// the oldest lines going first.

#include "services/analytics/sdk/event_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/log.h"
#include "tests/support/test_env.h"

using services::EventLog;

namespace {

std::string eventLine(int n) {
    return R"({"session":"s","seq":)" + std::to_string(n) + R"(,"eventId":"s:)" + std::to_string(n) +
           R"(","time":1,"kind":"design","id":"Line:)" + std::to_string(n) + "\"}\n";
}

std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
    return lines;
}

bool movedAside(const std::filesystem::path& dir) {
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().starts_with("events.ndjson.corrupt-")) return true;
    return false;
}

// Makes the file `size` bytes long without writing them (a sparse file, as a power loss leaves);
// false where the file system cannot.
bool extendSparse(const std::filesystem::path& file, std::uint64_t size) {
    std::ofstream(file, std::ios::app).close();
    return ::truncate(file.c_str(), static_cast<off_t>(size)) == 0;
}

// Read whole to find its last line, a 30 GB file without a line end aborted every start (no
// memory for it); 2 GB cost as much memory and seconds. Only the stretch the cap could keep is
// read now, a block at a time from the end.
TEST(EventLog, ATornTailIsFoundFromTheEndAndAFileThatCannotBeMendedIsMovedAside) {
    struct Case {
        const char* what;
        std::uint64_t zerosAfterTheLines;  // a tail of zeros without a line end
        std::uint64_t sparseSize;          // or: the whole file that long, and nothing in it
        bool mended;
    };
    const Case cases[] = {
        {"a few torn bytes", 0, 0, true},
        {"a tail of zeros shorter than the cap", 100 * 1024, 0, true},
        {"a tail of zeros longer than the cap", 3 * EventLog::kMaxBytes, 0, false},
        {"30 GB of nothing", 0, 30ull << 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        const auto file = dir.path() / "analytics" / "events.ndjson";
        if (c.sparseSize > 0) {
            std::filesystem::create_directories(file.parent_path());
            if (!extendSparse(file, c.sparseSize)) GTEST_SKIP() << "no sparse files here";
        } else {
            dir.write("analytics/events.ndjson",
                      eventLine(1) + eventLine(2) + (c.zerosAfterTheLines ? "" : "{\"ses"));
            if (c.zerosAfterTheLines &&
                !extendSparse(file, std::filesystem::file_size(file) + c.zerosAfterTheLines))
                GTEST_SKIP() << "no sparse files here";
        }
        engine::LogCapture log;
        EventLog events(file);
        ASSERT_TRUE(events.open());
        ASSERT_TRUE(events.append(eventLine(3)));
        ASSERT_EQ(log.lines().size(), 1u);
        if (c.mended) {
            EXPECT_NE(log.lines()[0].find("the last line was cut off by an earlier run"), std::string::npos)
                << log.lines()[0];
            EXPECT_EQ(linesOf(file), (std::vector<std::string>{eventLine(1), eventLine(2), eventLine(3)}));
            EXPECT_FALSE(movedAside(file.parent_path()));
        } else {
            EXPECT_NE(log.lines()[0].find("cannot be mended (no line ends in its last 2 MiB); moved to"),
                      std::string::npos)
                << log.lines()[0];
            EXPECT_EQ(linesOf(file), std::vector<std::string>{eventLine(3)}) << "a new file is begun";
            EXPECT_TRUE(movedAside(file.parent_path()));
        }
    }
}

// With no collector set the file grew by every level played, without end.
TEST(EventLog, PastItsCapTheOldestLinesGoAndTheNewestHalfStays) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "analytics" / "events.ndjson";
    const std::uint64_t cap = 10 * eventLine(10).size();
    EventLog events(file, cap);
    ASSERT_TRUE(events.open());
    int n = 10;
    while (!events.overCap()) ASSERT_TRUE(events.append(eventLine(n++)));
    const std::uint64_t before = events.size();
    const std::uint64_t dropped = events.trim();
    EXPECT_EQ(dropped, before - events.size());
    EXPECT_LE(events.size(), cap / 2);
    EXPECT_FALSE(events.overCap());
    // Whole lines, the newest ones, in order; appending goes on after them.
    ASSERT_TRUE(events.append(eventLine(n)));
    const std::vector<std::string> lines = linesOf(file);
    ASSERT_GE(lines.size(), 2u);
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], eventLine(n - static_cast<int>(lines.size()) + 1 + static_cast<int>(i)));
    EXPECT_EQ(std::filesystem::file_size(file), events.size());

    // A file found over its cap at the start is trimmed before anything is added.
    std::string big;
    for (int i = 0; i < 40; ++i) big += eventLine(100 + i);
    dir.write("analytics/events.ndjson", big);
    EventLog reopened(file, cap);
    ASSERT_TRUE(reopened.open());
    EXPECT_LE(reopened.size(), cap / 2);
    EXPECT_EQ(linesOf(file).back(), eventLine(139));
}

}  // namespace
