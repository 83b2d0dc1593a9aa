/*
 * Turns SDL events into input state in two stages: handlers on the event pump see each event as it
 * arrives, and onEvent only stores a byte copy in pending_; applyRaw later unpacks a copy and
 * apply changes keys, buttons, axes, touches and pointers. Two more handlers return true for what
 * they take: one listens while a control is being captured, the other handles the mouse while it
 * is captured and passes its events to onEvent itself. The flag captured_ changes as events
 * arrive, and apply reads it to decide whether mouse motion looks. Gamepads are opened and closed
 * inside apply, and the destructor closes those still open.
 */
#include "engine/input/input.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/input/event_pump.h"

// The SDL side of the input: the window's events turned into keys, mouse, fingers and gamepads,
// gamepads opened and closed, and the mouse captured through SDL's relative mode. The rest of
// the input (virtual buttons and axes, scripted presses, drag areas) knows nothing of SDL.

namespace engine {
namespace {

// Our gamepad numbering follows SDL's.
static_assert(SDL_CONTROLLER_BUTTON_DPAD_RIGHT == static_cast<int>(PadButton::Right));
// The numbers must match because SDL's button and axis values are passed on unconverted, to
// applyPadButton and applyPadAxis and into a captured Control. A mismatch in these values stops
// the build.
static_assert(SDL_CONTROLLER_BUTTON_LEFTSHOULDER == static_cast<int>(PadButton::LeftShoulder));
static_assert(SDL_CONTROLLER_AXIS_TRIGGERRIGHT == static_cast<int>(PadAxis::RightTrigger));

// SDL counts left, middle, right as 1, 2, 3, so the buttons are mapped by name, not by
// subtraction. Other buttons give -1, which callers must reject before indexing mouseButtons_.
int mouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return static_cast<int>(MouseButton::Left);
        case SDL_BUTTON_RIGHT:
            return static_cast<int>(MouseButton::Right);
        case SDL_BUTTON_MIDDLE:
            return static_cast<int>(MouseButton::Middle);
        case SDL_BUTTON_X1:
            return static_cast<int>(MouseButton::Back);
        case SDL_BUTTON_X2:
            return static_cast<int>(MouseButton::Forward);
        default:
            return -1;
    }
}

// Decides what onEvent queues, so it has to list the event types that apply handles: a type added
// there but not here would not be queued.
bool wanted(Uint32 type) {
    switch (type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_WINDOWEVENT:
            return true;
        default:
            return false;
    }
}

// Events of the mouse itself; fingers that SDL also reports as a mouse keep their way to the
// on-screen controls.
bool isMouseEvent(const SDL_Event& e) {
    // The device id sits in a different union member for each event type, so the type has to be
    // known before `which` is read.
    switch (e.type) {
        case SDL_MOUSEMOTION:
            return e.motion.which != SDL_TOUCH_MOUSEID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return e.button.which != SDL_TOUCH_MOUSEID;
        case SDL_MOUSEWHEEL:
            return e.wheel.which != SDL_TOUCH_MOUSEID;
        default:
            return false;
    }
}

}  // namespace

Input::Input(Backend backend, EventPump* pump) : backend_(backend), pump_(pump) {
    // Without gamepads the input carries on as Scripted. The backend then also decides whether
    // setCaptured calls SDL, whether apply opens pads and whether the destructor quits the
    // subsystem, so a failed init is not paired with a quit.
    if (backend_ == Backend::Devices && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::warn(std::string("input: no gamepads: ") + SDL_GetError());
        backend_ = Backend::Scripted;
    }
    if (pump_) {
        // The handlers hold `this`, so the destructor has to remove all three before the input
        // goes away.
        handlerId_ = pump_->addHandler(EventPump::kInput, [this](const SDL_Event& e) { return onEvent(e); });
        captureHandlerId_ = pump_->addHandler(EventPump::kMouseCapture,
                                              [this](const SDL_Event& e) { return onCapturedEvent(e); });
        controlCaptureHandlerId_ = pump_->addHandler(
            EventPump::kControlCapture, [this](const SDL_Event& e) { return onControlCaptureEvent(e); });
    }
}

