#pragma once
// The frames of a recording and their compact form. A frame is how long it took, what the input
// delivered (see engine/input/input_frame.h) and what was done beside the input (ReplayAction).
// Each frame is written as its differences from the one before: a frame like the last costs
// nothing but a count, a button pressed a byte or two, a turn of the mouse a byte or two per axis
// (an axis a whole number of mouse steps away from rest is written as that number). The format is
// in docs/replays.md.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/input/input_frame.h"
#include "game/replay/byte_stream.h"
#include "game/replay/replay_action.h"

namespace engine {
struct InputBindings;
}

namespace game {

struct RecordedFrame {
    double step = 0;  // the seconds the frame was started with
    engine::InputFrame input;
    std::vector<ReplayAction> actions;
};

class FrameWriter {
  public:
    // The size of one mouse step on an axis (its binding's scale), or 0: a value that many steps
    // from rest is written as the count.
    using StepOf = std::function<float(const std::string& name)>;
    explicit FrameWriter(StepOf stepOf = {});

    void add(double step, const engine::InputFrame& input, std::span<const ReplayAction> actions);
    std::uint32_t frames() const { return frames_; }
    // Everything added so far, the frames like the last one included.
    std::vector<std::uint8_t> bytes() const;

  private:
    int indexOf(const std::string& name, std::uint32_t& newNames);
    void writeNumber(float v, float previous, float unit, std::uint8_t& tag);

    StepOf stepOf_;
    ByteWriter out_;
    ByteWriter entries_;       // the changes of the frame being written
    ByteWriter numbers_;       // the numbers of the entry being written
    std::uint64_t alike_ = 0;  // frames like the last one, not yet written
    std::uint32_t frames_ = 0;
    bool anyStep_ = false;
    double step_ = 0;
    bool stepMicros_ = false;
    std::int64_t micros_ = 0;
    std::vector<std::string> names_;
    std::vector<float> units_;
    std::vector<engine::InputFrame::Virtual> last_;  // by index
    // The input's order of names at the last frame, each name's index.
    std::vector<const std::string*> orderNames_;
    std::vector<int> order_;
    std::array<std::uint8_t, engine::kKeyCount> keys_{};
    std::array<std::uint8_t, static_cast<int>(engine::MouseButton::Count)> mouse_{};
    bool haveK_ = false;
    std::int64_t lastK_ = 0;
};

// The mouse steps of `bindings` (which must outlive the writer): an axis's first binding to the
// mouse, its scale as the input applies it.
FrameWriter::StepOf mouseStepsOf(const engine::InputBindings& bindings);

class FrameReader {
  public:
    // Reads `frames` frames from `bytes`.
    FrameReader(std::span<const std::uint8_t> bytes, std::uint32_t frames);

    // The next frame; false at the end or when the bytes are damaged (error() says how). The
    // frame's names stay valid while the reader lives.
    bool next(RecordedFrame& out);
    const std::string& error() const { return error_; }
    std::uint32_t framesRead() const { return read_; }
    bool done() const { return read_ == frames_ && error_.empty(); }

  private:
    bool fail(const std::string& why);
    bool readFrame(std::uint8_t flags);
    bool readStep();
    bool readInput();
    bool readActions();
    bool readNumber(std::uint8_t tag, float previous, float unit, float& out);

    ByteReader in_;
    std::uint32_t frames_;
    std::uint32_t read_ = 0;
    std::uint64_t alike_ = 0;  // frames like the last one before the pending one
    bool pending_ = false;
    std::uint8_t pendingFlags_ = 0;
    std::string error_;
    double step_ = 0;
    bool anyStep_ = false;
    std::int64_t micros_ = 0;
    bool stepMicros_ = false;
    std::deque<std::string> names_;
    std::vector<float> units_;
    engine::InputFrame input_;
    std::vector<ReplayAction> actions_;
    bool haveK_ = false;
    std::int64_t lastK_ = 0;
};

}  // namespace game
