// The frames of a recording in their compact form: what goes in comes out bit for bit, a minute
// of mouse look stays small, and damaged or hostile bytes end in an error, never in frames that
// were not recorded.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/packed_bytes.h"
#include "game/replay/recorded_frame.h"

using namespace engine;
using namespace game;

namespace {

const std::vector<std::string> kNames = {"Cancel", "Fire1", "Mouse X", "Mouse X1", "Mouse Y", "Mouse Y1"};
// The same, and a name the input learns in the middle of a level (a script's press).
const std::vector<std::string> kMoreNames = {"Cancel",  "Fire1",    "Mouse X", "Mouse X1",
                                             "Mouse Y", "Mouse Y1", "Jump"};

float mouseStep(const std::string& name) {
    if (name == "Mouse X" || name == "Mouse Y") return 0.1f;
    if (name == "Mouse X1" || name == "Mouse Y1") return 0.006f;
    return 0;
}

// A frame as the input delivers it, names pointing into `names`.
InputFrame frameOf(const std::vector<std::string>& names, const std::vector<InputFrame::Virtual>& values) {
    InputFrame f;
    for (size_t i = 0; i < names.size(); ++i) {
        InputFrame::Virtual v = i < values.size() ? values[i] : InputFrame::Virtual{};
        v.name = &names[i];
        f.virtuals.push_back(v);
    }
    return f;
}

void expectSame(const RecordedFrame& got, double step, const InputFrame& in,
                const std::vector<ReplayAction>& actions, int frame) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got.step), std::bit_cast<std::uint64_t>(step)) << frame;
    EXPECT_EQ(got.input.keys, in.keys) << frame;
    EXPECT_EQ(got.input.mouseButtons, in.mouseButtons) << frame;
    EXPECT_EQ(got.actions, actions) << frame;
    ASSERT_EQ(got.input.virtuals.size(), in.virtuals.size()) << frame;
    for (const InputFrame::Virtual& want : in.virtuals) {
        const InputFrame::Virtual* have = nullptr;
        for (const InputFrame::Virtual& v : got.input.virtuals)
            if (*v.name == *want.name) have = &v;
        ASSERT_TRUE(have) << frame << " " << *want.name;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(have->value), std::bit_cast<std::uint32_t>(want.value))
            << frame << " " << *want.name;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(have->raw), std::bit_cast<std::uint32_t>(want.raw))
            << frame << " " << *want.name;
        EXPECT_EQ(have->buttons, want.buttons) << frame << " " << *want.name;
    }
}

struct Played {
    double step;
    InputFrame input;
    std::vector<ReplayAction> actions;
};

// A short attempt that has a bit of everything: steps in whole microseconds and not, the same
// frame many times over, mouse counts and arbitrary values, -0, button edges, keys, mouse
// buttons, a name that appears late, and every kind of action in both phases.
std::vector<Played> sampleAttempt() {
    std::vector<Played> out;
    auto add = [&](double step, InputFrame in, std::vector<ReplayAction> actions = {}) {
        out.push_back({step, std::move(in), std::move(actions)});
    };
    const InputFrame rest = frameOf(kNames, {});
    add(1.0 / 60, rest);
    for (int i = 0; i < 40; ++i) add(1.0 / 60, rest);
    // Mouse look: counts of steps, the two axes of one mouse together.
    add(0.016701, frameOf(kNames, {{},
                                   {},
                                   {nullptr, 0.3f, 0.3f, 0},
                                   {nullptr, 0.018f, 0.018f, 0},
                                   {nullptr, -0.2f, -0.2f, 0},
                                   {nullptr, -0.012f, -0.012f, 0}}));
    // A gamepad's look: any value, and a smoothed value that is not the raw one.
    add(0.016655, frameOf(kNames, {{nullptr, 0.45f, 1.0f, InputFrame::kHeld | InputFrame::kDown},
                                   {},
                                   {nullptr, 0.123456f, 0.123456f, 0},
                                   {nullptr, -0.0f, 0.0f, 0},
                                   {nullptr, 1e5f, -1.0f, 0},
                                   {}}));
    InputFrame keys = rest;
    keys.keys[3] = InputFrame::kHeld | InputFrame::kDown;
    keys.mouseButtons[1] = InputFrame::kDown | InputFrame::kUp;
    add(0.0333, keys, {ReplayAction::aim({12.5f, -3.25f, 901.0f}), ReplayAction::shoot()});
    keys.keys[3] = InputFrame::kHeld;
    keys.mouseButtons[1] = 0;
    ReplayAction press = ReplayAction::of(ReplayAction::Kind::Press);
    press.path = "HUD/Fire";
    press.phase = ReplayAction::Phase::WithEvents;
    ReplayAction tap = ReplayAction::of(ReplayAction::Kind::Tap);
    tap.path = "Panels/Objective/Box/Go";
    add(0.0333, keys, {press, ReplayAction::zoom(), ReplayAction::zoomStep(-1), tap});
    InputFrame grown = frameOf(kMoreNames, {{}, {nullptr, 1, 1, InputFrame::kHeld}});
    grown.virtuals.back().buttons = InputFrame::kHeld | InputFrame::kDown;
    grown.virtuals.back().value = grown.virtuals.back().raw = 1;
    add(0.02, grown);
    for (int i = 0; i < 30; ++i) add(0.02, grown);  // the tail: alike frames only
    return out;
}

