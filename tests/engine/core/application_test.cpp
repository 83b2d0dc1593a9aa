// How fast the game loop may run: the game's own target, never faster than the display, held to
// a steady beat; and how often a link may open.

#include <gtest/gtest.h>

#include "engine/core/frame_pacer.h"
#include "engine/core/log.h"
#include "tests/support/test_env.h"

using namespace engine;

namespace {

TEST(Application, TheFrameRateIsCappedAtTheDisplaysRate) {
    struct Case {
        int target, display, cap;
    };
    const Case cases[] = {
        {-1, 0, 0},                    // headless or offscreen, no target: as fast as it can
        {-1, 60, 60},                  // a menu in a window: the display's rate
        {-1, 144, 144}, {30, 60, 30},  // a target below the display's rate holds
        {120, 60, 60},                 // one above it does not
        {60, 0, 60},                   // offscreen gameplay keeps its own target
    };
    testing_support::TestGame t;
    Application& app = t.game().app();
    for (const Case& c : cases) {
        app.setTargetFrameRate(c.target);
        app.setDisplayFrameRate(c.display);
        EXPECT_EQ(app.frameRateCap(), c.cap) << "target " << c.target << ", display " << c.display;
    }
}

// Frames are due on a steady beat, whenever within it they are asked for: a sleep that wakes a
// little late does not push every later frame back (that held a cap of 60 at 58 or 59).
TEST(FramePacer, KeepsTheBeatAndStartsOverWhenFarBehind) {
    using namespace std::chrono_literals;
    using T = FramePacer::Clock::time_point;
    const T zero{};
    struct Step {
        std::chrono::microseconds asked, due;
    };
    const Step steps[] = {
        {1000us, 1000us},    // the first frame: at once
        {1200us, 11000us},   // early: wait for the beat
        {11300us, 21000us},  // the last sleep woke 0.3 ms late: the next is still on the beat
        {24000us, 31000us},  {44000us, 41000us},  // a slow frame, asked 3 ms after its beat: at once...
        {45000us, 51000us},                       // ...and the next keeps the beat
        {90000us, 90000us},                       // more than a period behind: from here on
        {91000us, 100000us},
    };
    FramePacer pacer;
    for (const Step& s : steps)
        EXPECT_EQ(pacer.due(zero + s.asked, 10ms) - zero, std::chrono::duration_cast<T::duration>(s.due))
            << "asked at " << s.asked.count() << " us";
}

TEST(Application, AtMostOneLinkOpensASecond) {
    testing_support::TestGame t;
    Application& app = t.game().app();
    std::vector<std::string> opened;
    app.setLinkOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    LogCapture log;
    // 500 calls in one frame started 500 browsers.
    int started = 0;
    for (int i = 0; i < 500; ++i) started += app.openLink("https://example.org/" + std::to_string(i));
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(
        log.containsSubstring("a link was opened less than a second ago; not opening https://example.org/1"));
    t.frames(59);
    EXPECT_FALSE(app.openLink("https://example.org/early"));
    t.frames(1);
    EXPECT_TRUE(app.openLink("https://example.org/later"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/0", "https://example.org/later"}));
    // A refused address does not count as a link opened.
    t.frames(60);
    EXPECT_FALSE(app.openLink("file:///etc/passwd"));
    EXPECT_TRUE(app.openLink("https://example.org/after-a-refusal"));
}

}  // namespace