Input::~Input() {
    setCaptured(false);
    // The pump was added to the game before this input, so it is still there.
    if (pump_) {
        pump_->removeHandler(handlerId_);
        pump_->removeHandler(captureHandlerId_);
        pump_->removeHandler(controlCaptureHandlerId_);
    }
    // Controllers are closed before the quit below, because their handles belong to that
    // subsystem.
    for (auto& [id, pad] : pads_)
        if (pad.controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
    if (backend_ == Backend::Devices) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The flag changes even when SDL is not asked or refuses, because apply and onCapturedEvent go by
// captured_ and not by SDL's mode. Relative mode needs the video subsystem, so SDL is left alone
// when that is not running, as it may be when the destructor calls this.
void Input::setCaptured(bool captured) {
    if (captured == captured_) return;
    captured_ = captured;
    if (backend_ != Backend::Devices || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) != 0 && !warnedRelativeMode_) {
        // The mouse still looks; only the cursor stays in sight.
        warnedRelativeMode_ = true;
        Log::warn(std::string("input: the mouse cannot be captured: ") + SDL_GetError());
    }
}

bool Input::onCapturedEvent(const SDL_Event& e) {
    if (!captured_) return false;
    switch (e.type) {
        case SDL_KEYDOWN:
            // Returning false lets the same Escape press or focus loss reach onEvent as well, so
            // it is also queued as an ordinary event.
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE && !e.key.repeat) setCaptured(false);
            return false;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) setCaptured(false);
            return false;
        default:
            break;
    }
    if (!isMouseEvent(e)) return false;
    // Returning true takes the event, so it has to be queued from here. As captured_ is set,
    // onEvent skips its click-to-capture branch and goes straight to queueing.
    onEvent(e);
    return true;
}

bool Input::onControlCaptureEvent(const SDL_Event& e) {
    if (captureState_ != CaptureState::Waiting) return false;
    const bool pad = captureKind_ == CaptureKind::Gamepad;
    switch (e.type) {
        case SDL_KEYDOWN: {
            // A key held since before the wait began sends repeats; they are swallowed so that it
            // is not taken as the player's choice.
            if (e.key.repeat) return true;
            const Key k = keyFromScancode(e.key.keysym.scancode);
            if (k == Key::None) return true;  // a key the game cannot name: wait for another
            // The window's own keys stay the window's.
            if (k == Key::F11 || k == Key::F12) return false;
            // When a gamepad control is wanted, a named key other than F11 or F12 gives up;
            // otherwise only Escape does, which means Escape itself cannot be captured.
            if (pad || k == Key::Escape)
                captureState_ = CaptureState::GivenUp;
            else
                offerCapturedControl(Control{Control::Kind::Key, static_cast<int>(k)});
            return true;
        }
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            const int b = mouseButtonIndex(e.button.button);
            if (b < 0) return true;
            if (pad)
                captureState_ = CaptureState::GivenUp;
            else
                offerCapturedControl(Control{Control::Kind::MouseButton, b});
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            // SDL can report buttons beyond the ones PadButton names; those are swallowed without
            // ending the wait, as are pad presses when a key or mouse button is wanted.
            if (pad && e.cbutton.button < static_cast<int>(PadButton::Count))
                offerCapturedControl(Control{Control::Kind::PadButton, e.cbutton.button});
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            // Only the triggers can stand for a button; the sticks stay look and walk.
            const int axis = e.caxis.axis;
            const bool trigger =
                axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
            // The integer division gives 16383, so a trigger counts from 16384, about half its
            // travel. A light touch or a trigger resting slightly off zero does not.
            if (pad && trigger && e.caxis.value > 32767 / 2)
                offerCapturedControl(Control{Control::Kind::PadAxis, axis});
            return false;  // the input still follows the axis, so its release is seen
        }
        // Releases pass through, so a key or button that was already down when the wait began does
        // not stay down.
        case SDL_MOUSEBUTTONUP:
        case SDL_KEYUP:
        case SDL_CONTROLLERBUTTONUP:
            return false;
        default:
            return false;
    }
}