std::vector<std::uint8_t> write(const std::vector<Played>& frames) {
    FrameWriter w(mouseStep);
    for (const Played& p : frames) w.add(p.step, p.input, p.actions);
    return w.bytes();
}

TEST(RecordedFrames, ComeBackBitForBit) {
    const std::vector<Played> frames = sampleAttempt();
    const std::vector<std::uint8_t> bytes = write(frames);
    FrameReader r(bytes, static_cast<std::uint32_t>(frames.size()));
    RecordedFrame f;
    for (size_t i = 0; i < frames.size(); ++i) {
        ASSERT_TRUE(r.next(f)) << i << ": " << r.error();
        expectSame(f, frames[i].step, frames[i].input, frames[i].actions, static_cast<int>(i + 1));
    }
    EXPECT_FALSE(r.next(f));
    EXPECT_TRUE(r.done()) << r.error();
    // The 41 frames like the first cost nothing but their count.
    EXPECT_LT(bytes.size(), 400u);
}

TEST(RecordedFrames, AMinuteOfMouseLookStaysSmall) {
    // A player turning the mouse every frame of a minute, at a jittery 60 frames a second, with
    // breath held now and then: the worst a minute of play gets.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> dx(-25, 25), jitter(-900, 900);
    FrameWriter w(mouseStep);
    for (int i = 0; i < 3600; ++i) {
        const float x = static_cast<float>(dx(rng)), y = static_cast<float>(dx(rng) / 3);
        const std::uint8_t breath = (i / 90) % 2 ? InputFrame::kHeld : 0;
        InputFrame in = frameOf(kNames, {{nullptr, breath ? 1.0f : 0.0f, breath ? 1.0f : 0.0f, breath},
                                         {},
                                         {nullptr, x * 0.1f, x * 0.1f, 0},
                                         {nullptr, x * 0.006f, x * 0.006f, 0},
                                         {nullptr, y * 0.1f, y * 0.1f, 0},
                                         {nullptr, y * 0.006f, y * 0.006f, 0}});
        w.add((16667 + jitter(rng)) / 1e6, in, {});
    }
    // As a recording's file keeps them: packed.
    const size_t bytes = engine::packBytes(w.bytes()).size();
    EXPECT_LT(bytes, 30u * 1024) << "bytes for a minute";
}

TEST(RecordedFrames, DamagedBytesEndInAnError) {
    const std::vector<Played> frames = sampleAttempt();
    const std::vector<std::uint8_t> bytes = write(frames);
    const auto count = static_cast<std::uint32_t>(frames.size());
    // Cut short anywhere, or with bytes to spare: an error, and only frames that were recorded.
    for (size_t cut = 0; cut <= bytes.size() + 1; ++cut) {
        std::vector<std::uint8_t> b(bytes.begin(), bytes.begin() + std::min(cut, bytes.size()));
        if (cut > bytes.size()) b.push_back(0);
        FrameReader r(b, count);
        RecordedFrame f;
        std::uint32_t n = 0;
        while (r.next(f)) ++n;
        if (cut == bytes.size()) {
            EXPECT_TRUE(r.done()) << r.error();
        } else {
            EXPECT_FALSE(r.done()) << cut;
            EXPECT_FALSE(r.error().empty()) << cut;
        }
    }
    // More frames than the bytes hold.
    FrameReader r(bytes, count + 5);
    RecordedFrame f;
    while (r.next(f)) {
    }
    EXPECT_NE(r.error().find("end early"), std::string::npos) << r.error();
}

