/*
 * Packs a run of frames into bytes as differences from the frame before, and unpacks them again.
 * FrameWriter::add takes the frames in order, and FrameReader::next rebuilds the same running
 * state from the bytes: frame length, numbered names with their mouse steps, last values, keys and
 * buttons. Both sides must update that state in the same order, so a change to one needs its match
 * in the other. A record is a varint holding a count of unchanged frames and three flags, then the
 * length, input changes and actions the flags announce. The reader checks ranges as it goes and
 * stops for good at its first error.
 */
#include "game/replay/recorded_frame.h"

#include <bit>
#include <cmath>

#include "engine/input/input_bindings.h"

namespace game {

using namespace engine;

namespace {

// What a frame holds besides its place in the count.
constexpr std::uint8_t kHasStep = 1, kHasInput = 2, kHasActions = 4;
// The kinds of an input change.
constexpr std::uint64_t kVirtualEntry = 0, kKeyEntry = 1, kMouseEntry = 2, kNameEntry = 3;
// How a number is written: as it was, one of three constants, a count of mouse steps (or the same
// count as the number before it in the frame: the two axes of one mouse), or in full.
enum Tag : std::uint8_t { kSame, kZero, kOne, kMinusOne, kCount, kSameCount, kFull };
// The byte of a button's change: its state bits, the raw value's tag, and how its value goes.
constexpr std::uint8_t kValueIsRaw = 0x40, kValueTagFollows = 0x80;

// Bounds of what a recording of ours can hold; anything past them is damage.
constexpr size_t kMaxNames = 256;
constexpr size_t kMaxNameLength = 128;
constexpr size_t kMaxPathLength = 512;
constexpr std::uint64_t kMaxEntries = 1024;
constexpr std::uint64_t kMaxActions = 64;
constexpr float kMaxInput = 1e6f;
constexpr float kMaxUnit = 1e3f;
constexpr float kMaxPoint = 1e7f;
// Up to 2^24 a float holds every whole number exactly, so turning a count into a float loses
// nothing.
constexpr std::int64_t kMaxCount = 1 << 24;
constexpr int kMaxZoomStep = 100;
constexpr double kMaxStep = 60;
// The same limit as kMaxStep, in microseconds; the two have to agree, or the writer could produce
// lengths the reader refuses.
constexpr std::int64_t kMaxMicros = 60'000'000;

// Bits rather than ==, because 0 and -0 compare equal though they differ, and a NaN does not equal
// itself and would look changed in each frame.
bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool sameVirtual(const InputFrame::Virtual& a, const InputFrame::Virtual& b) {
    return sameBits(a.value, b.value) && sameBits(a.raw, b.raw) && a.buttons == b.buttons;
}

// The frame length in whole microseconds, when it is one.
bool wholeMicros(double step, std::int64_t& micros) {
    // Written as a negation so that NaN is turned away too.
    if (!(step >= 0) || step > kMaxStep) return false;
    micros = std::llround(step * 1e6);
    // Repeats the division the reader will do and accepts only an exact match. 0.016 gives 16000
    // and comes back the same; 1.0/60 rounds to 16667, which comes back as 0.016667, so it has to
    // be written in full.
    return static_cast<double>(micros) / 1e6 == step;
}

// Has to agree with the switch in FrameWriter::add: a kind that writes bytes there but is missing
// here would leave them to be read as the next action.
bool hasPayload(ReplayAction::Kind kind) {
    return kind != ReplayAction::Kind::Shoot && kind != ReplayAction::Kind::Zoom;
}

}  // namespace

// --- Writing ---

FrameWriter::FrameWriter(StepOf stepOf) : stepOf_(std::move(stepOf)) {}

// The function returned keeps a reference to `bindings`, which must outlive it. It gives the scale
// of the input's first analog binding that is not per second, or 0, which turns counting in mouse
// steps off for that name.
FrameWriter::StepOf mouseStepsOf(const engine::InputBindings& bindings) {
    return [&bindings](const std::string& name) {
        for (const engine::VirtualBinding& b : bindings.inputs)
            if (b.name == name) {
                for (const engine::AnalogBinding& a : b.analog)
                    if (!a.perSecond) return a.scale;
                return 0.0f;
            }
        return 0.0f;
    };
}

// Numbers names in order of first use. A new name's entry goes into entries_ at once, ahead of the
// first change that refers to its number, and counts as a change itself. Its last value starts at
// zero, as it does in the reader.
int FrameWriter::indexOf(const std::string& name, std::uint32_t& newNames) {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    names_.push_back(name);
    const float unit = stepOf_ ? stepOf_(name) : 0.0f;
    // The reader refuses a step that is not finite or is beyond kMaxUnit, so such a step becomes 0
    // and the input's numbers do without counts.
    units_.push_back(std::isfinite(unit) && std::abs(unit) <= kMaxUnit ? unit : 0.0f);
    last_.push_back({});
    entries_.varint(kNameEntry);
    entries_.string(name);
    entries_.f32(units_.back());
    ++newNames;
    return static_cast<int>(names_.size() - 1);
}

// Picks a short form that gives back the exact bits of `v`. The tag is handed to the caller, and
// any bytes the form needs go to numbers_. With a unit of 0.25, -0.75 becomes the count -3, one
// byte in zigzag form where the full float takes four.
void FrameWriter::writeNumber(float v, float previous, float unit, std::uint8_t& tag) {
    if (sameBits(v, previous)) {
        tag = kSame;
    } else if (sameBits(v, 0.0f)) {
        tag = kZero;
    } else if (sameBits(v, 1.0f)) {
        tag = kOne;
    } else if (sameBits(v, -1.0f)) {
        tag = kMinusOne;
    } else {
        tag = kFull;
        if (unit != 0 && std::isfinite(v)) {
            const double k = std::round(static_cast<double>(v) / unit);
            // Accepts the count only if the reader's own product restores `v`. With a unit of
            // 0.25, 0.8 rounds to 3 steps, which make 0.75, so it goes out in full. A count of 0
            // is left out because the reader refuses it.
            if (k != 0 && std::abs(k) <= kMaxCount && sameBits(static_cast<float>(k) * unit, v)) {
                const auto count = static_cast<std::int64_t>(k);
                if (haveK_ && count == lastK_) {
                    tag = kSameCount;
                } else {
                    tag = kCount;
                    numbers_.zigzag(count);
                }
                haveK_ = true;
                lastK_ = count;
                return;
            }
        }
        numbers_.f32(v);
    }
}

// Builds the frame's body first and its flags along the way, since the head that precedes the body
// in the stream depends on what turned out to have changed.
void FrameWriter::add(double step, const InputFrame& input, std::span<const ReplayAction> actions) {
    ++frames_;
    std::uint8_t flags = 0;
    ByteWriter body;

    if (!anyStep_ || std::bit_cast<std::uint64_t>(step) != std::bit_cast<std::uint64_t>(step_)) {
        flags |= kHasStep;
        std::int64_t micros = 0;
        if (wholeMicros(step, micros)) {
            // The difference is taken from the last length only if that was in whole microseconds,
            // otherwise from 0. Going from 16000 to 17000 gives 1000, zigzag 2000, and 4000 after
            // the last shift. The low bit left at 0 marks this form; a plain 1 announces a full
            // double.
            const std::int64_t delta = micros - (stepMicros_ ? micros_ : 0);
            body.varint(((static_cast<std::uint64_t>(delta) << 1) ^ static_cast<std::uint64_t>(delta >> 63))
                        << 1);
            micros_ = micros;
            stepMicros_ = true;
        } else {
            body.varint(1);
            body.f64(step);
            stepMicros_ = false;
        }
        step_ = step;
        anyStep_ = true;
    }

    // Must come before the names are looked up, since indexOf already appends to entries_.
    entries_.bytes().clear();
    std::uint32_t changes = 0;
    haveK_ = false;
    // Compares name pointers, not text, so the lookup by text runs only when the list changes. A
    // pointer must therefore go on standing for the same name from frame to frame.
    bool sameOrder = input.virtuals.size() == orderNames_.size();
    for (size_t i = 0; sameOrder && i < orderNames_.size(); ++i)
        sameOrder = input.virtuals[i].name == orderNames_[i];
    if (!sameOrder) {
        orderNames_.clear();
        order_.clear();
        for (const InputFrame::Virtual& v : input.virtuals) {
            orderNames_.push_back(v.name);
            order_.push_back(v.name ? indexOf(*v.name, changes) : -1);
        }
    }
    for (size_t i = 0; i < input.virtuals.size(); ++i) {
        const int index = order_[i];
        if (index < 0) continue;
        const InputFrame::Virtual& v = input.virtuals[i];
        InputFrame::Virtual& last = last_[static_cast<size_t>(index)];
        if (sameVirtual(v, last)) continue;
        const float unit = units_[static_cast<size_t>(index)];
        numbers_.bytes().clear();
        std::uint8_t rawTag = kSame, valueTag = kSame;
        writeNumber(v.raw, last.raw, unit, rawTag);
        // Buttons take bits 0 to 2 and the raw tag bits 3 to 5, leaving the top two for the value.
        // Buttons 1 with a raw value newly at 1 and a value equal to it give 1 + 16 + 64 = 81.
        std::uint8_t head = static_cast<std::uint8_t>((v.buttons & 7) | (rawTag << 3));
        // An unchanged value sets neither flag, which the reader takes as kSame.
        if (!sameBits(v.value, last.value)) {
            if (sameBits(v.value, v.raw)) {
                head |= kValueIsRaw;
            } else {
                head |= kValueTagFollows;
                writeNumber(v.value, last.value, unit, valueTag);
            }
        }
        entries_.varint((static_cast<std::uint64_t>(index) << 2) | kVirtualEntry);
        entries_.u8(head);
        // The value's tag goes ahead of both numbers, because the reader fetches it before it
        // decodes the raw one.
        if (head & kValueTagFollows) entries_.u8(valueTag);
        entries_.raw(numbers_.bytes());
        last = v;
        ++changes;
    }
    // Keys and mouse buttons are written as their whole new state, not as a difference, and only
    // when it changed.
    for (int k = 0; k < kKeyCount; ++k)
        if (input.keys[static_cast<size_t>(k)] != keys_[static_cast<size_t>(k)]) {
            entries_.varint((static_cast<std::uint64_t>(k) << 2) | kKeyEntry);
            entries_.u8(input.keys[static_cast<size_t>(k)]);
            ++changes;
        }
    keys_ = input.keys;
    for (size_t b = 0; b < mouse_.size(); ++b)
        if (input.mouseButtons[b] != mouse_[b]) {
            entries_.varint((static_cast<std::uint64_t>(b) << 2) | kMouseEntry);
            entries_.u8(input.mouseButtons[b]);
            ++changes;
        }
    mouse_ = input.mouseButtons;
    // The reader treats an empty list as damage, so without changes the flag stays off. A new name
    // alone is enough to write a list.
    if (changes > 0) {
        flags |= kHasInput;
        body.varint(changes);
        body.raw(entries_.bytes());
    }

    if (!actions.empty()) {
        flags |= kHasActions;
        body.varint(actions.size());
        for (const ReplayAction& a : actions) {
            body.u8(static_cast<std::uint8_t>(static_cast<int>(a.kind) | (static_cast<int>(a.phase) << 4)));
            switch (a.kind) {
                case ReplayAction::Kind::Aim:
                    body.f32(a.point.x);
                    body.f32(a.point.y);
                    body.f32(a.point.z);
                    break;
                case ReplayAction::Kind::ZoomStep:
                    body.zigzag(a.step);
                    break;
                case ReplayAction::Kind::Shoot:
                case ReplayAction::Kind::Zoom:
                    break;
                // The remaining kinds carry a path. A new kind with other data needs its own case
                // here and in readActions.
                default:
                    body.string(a.path);
                    break;
            }
        }
    }

    // Nothing differs from the frame before, so the frame costs no bytes yet and just raises the
    // count that the next record will carry.
    if (flags == 0) {
        ++alike_;
        return;
    }
    // The count stands for the frames before this one: five unchanged frames and then one with
    // input alone give 5 * 8 + 2 = 42.
    out_.varint((alike_ << 3) | flags);
    alike_ = 0;
    out_.raw(body.bytes());
}

// Works on a copy, so recording can go on afterwards. Unchanged frames at the end have no record
// to carry them, so the last of them becomes a record without flags: three give a count of 2,
// written as 16.
std::vector<std::uint8_t> FrameWriter::bytes() const {
    ByteWriter tail;
    tail.raw(out_.bytes());
    if (alike_ > 0) tail.varint((alike_ - 1) << 3);
    return std::move(tail.bytes());
}

// --- Reading ---

FrameReader::FrameReader(std::span<const std::uint8_t> bytes, std::uint32_t frames)
    : in_(bytes), frames_(frames) {}

// Keeps the first reason only, and returns false so that callers can fail and return in one
// statement.
bool FrameReader::fail(const std::string& why) {
    if (error_.empty()) error_ = "frame " + std::to_string(read_ + 1) + ": " + why;
    return false;
}

bool FrameReader::next(RecordedFrame& out) {
    if (!error_.empty() || read_ >= frames_) return false;
    // A head is read once the frames of the record before are used up. Its unchanged frames are
    // given out first, with pending_ holding the body back until they are done.
    if (!pending_ && alike_ == 0) {
        if (in_.atEnd())
            return fail("the frames end early, after " + std::to_string(read_) + " of " +
                        std::to_string(frames_));
        const std::uint64_t head = in_.varint();
        if (in_.failed()) return fail("cut short");
        alike_ = head >> 3;
        // The record's own frame needs room too, hence >=. With 3 frames left, a count of 2 fits
        // and 3 does not. read_ is below frames_ here, so the subtraction cannot wrap.
        if (alike_ >= frames_ - read_) return fail("more frames than the recording holds");
        pendingFlags_ = static_cast<std::uint8_t>(head & 7);
        pending_ = true;
    }
    // Input carries over from frame to frame, but actions belong to a single one, so an unchanged
    // frame has none.
    actions_.clear();
    if (alike_ > 0) {
        --alike_;
    } else {
        pending_ = false;
        if (!readFrame(pendingFlags_)) return false;
    }
    // The first record has to bring a length, as there is none before it to repeat.
    if (!anyStep_) return fail("no frame length");
    ++read_;
    if (read_ == frames_ && !in_.atEnd()) return fail("bytes after the last frame");
    out.step = step_;
    // The names in the input are pointers into names_, so the frame is usable only while this
    // reader lives.
    out.input = input_;
    out.actions = actions_;
    return true;
}

bool FrameReader::readFrame(std::uint8_t flags) {
    // Repeated counts reach back within one frame only, just as the writer starts afresh in each.
    haveK_ = false;
    if ((flags & kHasStep) && !readStep()) return false;
    if ((flags & kHasInput) && !readInput()) return false;
    if ((flags & kHasActions) && !readActions()) return false;
    return true;
}

bool FrameReader::readStep() {
    const std::uint64_t v = in_.varint();
    if (in_.failed()) return fail("cut short in its length");
    if (v & 1) {
        if (v != 1) return fail("a length of an unknown kind");
        const double step = in_.f64();
        if (in_.failed()) return fail("cut short in its length");
        if (!(step >= 0) || step > kMaxStep) return fail("a length of " + std::to_string(step) + " s");
        step_ = step;
        stepMicros_ = false;
    } else {
        const std::uint64_t z = v >> 1;
        const std::int64_t delta = static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
        const std::int64_t base = stepMicros_ ? micros_ : 0;
        // The difference is bounded before it is added, so a huge one cannot overflow the sum.
        if (delta > kMaxMicros || delta < -kMaxMicros || base + delta < 0 || base + delta > kMaxMicros)
            return fail("a length out of range");
        micros_ = base + delta;
        stepMicros_ = true;
        step_ = static_cast<double>(micros_) / 1e6;
    }
    anyStep_ = true;
    return true;
}

bool FrameReader::readNumber(std::uint8_t tag, float previous, float unit, float& out) {
    switch (tag) {
        case kSame:
            out = previous;
            return true;
        case kZero:
            out = 0;
            return true;
        case kOne:
            out = 1;
            return true;
        case kMinusOne:
            out = -1;
            return true;
        case kCount:
        case kSameCount: {
            // The writer uses counts only with a step other than 0, so this can only be damage.
            if (unit == 0) return fail("a count of mouse steps on an input without them");
            std::int64_t k = lastK_;
            if (tag == kCount) {
                k = in_.zigzag();
                if (in_.failed()) return fail("cut short in an input");
                if (k == 0 || k > kMaxCount || k < -kMaxCount)
                    return fail("a count of mouse steps out of range");
            } else if (!haveK_) {
                return fail("a repeated count with none before it");
            }
            haveK_ = true;
            lastK_ = k;
            // The same float product that writeNumber tested, which is what makes the value exact;
            // the type and order of the calculation must stay as they are.
            out = static_cast<float>(k) * unit;
            return true;
        }
        case kFull: {
            const float v = in_.f32();
            if (in_.failed()) return fail("cut short in an input");
            if (!std::isfinite(v) || std::abs(v) > kMaxInput) return fail("an input value out of range");
            out = v;
            return true;
        }
        default:
            return fail("a number of an unknown kind");
    }
}

bool FrameReader::readInput() {
    const std::uint64_t count = in_.varint();
    if (in_.failed() || count == 0 || count > kMaxEntries) return fail("a damaged list of input changes");
    for (std::uint64_t n = 0; n < count; ++n) {
        const std::uint64_t head = in_.varint();
        if (in_.failed()) return fail("cut short in an input");
        const std::uint64_t index = head >> 2;
        switch (head & 3) {
            case kNameEntry: {
                // The writer leaves a name entry's index at 0, so anything else is refused under
                // the same message.
                if (index != 0 || names_.size() >= kMaxNames) return fail("too many input names");
                std::string name = in_.string(kMaxNameLength);
                const float unit = in_.f32();
                if (in_.failed() || name.empty()) return fail("a damaged input name");
                if (!std::isfinite(unit) || std::abs(unit) > kMaxUnit)
                    return fail("an input's mouse step out of range");
                for (const std::string& known : names_)
                    if (known == name) return fail("the input name \"" + name + "\" twice");
                names_.push_back(std::move(name));
                units_.push_back(unit);
                // Starts from zeros, like the writer's last value for a new name. The stored
                // pointer requires names_ to keep its elements in place as it grows.
                input_.virtuals.push_back({&names_.back(), 0, 0, 0});
                break;
            }
            case kVirtualEntry: {
                if (index >= names_.size()) return fail("an input that has no name");
                InputFrame::Virtual& v = input_.virtuals[static_cast<size_t>(index)];
                const float unit = units_[static_cast<size_t>(index)];
                const std::uint8_t bits = in_.u8();
                const std::uint8_t valueTag = (bits & kValueTagFollows) ? in_.u8() : std::uint8_t{kSame};
                if (in_.failed()) return fail("cut short in an input");
                float raw = 0, value = 0;
                if (!readNumber(static_cast<std::uint8_t>((bits >> 3) & 7), v.raw, unit, raw)) return false;
                if (bits & kValueIsRaw) {
                    // The writer sets at most one of these two flags, so both together mean
                    // damage.
                    if (bits & kValueTagFollows) return fail("an input with two values");
                    value = raw;
                } else if (!readNumber(valueTag, v.value, unit, value)) {
                    return false;
                }
                v.raw = raw;
                v.value = value;
                v.buttons = bits & 7;
                break;
            }
            case kKeyEntry:
            case kMouseEntry: {
                const bool key = (head & 3) == kKeyEntry;
                if (index >= (key ? input_.keys.size() : input_.mouseButtons.size()))
                    return fail(key ? "a key the game does not have"
                                    : "a mouse button the game does not have");
                const std::uint8_t bits = in_.u8();
                if (in_.failed()) return fail("cut short in an input");
                // Three state bits are all a key or button may have here.
                if (bits & ~7) return fail("a damaged key");
                (key ? input_.keys[static_cast<size_t>(index)]
                     : input_.mouseButtons[static_cast<size_t>(index)]) = bits;
                break;
            }
        }
    }
    return true;
}

bool FrameReader::readActions() {
    const std::uint64_t count = in_.varint();
    if (in_.failed() || count == 0 || count > kMaxActions) return fail("a damaged list of actions");
    for (std::uint64_t n = 0; n < count; ++n) {
        const std::uint8_t head = in_.u8();
        if (in_.failed()) return fail("cut short in an action");
        // Checked before the casts below, so that no kind or phase outside the known ones gets
        // into an action.
        if ((head & 15) >= ReplayAction::kKinds || (head >> 4) > 1)
            return fail("an action of an unknown kind");
        ReplayAction a;
        a.kind = static_cast<ReplayAction::Kind>(head & 15);
        a.phase = static_cast<ReplayAction::Phase>(head >> 4);
        if (hasPayload(a.kind)) {
            if (a.kind == ReplayAction::Kind::Aim) {
                // One at a time: the order arguments are worked out in is not fixed.
                for (int i = 0; i < 3; ++i) a.point[i] = in_.f32();
                for (int i = 0; i < 3; ++i)
                    if (!std::isfinite(a.point[i]) || std::abs(a.point[i]) > kMaxPoint)
                        return fail("an aim out of range");
            } else if (a.kind == ReplayAction::Kind::ZoomStep) {
                const std::int64_t step = in_.zigzag();
                // A read past the end yields 0, which passes this test; the check after the
                // branches catches it.
                if (step < -kMaxZoomStep || step > kMaxZoomStep) return fail("a zoom step out of range");
                a.step = static_cast<int>(step);
            } else {
                a.path = in_.string(kMaxPathLength);
                // A failed read also gives an empty path, so that case is left to the check below,
                // which reports it as cut short.
                if (a.path.empty() && !in_.failed()) return fail("a button without a path");
            }
            if (in_.failed()) return fail("cut short in an action");
        }
        actions_.push_back(std::move(a));
    }
    return true;
}

}  // namespace game
