#pragma once
// The game's input: named virtual buttons and axes bound in assets/settings.json to keys, mouse
// and gamepad, raw keys, mouse, gamepad and touch fingers, and drag areas (touch pads) that feed
// axes. Events arrive from the EventPump and are applied together when the frame begins, so
// everything a component reads in a frame describes the same moment. The scripted side (console,
// tests) presses and releases the same names. What talks to SDL (its events, gamepads, the
// mouse's relative mode) is in sdl_input.cpp.

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/subsystem.h"
#include "engine/input/input_bindings.h"
#include "engine/input/input_frame.h"
#include "engine/input/key.h"

union SDL_Event;

namespace engine {

class DragArea;
class EventPump;
class Game;

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    std::int64_t id = 0;
    Vec2 position{0};  // window pixels, origin top left
    Vec2 delta{0};     // moved this frame
    TouchPhase phase = TouchPhase::Began;
};

class Input : public Subsystem {
  public:
    enum class Backend {
        // Keyboard, mouse and touch from the window, gamepads opened through SDL.
        Devices,
        // No device of its own: only scripted presses and injected events (headless runs, tests).
        Scripted,
    };

    // Events reach this input through `pump` (when given).
    explicit Input(Backend backend = Backend::Scripted, EventPump* pump = nullptr);
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The input of a headless or windowed run, with the bindings of the loaded settings.
    static std::unique_ptr<Input> create(EventPump& pump, bool headless);
    // The game's input; a game that has none gets a scripted one on first use.
    static Input& of(Game& game);

    void setBindings(InputBindings bindings);
    const InputBindings& bindings() const { return bindings_; }

    // Virtual inputs. Asking for a name nothing binds or sets reads as 0 / false (logged once).
    float getAxis(std::string_view name) const;       // keys smoothed
    float getAxisRaw(std::string_view name) const;    // keys as -1, 0, 1
    bool getButton(std::string_view name) const;      // held
    bool getButtonDown(std::string_view name) const;  // went down this frame
    bool getButtonUp(std::string_view name) const;    // went up this frame

    bool getKey(Key key) const;
    bool getKeyDown(Key key) const;
    bool getKeyUp(Key key) const;

    Vec2 mousePosition() const { return mousePosition_; }  // window pixels, origin top left
    Vec2 mouseDelta() const {
        return interrupted_ ? Vec2{0, 0} : mouseDelta_;
    }  // pixels moved this frame, y down
    float mouseWheel() const {
        return interrupted_ ? 0.0f : wheel_;
    }  // notches this frame, away from the player > 0
    bool getMouseButton(MouseButton button) const;
    bool getMouseButtonDown(MouseButton button) const;
    bool getMouseButtonUp(MouseButton button) const;

    bool gamepadConnected() const { return !pads_.empty(); }
    float padAxis(PadAxis axis) const;
    bool getPadButton(PadButton button) const;

    // Fingers on the screen this frame, including those lifted this frame.
    const std::vector<Touch>& touches() const { return interrupted_ ? noTouches_ : touches_; }

    // The window's size in pixels (1280x720 until a window reports its own).
    Vec2 screenSize() const { return screen_; }
    void setScreenSize(Vec2 size) { screen_ = size; }

    // Scripted input: takes effect when the next frame begins, like a device event. A set
    // button or axis stays as set until set again.
    void setButton(const std::string& name, bool down);
    void setAxis(const std::string& name, float value);
    void setKey(Key key, bool down);
    // Down for one frame, up the next.
    void tap(const std::string& name);

    // Adds to an axis for the current frame only (drag areas, on-screen sticks).
    void feedAxis(std::string_view name, float value);

    void addDragArea(DragArea& area);
    void removeDragArea(DragArea& area);

    // Mouse capture for play with mouse look. While wanted, a click into the view (one no
    // on-screen control took) hides the cursor and turns the mouse into look input only: SDL's
    // relative mode, and every mouse event goes to the game, none to the UI. Escape or losing
    // the window's focus lets the mouse go; the next click into the view takes it again. While
    // suspended (the console is open) it is let go, and taken back when the suspension ends if
    // it was held before. The click that takes the mouse fires nothing. No longer wanted, it is let
    // go when the next frame begins, so a scene that reloads keeps it.
    void setMouseCaptureWanted(bool wanted);
    void setMouseCaptureSuspended(bool suspended);
    bool mouseCaptureWanted() const { return captureWanted_; }
    // While interrupted (something full-screen of the device's own covers the game, as an ad
    // does) every button, key, axis and touch reads as released and the mouse is let go, as for
    // a suspension. Only the UI still gets the pointer.
    void setInterrupted(bool interrupted);
    bool interrupted() const { return interrupted_; }
    // A virtual button let go this frame as the devices report it, interrupted or not: for the
    // view that interrupts the game, which still answers to the player's keys.
    bool deviceButtonUp(std::string_view name) const;
    bool mouseCaptured() const { return captured_; }

    // Rebinding a control: the next key or mouse button (KeyboardMouse), or gamepad button or
    // trigger (Gamepad), that goes down is taken for the caller before the UI, the console or the
    // game sees it. Escape gives up, as does a key or mouse button while a gamepad control is
    // wanted. The window's own keys (F11, F12) keep working.
    enum class CaptureKind { KeyboardMouse, Gamepad };
    enum class CaptureState { Idle, Waiting, Taken, GivenUp };
    void beginControlCapture(CaptureKind kind);
    // Back to idle, whatever the capture came to.
    void endControlCapture();
    CaptureState captureState() const { return captureState_; }
    // The control taken, once the state is Taken.
    const Control& capturedControl() const { return capturedControl_; }
    // Scripted and headless runs: as if `control` had been pressed during a capture.
    void offerCapturedControl(const Control& control);

