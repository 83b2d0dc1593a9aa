// A recording's file: what it keeps comes back, and a file that is not one this build can replay
// (not ours, cut short, damaged, of another layout or another build) is refused with the reason.

#include <gtest/gtest.h>

#include <string>

#include "game/replay/build_id.h"
#include "game/replay/byte_stream.h"
#include "game/replay/recorded_frame.h"
#include "game/replay/recording.h"
#include "tests/support/test_env.h"

using namespace game;

namespace {

// Two frames and a result that decode accepts as they stand. The refusal cases each spoil one
// thing in it or in its bytes, so the reason they get back can only come from that one change.
Recording sample() {
    Recording r;
    r.buildId = buildId();
    r.madeAt = 1'800'000'000;
    r.level = 7;
    r.rifle = 3;
    r.seed = 4'000'000'001u;
    r.draws = 1234;
    r.time.clock.scale = 1;
    r.time.clock.frozen = false;
    r.time.clock.playTime = 61.25;
    r.time.clock.realTime = 75.5;
    r.time.clock.physicsTime = 61.24;
    r.time.clock.frameCount = 4400;
    r.time.clock.realFrameTime = 1.0 / 60;
    r.time.physicsAccumulator = 0.0075;
    r.result = {true, 3, 48, 2, 5, 2, "three stars", 5, 4, 1, 0, 212.5f, 1};
    FrameWriter w;
    engine::InputFrame rest;
    w.add(1.0 / 60, rest, {});
    w.add(1.0 / 60, rest, std::vector{ReplayAction::shoot()});
    // The count and the bytes come from the same writer and so agree; a recording where they
    // differ is refused.
    r.frames = w.frames();
    r.frameBytes = w.bytes();
    return r;
}

// A decode that succeeds is reported as a failure here, but the test goes on with whatever the
// error string holds.
std::string decodeError(const std::vector<std::uint8_t>& bytes) {
    Recording out;
    std::string error;
    EXPECT_FALSE(decode(bytes, out, error));
    return error;
}

// The bytes with their check sum made right again, as a tool that rewrites them would.
std::vector<std::uint8_t> resealed(std::vector<std::uint8_t> bytes) {
    // The check sum is the last four bytes and covers everything before them. The input must hold
    // at least those four, or the size would wrap round.
    bytes.resize(bytes.size() - 4);
    ByteWriter w;
    w.raw(bytes);
    w.u32(checksum(bytes));
    return w.bytes();
}

// Goes through a real file rather than encode and decode alone, so writing and reading the disk
// are covered too.
TEST(RecordingFile, KeepsWhatTheAttemptStartedFromAndHowItEnded) {
    const Recording r = sample();
    testing_support::TempDir dir;
    const auto file = dir.path() / "a.replay";
    std::string error;
    ASSERT_TRUE(writeRecording(file, r, error)) << error;
    Recording back;
    ASSERT_TRUE(readRecording(file, back, error)) << error;
    EXPECT_EQ(back.buildId, r.buildId);
    EXPECT_EQ(back.madeAt, r.madeAt);
    EXPECT_EQ(back.level, 7);
    EXPECT_EQ(back.rifle, 3);
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.draws, r.draws);
    EXPECT_EQ(back.time.clock.playTime, r.time.clock.playTime);
    EXPECT_EQ(back.time.clock.realTime, r.time.clock.realTime);
    EXPECT_EQ(back.time.clock.frameCount, r.time.clock.frameCount);
    EXPECT_EQ(back.time.physicsAccumulator, r.time.physicsAccumulator);
    EXPECT_EQ(back.result, r.result);
    EXPECT_EQ(back.frames, r.frames);
    EXPECT_EQ(back.frameBytes, r.frameBytes);
}

TEST(RecordingFile, RefusesWhatItCannotReplayWithTheReason) {
    const std::vector<std::uint8_t> good = encode(sample());
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({"a picture", {0x89, 'P', 'N', 'G', 0, 0, 0, 0, 0, 0}, "not a recording"});
    cases.push_back({"nothing", {}, "not a recording"});
    // Even the shortest cut keeps the opening bytes, so it is still known as a recording and gets
    // another reason than the picture does.
    for (size_t cut : {size_t{5}, good.size() / 2, good.size() - 1})
        cases.push_back({"cut short",
                         std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(cut)),
                         "cut short"});
    // The length stays right and the check sum is not made again, so the two no longer match.
    std::vector<std::uint8_t> flipped = good;
    flipped[good.size() / 2] ^= 0x10;
    cases.push_back({"one bit flipped", flipped, "damaged"});
    std::vector<std::uint8_t> layout = good;
    // Byte 4 holds the layout's number. Without resealing, the stale check sum would be at fault
    // as well and the case would not single out the layout.
    layout[4] = 2;
    cases.push_back({"another layout", resealed(layout), "layout 2"});
    Recording other = sample();
    other.buildId = "0.0.9+feedfacecafe";
    cases.push_back({"another build", encode(other), "another build of the game (0.0.9+feedfacecafe"});
    Recording level = sample();
    // From here on the bad value goes in before encoding, so the check sum is right and decode has
    // to look at the value itself.
    level.level = 41;
    cases.push_back({"a level the game lacks", encode(level), "no level"});
    Recording clock = sample();
    clock.time.clock.scale = -3;
    cases.push_back({"a clock no game reaches", encode(clock), "clock"});
    Recording frames = sample();
    // Nine frames are claimed while the bytes hold two.
    frames.frames = 9;
    cases.push_back({"frames that are not there", encode(frames), "number of frames"});
    Recording result = sample();
    // Here the frames and their bytes agree on two, and only the result says the attempt ended at
    // frame 1.
    result.result.frames = 1;
    cases.push_back({"a result elsewhere than the end", encode(result), "number of frames"});
    Recording longest = sample();
    // Every ordered comparison with NaN is false, so a check that only asks whether the value is
    // too small or too large would let it through.
    longest.result.longestHit = NAN;
    cases.push_back({"a longest hit that is not a number", encode(longest), "longest hit"});
    for (const Case& c : cases)
        EXPECT_NE(decodeError(c.bytes).find(c.reason), std::string::npos)
            << c.what << ": " << decodeError(c.bytes);
}

// A folder and a file that does not exist both fail, and the error must name the path so a player
// can tell which file was meant.
TEST(RecordingFile, OnlyAFileOfOurSizeIsRead) {
    testing_support::TempDir dir;
    Recording out;
    std::string error;
    EXPECT_FALSE(readRecording(dir.path(), out, error));
    EXPECT_NE(error.find(dir.path().string()), std::string::npos) << error;
    EXPECT_FALSE(readRecording(dir.path() / "missing.replay", out, error));
    EXPECT_NE(error.find("missing.replay"), std::string::npos) << error;
}

}  // namespace