// --- Events ---

bool Input::onEvent(const SDL_Event& event) {
    // The copy below writes a whole SDL_Event into raw.bytes; this stops the build if an SDL
    // version makes the union larger than that buffer.
    static_assert(sizeof(SDL_Event) <= sizeof(RawEvent::bytes));
    // A click into the view that no control took takes the mouse, and does nothing else.
    if (event.type == SDL_MOUSEBUTTONDOWN && isMouseEvent(event) && captureWanted_ && !captureSuspended_ &&
        !captured_ && !playback_) {
        // The press is not queued, so mouseButtons_ does not go down for it and the click that
        // takes the mouse cannot also act in the game.
        setCaptured(true);
        return true;
    }
    if (wanted(event.type)) {
        RawEvent raw;
        // A byte copy is enough because the event types let through by wanted hold plain values
        // and no pointers, so nothing in it can dangle by the time it is applied.
        std::memcpy(raw.bytes, &event, sizeof event);
        pending_.emplace_back(raw);
    }
    return false;
}

// Mouse and fingers both end in the routePointer calls, told apart by kMousePointer or the
// finger's id. SDL can report one contact as both mouse and touch, so the imitation is dropped in
// each case and nothing counts twice.
void Input::apply(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped so that holding a key calls press() once.
            if (e.key.repeat) return;
            Key k = keyFromScancode(e.key.keysym.scancode);
            if (k == Key::None) return;
            if (e.type == SDL_KEYDOWN) {
                lastDevice_ = Device::KeyboardMouse;
                keys_[static_cast<int>(k)].press();
            } else {
                keys_[static_cast<int>(k)].release();
            }
            return;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // fingers are handled as fingers
            mousePosition_ = Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            Vec2 delta(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
            // A motion event without movement does not count as using the mouse, so it does not
            // switch the device away from a gamepad or touch.
            if (delta != Vec2(0)) lastDevice_ = Device::KeyboardMouse;
            // A mouse let go in a scene that looks with it is on its way elsewhere: it does not look.
            if (captured_ || !captureWanted_) mouseDelta_ += delta;
            // Pointers get the movement even when looking ignores it, so a free cursor still
            // drives the on-screen controls.
            routePointerMove(kMousePointer, delta);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            int b = mouseButtonIndex(e.button.button);
            if (b < 0) return;
            mousePosition_ = Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down) {
                lastDevice_ = Device::KeyboardMouse;
                mouseButtons_[b].press();
            } else {
                mouseButtons_[b].release();
            }
            if (b == static_cast<int>(MouseButton::Left)) {
                if (down)
                    routePointerDown(kMousePointer, mousePosition_, true);
                else
                    routePointerUp(kMousePointer);
            }
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            float y = e.wheel.preciseY;
            // With natural scrolling SDL may report the wheel inverted and marked as flipped; a
            // flipped 1.5 becomes -1.5, so wheel_ keeps one sign convention.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            wheel_ += y;
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse pretending to be a finger
            lastDevice_ = Device::Touch;
            std::int64_t id = e.tfinger.fingerId;
            // SDL gives finger positions as fractions of the window; scaling by screen_ puts them
            // in the same units as the mouse. On a 1280 wide window, x = 0.25 becomes 320.
            Vec2 at(e.tfinger.x * screen_.x, e.tfinger.y * screen_.y);
            Vec2 delta(e.tfinger.dx * screen_.x, e.tfinger.dy * screen_.y);
            auto it =
                std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == id; });
            if (e.type == SDL_FINGERDOWN) {
                // An id still in the list, such as one SDL uses again for a new contact, restarts
                // its entry, so there is one Touch per id.
                if (it == touches_.end())
                    touches_.push_back(Touch{id, at, Vec2(0), TouchPhase::Began});
                else
                    *it = Touch{id, at, Vec2(0), TouchPhase::Began};
                routePointerDown(id, at, false);
                return;
            }
            if (it != touches_.end()) {
                it->position = at;
                // Movement is summed, as several events can arrive before the touch is read. A
                // finger that moves while still Began stays Began, so its start is not lost, and a
                // lifted one is marked Ended but kept in the list for readers to see.
                it->delta += delta;
                if (e.type == SDL_FINGERUP)
                    it->phase = TouchPhase::Ended;
                else if (it->phase != TouchPhase::Began)
                    it->phase = TouchPhase::Moved;
            }
            if (e.type == SDL_FINGERMOTION)
                routePointerMove(id, delta);
            else
                routePointerUp(id);
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            int axis = e.caxis.axis;
            // The raw range is -32768 to 32767, so the lowest value divides to just under -1 and
            // needs the clamp.
            float v = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
            // SDL counts stick down as positive; the flip makes up positive.
            if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
            // At least 0.3 is needed, so a drifting stick does not claim the device: a dead zone
            // of 0.15 still needs 0.3, one of 0.4 needs 0.4. The value is passed on either way.
            if (std::fabs(v) > std::max(bindings_.deadZone, 0.3f)) lastDevice_ = Device::Gamepad;
            applyPadAxis(e.caxis.which, axis, v);
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (e.type == SDL_CONTROLLERBUTTONDOWN) lastDevice_ = Device::Gamepad;
            applyPadButton(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        case SDL_CONTROLLERDEVICEADDED: {
            if (backend_ != Backend::Devices) return;
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) {
                Log::warn(std::string("input: cannot open a gamepad: ") + SDL_GetError());
                return;
            }
            // In the added event `which` is a device index, while axis, button and removed events
            // carry the instance id. Pads are stored by the latter, so those events find them.
            int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            Pad& pad = pads_[id];
            if (pad.controller) {
                // SDL counts opens of the same controller, so this close only drops the extra one
                // and the stored handle stays valid.
                SDL_GameControllerClose(c);  // SDL reports a pad that was already open
                return;
            }
            pad.controller = c;
            const char* name = SDL_GameControllerName(c);
            Log::info(std::string("input: gamepad connected: ") + (name ? name : "unnamed"));
            return;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads_.find(e.cdevice.which);
            if (it == pads_.end()) return;
            if (it->second.controller)
                SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second.controller));
            // The loops read a copy, so what the pad held stays known while the calls change the
            // live state. A trigger held at 0.8 is sent 0, and a button that was down is released.
            Pad gone = it->second;
            int id = it->first;
            // Let go of whatever it held, through the same merge as its own events.
            for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a)
                if (gone.axes[a] != 0) applyPadAxis(id, a, 0);
            for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
                if (gone.buttons[b]) applyPadButton(id, b, false);
            // Erased last, since the releases above still name the pad by its id.
            pads_.erase(id);
            Log::info("input: gamepad disconnected");
            return;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                screen_ = Vec2(static_cast<float>(e.window.data1), static_cast<float>(e.window.data2));
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                releaseEverything();  // keys let go in another window would otherwise stay down
            else if (SDL_Window* w = SDL_GetWindowFromID(e.window.windowID)) {
                // Other window events, such as being shown, read the size too, so screen_ can be
                // right before any resize. An empty size is ignored and the last one kept, because
                // finger positions are scaled by it.
                int width = 0, height = 0;
                SDL_GetWindowSize(w, &width, &height);
                if (width > 0 && height > 0)
                    screen_ = Vec2(static_cast<float>(width), static_cast<float>(height));
            }
            return;
        default:
            return;
    }
}

// Picks out events that describe the machine and not the player's actions. Losing them would leave
// screen_ out of date and gamepads unopened or unclosed.
bool Input::keptWhilePlayingBack(const RawEvent& raw) {
    SDL_Event e;
    std::memcpy(&e, raw.bytes, sizeof e);
    return e.type == SDL_WINDOWEVENT || e.type == SDL_CONTROLLERDEVICEADDED ||
           e.type == SDL_CONTROLLERDEVICEREMOVED;
}

void Input::applyRaw(const RawEvent& raw) {
    SDL_Event e;
    // Copied into a real SDL_Event instead of casting the byte buffer, which avoids alignment and
    // aliasing trouble.
    std::memcpy(&e, raw.bytes, sizeof e);
    apply(e);
}

}  // namespace engine