    // The kind of device the player used last: a finger on the screen, the keyboard or mouse, or
    // a gamepad. The HUD shows its touch buttons to a player who plays by touch.
    enum class Device { KeyboardMouse, Touch, Gamepad };
    Device lastDevice() const { return lastDevice_; }
    // Scripted and headless runs: as if the player had just used `device`.
    void setLastDevice(Device device) { lastDevice_ = device; }

    // Hold and let go of a virtual button by name, as setButton does: for on-screen buttons,
    // whose bindings take one argument.
    void pressButton(const std::string& name) { setButton(name, true); }
    void releaseButton(const std::string& name) { setButton(name, false); }

    // Recording and playback. Once a frame has begun, capture() tells what it delivers (names
    // pointing into the input's own table). While playing back, every frame delivers what
    // `source` fills in instead, names pointing wherever the source keeps them; the devices,
    // scripts, drag areas and mouse capture have no say then, and what the recording held is let
    // go when it ends. An empty source ends the playback.
    void capture(InputFrame& out) const;
    using PlaybackSource = std::function<void(InputFrame&)>;
    void setPlayback(PlaybackSource source);
    bool playingBack() const { return static_cast<bool>(playback_); }

    // Applies everything that arrived since the last frame.
    void beginFrame(Game& game) override;

  private:
    struct Digital {
        bool held = false, pressed = false, released = false;
        void press();
        void release();
    };
    struct Pad {
        void* controller = nullptr;  // SDL_GameController*, when opened by the devices backend
        float axes[static_cast<int>(PadAxis::Count)] = {};
        bool buttons[static_cast<int>(PadButton::Count)] = {};
    };
    struct Virtual {
        int binding = -1;  // index into bindings_.inputs, or -1 for a name only scripts use
        float smoothed = 0;
        float raw = 0;
        float value = 0;
        bool held = false, down = false, up = false;
        bool scriptHeld = false, scriptPressed = false;
        bool tapping = false;
        float scriptAxis = 0;
        float feed = 0;
    };
    struct ButtonChange {
        std::string name;
        bool down;
        bool tap;
    };
    struct AxisChange {
        std::string name;
        float value;
    };
    struct KeyChange {
        Key key;
        bool down;
    };
    // An SDL event kept as its bytes, so that this header needs no SDL.
    struct RawEvent {
        alignas(8) unsigned char bytes[56];
    };
    using Pending = std::variant<ButtonChange, AxisChange, KeyChange, RawEvent>;
    // The mouse as a pointer that can drag an area; finger ids are SDL's.
    static constexpr std::int64_t kMousePointer = std::numeric_limits<std::int64_t>::min();

    bool onEvent(const SDL_Event& event);
    bool onCapturedEvent(const SDL_Event& event);
    bool onControlCaptureEvent(const SDL_Event& event);
    void setCaptured(bool captured);
    void applySuspension(bool suspended);
    void apply(const SDL_Event& event);
    void applyRaw(const RawEvent& raw);
    static bool keptWhilePlayingBack(const RawEvent& raw);
    void applyPadAxis(int pad, int axis, float value);
    void applyPadButton(int pad, int button, bool down);
    void releaseEverything();
    void routePointerDown(std::int64_t pointer, Vec2 at, bool mouse);
    void routePointerMove(std::int64_t pointer, Vec2 delta);
    void routePointerUp(std::int64_t pointer);
    void settleVirtuals(float dt);
    void deliver(const InputFrame& frame);
    float controlValue(const Control& c) const;
    const Digital& digital(const Control& c) const;
    Virtual& virtualNamed(std::string_view name);
    const Virtual* findVirtual(std::string_view name) const;

    Backend backend_;
    EventPump* pump_ = nullptr;
    int handlerId_ = 0;
    int captureHandlerId_ = 0;
    int controlCaptureHandlerId_ = 0;
    CaptureKind captureKind_ = CaptureKind::KeyboardMouse;
    CaptureState captureState_ = CaptureState::Idle;
    Control capturedControl_;
    Device lastDevice_ = Device::KeyboardMouse;
    bool captureWanted_ = false;
    bool captureSuspended_ = false;
    bool consoleSuspended_ = false;
    bool interrupted_ = false;
    std::vector<Touch> noTouches_;
    bool captured_ = false;
    bool recaptureAfterSuspension_ = false;
    bool warnedRelativeMode_ = false;
    InputBindings bindings_;
    std::map<std::string, Virtual, std::less<>> virtuals_;
    mutable std::set<std::string, std::less<>> warnedNames_;

    std::vector<Pending> pending_;
    bool settled_ = false;
    PlaybackSource playback_;
    InputFrame played_;
    Digital keys_[kKeyCount];
    Digital mouseButtons_[static_cast<int>(MouseButton::Count)];
    Digital padButtons_[static_cast<int>(PadButton::Count)];
    Digital padAxisButtons_[static_cast<int>(PadAxis::Count)];
    float padAxes_[static_cast<int>(PadAxis::Count)] = {};
    std::map<int, Pad> pads_;
    Vec2 mousePosition_{0};
    Vec2 mouseDelta_{0};
    float wheel_ = 0;
    std::vector<Touch> touches_;
    Vec2 screen_{1280, 720};

    std::vector<DragArea*> dragAreas_;
    std::map<std::int64_t, DragArea*> captures_;
};

}  // namespace engine
