/*
 * Turns queued device events and scripted changes into the state game code reads each frame: keys,
 * buttons, pads, touches and named virtual inputs. Changes collect in pending_ until beginFrame
 * clears the one-frame edges, drains the queue and calls settleVirtuals, which folds bindings,
 * scripted state and fed values into each virtual. During playback, deliver writes a supplied
 * frame into the same fields instead, so the getters work unchanged. While interrupted_ is set
 * those getters report nothing, except deviceButtonUp. Pointer drags go to the drag area that
 * claimed them, which may feed axes back through feedAxis.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/input/drag_area.h"
#include "engine/input/event_pump.h"

namespace engine {
namespace {

// A gamepad axis held past this counts as a pressed button (triggers as fire buttons).
constexpr float kAxisPressPoint = 0.5f;

// Steps by at most maxDelta and lands exactly on the target instead of overshooting: with maxDelta
// 0.25, 0 towards 1 gives 0.25, and 0.9 towards 1 gives 1.
float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

// A press while already held is ignored, so repeated down events make no new edge. The edge flag
// stays set until beginFrame clears it, even if a release follows in the same frame.
void Input::Digital::press() {
    if (held) return;
    held = true;
    pressed = true;
}

// Leaves pressed alone: a press and release within one frame end with held false and both edges
// true, which is how settleVirtuals still notices the quick tap.
void Input::Digital::release() {
    if (!held) return;
    held = false;
    released = true;
}

std::unique_ptr<Input> Input::create(EventPump& pump, bool headless) {
    auto input = std::make_unique<Input>(headless ? Backend::Scripted : Backend::Devices, &pump);
    input->setBindings(InputBindings::fromSettings());
    return input;
}

// Makes sure there is an Input to return, adding a default-constructed one when the game has none.
// Unlike create, this path connects no event pump and loads no bindings from the settings.
Input& Input::of(Game& game) {
    if (Input* input = game.subsystem<Input>()) return *input;
    return game.addSubsystem(std::make_unique<Input>());
}

void Input::setBindings(InputBindings bindings) {
    bindings_ = std::move(bindings);
    // The stored indices refer to the list just replaced, so each is cleared before the new ones
    // are assigned. The entries themselves stay, keeping scripted state across a rebind. If two
    // bindings share a name, the later one wins.
    for (auto& [name, v] : virtuals_) v.binding = -1;
    for (size_t i = 0; i < bindings_.inputs.size(); ++i)
        virtualNamed(bindings_.inputs[i].name).binding = static_cast<int>(i);
}

// --- Rebinding ---

void Input::beginControlCapture(CaptureKind kind) {
    // A new request overwrites whatever the previous one ended with; the state stays Waiting until
    // a control is offered or endControlCapture is called.
    captureKind_ = kind;
    captureState_ = CaptureState::Waiting;
}

void Input::endControlCapture() {
    captureState_ = CaptureState::Idle;
}

// The first control offered settles the request, as Taken or GivenUp; later ones are ignored until
// a new capture begins.
void Input::offerCapturedControl(const Control& control) {
    if (captureState_ != CaptureState::Waiting) return;
    const bool padControl =
        control.kind == Control::Kind::PadButton || control.kind == Control::Kind::PadAxis;
    // A control from the wrong device family ends the capture rather than being skipped: a key
    // offered during a Gamepad capture gives up, as does a pad button during any other kind. Mouse
    // axes are refused for both.
    if (padControl != (captureKind_ == CaptureKind::Gamepad) || control.kind == Control::Kind::MouseAxis) {
        captureState_ = CaptureState::GivenUp;
        return;
    }
    capturedControl_ = control;
    captureState_ = CaptureState::Taken;
}

// --- Reading ---

const Input::Virtual* Input::findVirtual(std::string_view name) const {
    auto it = virtuals_.find(name);
    if (it != virtuals_.end()) return &it->second;
    // insert reports true only for a name not yet in the set, so a getter polled every frame logs
    // an unknown name once.
    if (warnedNames_.insert(std::string(name)).second)
        Log::warn("input: nothing binds or sets \"" + std::string(name) + "\"");
    return nullptr;
}

// The writers' lookup: it creates a missing entry, where findVirtual only warns. A name that is
// merely scripted or fed thus becomes readable without a binding, its index being -1 as
// setBindings also uses for unbound names.
Input::Virtual& Input::virtualNamed(std::string_view name) {
    auto it = virtuals_.find(name);
    if (it == virtuals_.end()) it = virtuals_.emplace(std::string(name), Virtual{}).first;
    return it->second;
}

// The interruption test comes before the lookup, so no unknown-name warning is logged while
// interrupted. The other virtual getters follow the same pattern.
float Input::getAxis(std::string_view name) const {
    const Virtual* v = interrupted_ ? nullptr : findVirtual(name);
    return v ? v->value : 0.0f;
}
float Input::getAxisRaw(std::string_view name) const {
    const Virtual* v = interrupted_ ? nullptr : findVirtual(name);
    return v ? v->raw : 0.0f;
}
bool Input::getButton(std::string_view name) const {
    const Virtual* v = interrupted_ ? nullptr : findVirtual(name);
    return v && v->held;
}
bool Input::getButtonDown(std::string_view name) const {
    const Virtual* v = interrupted_ ? nullptr : findVirtual(name);
    return v && v->down;
}
bool Input::getButtonUp(std::string_view name) const {
    const Virtual* v = interrupted_ ? nullptr : findVirtual(name);
    return v && v->up;
}

// Skips the interruption test on purpose of its callers: a release is still reported while
// getButtonUp answers false.
bool Input::deviceButtonUp(std::string_view name) const {
    const Virtual* v = findVirtual(name);
    return v && v->up;
}

bool Input::getKey(Key key) const {
    return !interrupted_ && key != Key::None && keys_[static_cast<int>(key)].held;
}
bool Input::getKeyDown(Key key) const {
    return !interrupted_ && key != Key::None && keys_[static_cast<int>(key)].pressed;
}
bool Input::getKeyUp(Key key) const {
    return !interrupted_ && key != Key::None && keys_[static_cast<int>(key)].released;
}

bool Input::getMouseButton(MouseButton b) const {
    return !interrupted_ && mouseButtons_[static_cast<int>(b)].held;
}
bool Input::getMouseButtonDown(MouseButton b) const {
    return !interrupted_ && mouseButtons_[static_cast<int>(b)].pressed;
}
bool Input::getMouseButtonUp(MouseButton b) const {
    return !interrupted_ && mouseButtons_[static_cast<int>(b)].released;
}

// Rescales what lies beyond the dead zone so the output starts from 0 at its edge instead of
// jumping. With a dead zone of 0.2, 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, and -0.6 becomes -0.5.
float Input::padAxis(PadAxis axis) const {
    if (interrupted_) return 0;
    float v = padAxes_[static_cast<int>(axis)];
    float dz = bindings_.deadZone;
    float mag = std::fabs(v);
    if (mag <= dz) return 0;
    return std::copysign((mag - dz) / (1 - dz), v);
}

bool Input::getPadButton(PadButton button) const {
    return !interrupted_ && padButtons_[static_cast<int>(button)].held;
}

// The code is an index into the table its kind selects, so it must be in range for that table. A
// mouse axis has no pressed state and gets a shared entry that is never held.
const Input::Digital& Input::digital(const Control& c) const {
    switch (c.kind) {
        case Control::Kind::Key:
            return keys_[c.code];
        case Control::Kind::MouseButton:
            return mouseButtons_[c.code];
        case Control::Kind::PadButton:
            return padButtons_[c.code];
        case Control::Kind::PadAxis:
            return padAxisButtons_[c.code];
        case Control::Kind::MouseAxis:
            break;
    }
    static const Digital never;
    return never;
}

// Gives each kind of control a number for analog bindings: mouse axes yield this frame's movement,
// pad axes their signed position after the dead zone, and the rest 1 or 0.
float Input::controlValue(const Control& c) const {
    switch (c.kind) {
        case Control::Kind::MouseAxis:
            switch (static_cast<MouseAxis>(c.code)) {
                case MouseAxis::X:
                    return mouseDelta_.x;
                case MouseAxis::Y:
                    return -mouseDelta_.y;  // up is positive, as for sticks
                case MouseAxis::Wheel:
                    return wheel_;
                case MouseAxis::Count:
                    break;
            }
            return 0;
        case Control::Kind::PadAxis:
            return padAxis(static_cast<PadAxis>(c.code));
        default:
            return digital(c).held ? 1.0f : 0.0f;
    }
}

// --- Scripted ---

void Input::setButton(const std::string& name, bool down) {
    // Takes effect at the next beginFrame, like the other scripted changes, so a script cannot
    // alter a button halfway through a frame.
    pending_.emplace_back(ButtonChange{name, down, false});
}
void Input::tap(const std::string& name) {
    // Holds the button for one settled frame: beginFrame applies the press, and the following
    // beginFrame clears scriptHeld, so down shows in the first frame and up in the second.
    pending_.emplace_back(ButtonChange{name, true, true});
}
void Input::setAxis(const std::string& name, float value) {
    // The value persists until another setAxis replaces it, unlike a feed, which lasts one frame.
    pending_.emplace_back(AxisChange{name, value});
}
void Input::setKey(Key key, bool down) {
    if (key != Key::None) pending_.emplace_back(KeyChange{key, down});
}

// Feeds add up within a frame. Before settling, the sum waits in v.feed for settleVirtuals;
// afterwards it must also be added to the results directly, or it would be lost when the next
// beginFrame zeroes the feed.
void Input::feedAxis(std::string_view name, float value) {
    Virtual& v = virtualNamed(name);
    v.feed += value;
    // Fed by a component after the frame began: it counts at once.
    if (settled_) {
        v.raw += value;
        v.value += value;
    }
}

// --- Drag areas ---

void Input::addDragArea(DragArea& area) {
    // Areas are held by plain pointer and not owned, so each must be removed before it is
    // destroyed. Adding one twice has no effect.
    if (std::find(dragAreas_.begin(), dragAreas_.end(), &area) == dragAreas_.end())
        dragAreas_.push_back(&area);
}

void Input::removeDragArea(DragArea& area) {
    std::erase(dragAreas_, &area);
    // Ends drags the area still holds, so later moves of those pointers do not reach a pointer to
    // a removed area.
    std::erase_if(captures_, [&](const auto& entry) { return entry.second == &area; });
}

// Areas are asked in the order they were added and the first to accept owns the pointer, so where
// areas overlap the earlier one wins.
void Input::routePointerDown(std::int64_t pointer, Vec2 at, bool mouse) {
    for (DragArea* area : dragAreas_) {
        if (mouse && !area->acceptsMouse()) continue;
        if (area->beginDrag(at, screen_)) {
            captures_[pointer] = area;
            return;
        }
    }
}

void Input::routePointerMove(std::int64_t pointer, Vec2 delta) {
    auto it = captures_.find(pointer);
    // Only the captured pointer's id matters, not its position, so a drag keeps working after it
    // leaves the area.
    if (it != captures_.end()) it->second->dragged(*this, delta);
}

void Input::routePointerUp(std::int64_t pointer) {
    captures_.erase(pointer);
}

// --- Mouse capture ---

void Input::setMouseCaptureWanted(bool wanted) {
    // Records the wish only. An unwanted capture is let go by beginFrame, and clearing the flag
    // below stops the end of a suspension from taking the mouse back.
    captureWanted_ = wanted;
    if (!wanted) recaptureAfterSuspension_ = false;
}

void Input::setInterrupted(bool interrupted) {
    interrupted_ = interrupted;
    // The console and an interruption are independent reasons for suspension; with both active,
    // ending one keeps the mouse released until the other ends too.
    applySuspension(consoleSuspended_ || interrupted_);
}

void Input::setMouseCaptureSuspended(bool suspended) {
    consoleSuspended_ = suspended;
    applySuspension(consoleSuspended_ || interrupted_);
}

void Input::applySuspension(bool suspended) {
    // Must act on changes only: a second suspend would find captured_ already false and overwrite
    // the memory that the mouse should be recaptured.
    if (suspended == captureSuspended_) return;
    captureSuspended_ = suspended;
    if (suspended) {
        recaptureAfterSuspension_ = captured_;
        setCaptured(false);
    } else if (recaptureAfterSuspension_ && captureWanted_) {
        recaptureAfterSuspension_ = false;
        setCaptured(true);
    }
}

// --- Events ---

void Input::applyPadAxis(int pad, int axis, float value) {
    if (axis < 0 || axis >= static_cast<int>(PadAxis::Count)) return;
    pads_[pad].axes[axis] = value;
    // With several pads, the axis pushed furthest from centre wins, whatever its sign: 0.3 on one
    // and -0.8 on another give -0.8.
    float merged = 0;
    for (const auto& [id, p] : pads_)
        if (std::fabs(p.axes[axis]) > std::fabs(merged)) merged = p.axes[axis];
    padAxes_[axis] = merged;
    // Only positive travel past the press point counts as a press, so an axis at -0.8 leaves its
    // button released.
    if (merged > kAxisPressPoint)
        padAxisButtons_[axis].press();
    else
        padAxisButtons_[axis].release();
}

void Input::applyPadButton(int pad, int button, bool down) {
    if (button < 0 || button >= static_cast<int>(PadButton::Count)) return;
    pads_[pad].buttons[button] = down;
    // The button stays held while at least one pad holds it, so letting go on one pad causes no
    // release if another still presses it.
    bool any = false;
    for (const auto& [id, p] : pads_) any = any || p.buttons[button];
    if (any)
        padButtons_[button].press();
    else
        padButtons_[button].release();
}

// Goes through release() so that held keys and buttons produce their up edges. Pad state and
// finger drags are left alone; only the mouse drag is dropped.
void Input::releaseEverything() {
    for (Digital& k : keys_) k.release();
    for (Digital& b : mouseButtons_) b.release();
    captures_.erase(kMousePointer);
}

// --- Recording and playback ---

namespace {
std::uint8_t bitsOf(bool held, bool down, bool up) {
    return static_cast<std::uint8_t>((held ? InputFrame::kHeld : 0) | (down ? InputFrame::kDown : 0) |
                                     (up ? InputFrame::kUp : 0));
}
}  // namespace

void Input::capture(InputFrame& out) const {
    // What the getters return: nothing at all while interrupted.
    out.virtuals.resize(virtuals_.size());
    size_t i = 0;
    for (const auto& [name, v] : virtuals_) {
        InputFrame::Virtual& o = out.virtuals[i++];
        // Points at the map's own key rather than copying it, so the frame must not be used after
        // that entry is gone.
        o.name = &name;
        o.value = interrupted_ ? 0.0f : v.value;
        o.raw = interrupted_ ? 0.0f : v.raw;
        o.buttons = interrupted_ ? 0 : bitsOf(v.held, v.down, v.up);
    }
    for (int k = 0; k < kKeyCount; ++k) {
        const Digital& d = keys_[k];
        out.keys[static_cast<size_t>(k)] = interrupted_ ? 0 : bitsOf(d.held, d.pressed, d.released);
    }
    for (int b = 0; b < static_cast<int>(MouseButton::Count); ++b) {
        const Digital& d = mouseButtons_[b];
        out.mouseButtons[static_cast<size_t>(b)] = interrupted_ ? 0 : bitsOf(d.held, d.pressed, d.released);
    }
}

void Input::setPlayback(PlaybackSource source) {
    // True only when a running playback is switched off; replacing one source with another does
    // not reset the state.
    const bool ending = playback_ && !source;
    playback_ = std::move(source);
    if (playback_) {
        setCaptured(false);
        captures_.clear();
    }
    if (ending) {
        // Nothing the recording held stays held for the player.
        for (Digital& k : keys_) k = Digital{};
        for (Digital& b : mouseButtons_) b = Digital{};
        for (auto& [name, v] : virtuals_) {
            // The binding index is configuration rather than recorded state, so it is carried
            // across the reset; losing it would detach the name from its controls.
            const int binding = v.binding;
            v = Virtual{};
            v.binding = binding;
        }
    }
}

void Input::deliver(const InputFrame& frame) {
    auto digitalOf = [](std::uint8_t bits) {
        Digital d;
        d.held = bits & InputFrame::kHeld;
        d.pressed = bits & InputFrame::kDown;
        d.released = bits & InputFrame::kUp;
        return d;
    };
    for (int k = 0; k < kKeyCount; ++k) keys_[k] = digitalOf(frame.keys[static_cast<size_t>(k)]);
    for (int b = 0; b < static_cast<int>(MouseButton::Count); ++b)
        mouseButtons_[b] = digitalOf(frame.mouseButtons[static_cast<size_t>(b)]);
    // Clears first because the frame may not list each known name; those missing must read as idle
    // rather than keep the previous frame's values.
    for (auto& [name, v] : virtuals_) {
        v.value = v.raw = 0;
        v.held = v.down = v.up = false;
    }
    for (const InputFrame::Virtual& p : frame.virtuals) {
        if (!p.name) continue;
        Virtual& v = virtualNamed(*p.name);
        v.value = p.value;
        v.raw = p.raw;
        v.held = p.buttons & InputFrame::kHeld;
        v.down = p.buttons & InputFrame::kDown;
        v.up = p.buttons & InputFrame::kUp;
    }
    // The frame supplies virtual values already settled, so raw mouse movement and touches are
    // emptied and cannot act alongside them.
    mouseDelta_ = Vec2(0);
    wheel_ = 0;
    touches_.clear();
}

// --- The frame ---

void Input::beginFrame(Game& game) {
    // While false, feedAxis only accumulates, which keeps feeds made during event handling from
    // being counted twice.
    settled_ = false;
    if (playback_) {
        std::vector<Pending> pending;
        pending.swap(pending_);
        // The window's own changes (its size, a pad plugged in) still count; what the player
        // presses meanwhile does not.
        for (const Pending& p : pending)
            if (const auto* raw = std::get_if<RawEvent>(&p); raw && keptWhilePlayingBack(*raw))
                applyRaw(*raw);
        // The source fills played_, which deliver then copies into the live state. Normal settling
        // is skipped, as it would recompute the virtuals from bindings and overwrite the played
        // values.
        playback_(played_);
        deliver(played_);
        settled_ = true;
        return;
    }
    // Let go only once a frame has passed unwanted: a scene reloading wants it again at once.
    if (captured_ && !captureWanted_) setCaptured(false);
    // Edges last one frame, so they are cleared before the queue is drained; doing it later would
    // erase the presses just applied.
    for (Digital& d : keys_) d.pressed = d.released = false;
    for (Digital& d : mouseButtons_) d.pressed = d.released = false;
    for (Digital& d : padButtons_) d.pressed = d.released = false;
    for (Digital& d : padAxisButtons_) d.pressed = d.released = false;
    mouseDelta_ = Vec2(0);
    wheel_ = 0;
    // A touch that ended stays listed for the rest of that frame so its Ended phase can be read,
    // and is dropped here at the next one.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = Vec2(0);
    }
    for (auto& [name, v] : virtuals_) {
        v.scriptPressed = false;
        v.feed = 0;
        if (v.tapping) {
            v.tapping = false;
            v.scriptHeld = false;
        }
    }

    std::vector<Pending> pending;
    // Emptying the queue by swap lets handlers queue further changes without disturbing the loop
    // below; those wait for the next frame.
    pending.swap(pending_);
    for (const Pending& p : pending) {
        if (const auto* b = std::get_if<ButtonChange>(&p)) {
            Virtual& v = virtualNamed(b->name);
            // Remembers the press separately, so a script that queues down and then up before one
            // frame still yields a down edge.
            if (b->down && !v.scriptHeld) v.scriptPressed = true;
            v.scriptHeld = b->down;
            v.tapping = b->tap;
        } else if (const auto* a = std::get_if<AxisChange>(&p)) {
            virtualNamed(a->name).scriptAxis = a->value;
        } else if (const auto* k = std::get_if<KeyChange>(&p)) {
            if (k->down)
                keys_[static_cast<int>(k->key)].press();
            else
                keys_[static_cast<int>(k->key)].release();
        } else {
            applyRaw(std::get<RawEvent>(p));
        }
    }
    // Runs after all changes are applied so the results reflect this whole frame, and uses
    // unscaled time so that axis smoothing does not depend on the game's time scale.
    settleVirtuals(game.clock().unscaledFrameTime());
    settled_ = true;
}

void Input::settleVirtuals(float dt) {
    for (auto& [name, v] : virtuals_) {
        const VirtualBinding* b =
            v.binding >= 0 ? &bindings_.inputs[static_cast<size_t>(v.binding)] : nullptr;
        // Scripted state and the bound controls are combined with "or": the virtual stays held
        // until the last of them lets go.
        bool positive = v.scriptHeld;
        bool negative = false;
        int positivePresses = v.scriptPressed ? 1 : 0;
        int negativePresses = 0;
        if (b) {
            for (const Control& c : b->positive) {
                const Digital& d = digital(c);
                positive = positive || d.held;
                positivePresses += d.pressed ? 1 : 0;
            }
            for (const Control& c : b->negative) {
                const Digital& d = digital(c);
                negative = negative || d.held;
                negativePresses += d.pressed ? 1 : 0;
            }
        }
        bool pressedAny = positivePresses > 0;
        // Must run before v.held is updated, since it compares with the previous frame. A control
        // pressed and released within one frame has positive false but pressedAny true, so down
        // and up both show while held stays false.
        v.down = !v.held && (positive || pressedAny);
        v.up = !positive && (v.held || pressedAny);
        v.held = positive;

        float keys = 0;
        if (b && b->pulses) {
            // Counts presses instead of holding: two positive presses and no negative one in a
            // frame give 2, and a control that merely stays held gives 0.
            keys = static_cast<float>(positivePresses - negativePresses);
            v.smoothed = keys;
        } else {
            keys = (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
            if (!b) {
                // Without a binding there is no sensitivity or gravity to apply, so the value
                // jumps straight to its target.
                v.smoothed = keys;
            } else if (keys != 0) {
                // With snap, reversing direction starts from 0 rather than first unwinding the old
                // side. From -0.4 with the positive key held, sensitivity 3 and dt 0.02, the
                // result is 0.06; without snap it is -0.34.
                if (b->snap && v.smoothed != 0 && (v.smoothed > 0) != (keys > 0)) v.smoothed = 0;
                v.smoothed = moveTowards(v.smoothed, keys, b->sensitivity * dt);
            } else {
                v.smoothed = moveTowards(v.smoothed, 0, b->gravity * dt);
            }
        }
        float analog = 0;
        // Per-second controls are rates and are multiplied by dt: a stick at 0.5 with scale 100
        // and dt 0.02 adds 1. Mouse movement is already an amount per frame, so scaling it by dt
        // would make it depend on frame rate.
        if (b)
            for (const AnalogBinding& a : b->analog)
                analog += controlValue(a.control) * a.scale * (a.perSecond ? dt : 1.0f);
        float extra = v.scriptAxis + v.feed;
        // raw and value differ only in the key part, immediate or smoothed. The sum is not
        // clamped, so keys, analog controls and feeds together can go beyond 1.
        v.raw = keys + analog + extra;
        v.value = v.smoothed + analog + extra;
    }
}

}  // namespace engine