TEST(RecordedFrames, HostileValuesAreRefused) {
    // Hand-made frames: the head, then the frame's parts (docs/replays.md).
    auto frame = [](std::vector<std::uint8_t> parts) {
        ByteWriter w;
        w.varint(1);  // a length, raw: the first frame needs one
        w.f64(1.0 / 60);
        std::vector<std::uint8_t> out = {1 | 2};
        out.insert(out.end(), w.bytes().begin(), w.bytes().end());
        out.insert(out.end(), parts.begin(), parts.end());
        return out;
    };
    auto name = [](const std::string& n, float unit) {
        ByteWriter w;
        w.varint(3);
        w.string(n);
        w.f32(unit);
        return w.bytes();
    };
    auto join = [](std::initializer_list<std::vector<std::uint8_t>> parts) {
        std::vector<std::uint8_t> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    auto full = [](float v) {
        ByteWriter w;
        w.f32(v);
        return w.bytes();
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    const Case cases[] = {
        {"an input that is not a number", frame(join({{2}, name("Axis", 0), {0 << 2, 6 << 3}, full(NAN)})),
         "out of range"},
        {"an input past any device", frame(join({{2}, name("Axis", 0), {0 << 2, 6 << 3}, full(1e30f)})),
         "out of range"},
        {"an input with no name", frame({1, 5 << 2, 0}), "no name"},
        {"a key the game lacks", frame([] {
             ByteWriter w;
             w.varint(1);
             w.varint((4000 << 2) | 1);
             w.u8(1);
             return w.bytes();
         }()),
         "does not have"},
        {"a key in an unknown state", frame({1, 1, 0x40}), "damaged key"},
        {"a name given twice", frame(join({{2}, name("Axis", 0), name("Axis", 0)})), "twice"},
        {"a count on an input without mouse steps", frame(join({{2}, name("Axis", 0), {0, 4 << 3, 2}})),
         "without them"},
        {"a length of hours",
         [] {
             ByteWriter w;
             w.u8(1);
             w.varint(1);
             w.f64(7200);
             return w.bytes();
         }(),
         "length"},
        {"no list of changes", frame({0}), "damaged list"},
        {"a skip past the recording", {0xff, 0x7f}, "more frames"},
    };
    for (const Case& c : cases) {
        FrameReader r(c.bytes, 1);
        RecordedFrame f;
        EXPECT_FALSE(r.next(f)) << c.what;
        EXPECT_NE(r.error().find(c.error), std::string::npos) << c.what << ": " << r.error();
    }
    // Actions: an unknown kind, an aim at infinity, a zoom step of hundreds.
    auto actions = [](std::vector<std::uint8_t> parts) {
        std::vector<std::uint8_t> out = {1 | 4, 1};
        ByteWriter w;
        w.f64(0.02);
        out.insert(out.end(), w.bytes().begin(), w.bytes().end());
        out.push_back(1);
        out.insert(out.end(), parts.begin(), parts.end());
        return out;
    };
    for (const auto& [bytes, error] :
         {std::pair{actions({15}), "unknown kind"},
          std::pair{actions(join({{0}, full(INFINITY), full(0), full(0)})), "aim out of range"},
          std::pair{actions({3, 0xe8, 0x07}), "zoom step out of range"},
          std::pair{actions({4, 0}), "without a path"}}) {
        FrameReader r(bytes, 1);
        RecordedFrame f;
        EXPECT_FALSE(r.next(f)) << error;
        EXPECT_NE(r.error().find(error), std::string::npos) << r.error();
    }
}

}  // namespace
