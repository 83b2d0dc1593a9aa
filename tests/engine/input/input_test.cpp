// Virtual buttons and axes from device events under the shipped bindings, scripted presses, and
// the reports of bad bindings.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/settings.h"
#include "engine/core/log.h"
#include "engine/input/event_pump.h"
#include "engine/input/input.h"
#include "tests/support/test_env.h"

using namespace engine;

namespace {

// Fills only the type, scancode and repeat flag; the rest of the event stays zero. The key symbol
// is therefore zero too, so these tests exercise bindings by physical key position and not by the
// character a layout gives.
SDL_Event key(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
// `which` is the mouse's id. Passing SDL_TOUCH_MOUSEID makes the event look like the click SDL
// synthesises from a finger, which the tests expect to be told apart from a real mouse.
SDL_Event mouseButton(Uint8 button, bool down, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    return e;
}
// SDL's yrel grows downwards, so a negative dy means the mouse moved up.
SDL_Event motion(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}
// Sets both the precise and the whole-number step, as SDL does. The cast truncates towards zero,
// so a fraction such as 0.5 would survive in preciseY but give y = 0.
SDL_Event wheel(float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = y;
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}
// Raw SDL range: sticks run from -32768 to 32767 and triggers from 0 to 32767. Calls that leave
// out `pad` share one id, so they act as the same gamepad; the two-gamepad case passes ids 1 and
// 2.
SDL_Event padAxis(SDL_GameControllerAxis axis, Sint16 value, SDL_JoystickID pad = 7) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}
SDL_Event padButton(SDL_GameControllerButton button, bool down, SDL_JoystickID pad = 7) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}
SDL_Event focusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

// A game with the event pump and a scripted input bound by the shipped settings file.
class InputFixture : public ::testing::Test {
  protected:
    void SetUp() override { freshGame(); }
    // Settings are static and outlive the game, so the shipped bindings are replaced by an empty
    // document before the next test runs.
    void TearDown() override { Settings::loadText("empty", "{}"); }

    // Also called from inside tests to give each table row a game with nothing held. The settings
    // must be loaded before fromSettings() reads them. Pointers to the previous pump or input are
    // stale after this, as are handlers added to that pump.
    void freshGame() {
        // Destroys the old game before the new one is built. With the assignment alone, the new
        // game would be constructed while the old one still existed.
        t.reset();
        t = std::make_unique<testing_support::TestGame>();
        ASSERT_TRUE(Settings::load(std::filesystem::path(SNIPER_SOURCE_DIR) / "assets/settings.json"));
        LogCapture log;
        // The pump comes first because Input is handed a pointer to it.
        pump = &t->game().addSubsystem(std::make_unique<EventPump>());
        input = &t->game().addSubsystem(std::make_unique<Input>(Input::Backend::Scripted, pump));
        input->setBindings(InputBindings::fromSettings());
        // The streamed message is evaluated only when the assertion fails, so front() is not
        // called on an empty list.
        ASSERT_TRUE(log.lines().empty()) << "the shipped bindings have problems: " << log.lines().front();
    }

    // Plays one frame. The whole list is injected before the frame runs, so a press and its
    // release can fall into the same frame. An empty list just lets a frame pass, which is how the
    // tests check that one-frame states clear.
    void frame(const std::vector<SDL_Event>& events = {}) {
        for (const SDL_Event& e : events) pump->inject(e);
        t->frames(1);
    }

    // Owns the game, and through it the pump and the input; the two raw pointers below are valid
    // only until the next reset.
    std::unique_ptr<testing_support::TestGame> t;
    EventPump* pump = nullptr;
    Input* input = nullptr;
};

// What a button should report after a frame. `held` is the state at the end of the frame, while
// `down` and `up` say that an edge happened during it, so a click within one frame is false, true,
// true.
struct ButtonState {
    const char* name;
    bool held, down, up;
};
struct AxisValue {
    const char* name;
    float raw;
};
// One frame: the events go in first, then the listed buttons and axes are checked. A name left out
// of the lists is not checked.
struct Step {
    std::vector<SDL_Event> events;
    std::vector<ButtonState> buttons;
    std::vector<AxisValue> axes;
};
// The steps of a case share one game, so a key pressed in one step stays down in later ones until
// its release event.
struct Case {
    const char* what;
    std::vector<Step> steps;
};

TEST_F(InputFixture, DeviceEventsDriveTheNamedButtonsAndAxes) {
    // The id goes through SDL's signed joystick type, where it becomes -1; converting it back to
    // the Uint32 parameter of mouseButton() restores the same value.
    const SDL_JoystickID kTouchMouse = SDL_TOUCH_MOUSEID;
    // Mouse motion is summed over the frame and then scaled: 10 + 5 = 15 gives 0.09 on "Mouse X1"
    // (0.006 a count) and 1.5 on "Mouse X" (0.1 a count), and a dy of -25 gives +0.15. The stick
    // case fits a linear stretch from a dead zone of 0.15: (0.575 - 0.15) / 0.85 = 0.5. For the
    // trigger, 30000 is about 0.92 of full travel and presses; 8000 is about 0.24 and releases.
    const std::vector<Case> cases = {
        {"left button: pressed, held, released",
         {{{mouseButton(SDL_BUTTON_LEFT, true)},
           {{"Fire1", true, true, false}, {"Fire2", false, false, false}},
           {}},
          {{}, {{"Fire1", true, false, false}}, {}},
          {{mouseButton(SDL_BUTTON_LEFT, false)}, {{"Fire1", false, false, true}}, {}},
          {{}, {{"Fire1", false, false, false}}, {}}}},
        {"a click inside one frame is both down and up",
         {{{mouseButton(SDL_BUTTON_RIGHT, true), mouseButton(SDL_BUTTON_RIGHT, false)},
           {{"Fire2", false, true, true}},
           {}}}},
        {"a finger pretending to be the mouse does not fire",
         {{{mouseButton(SDL_BUTTON_LEFT, true, kTouchMouse)}, {{"Fire1", false, false, false}}, {}}}},
        {"W and S make Vertical; both cancel out",
         {{{key(SDL_SCANCODE_W, true)}, {}, {{"Vertical", 1}, {"Horizontal", 0}}},
          {{key(SDL_SCANCODE_S, true)}, {}, {{"Vertical", 0}}},
          {{key(SDL_SCANCODE_W, false)}, {}, {{"Vertical", -1}}}}},
        {"arrows and A/D make Horizontal",
         {{{key(SDL_SCANCODE_LEFT, true)}, {}, {{"Horizontal", -1}}},
          {{key(SDL_SCANCODE_LEFT, false), key(SDL_SCANCODE_D, true)}, {}, {{"Horizontal", 1}}}}},
        {"Space is Jump, left Shift is Cancel, R is Reload",
         {{{key(SDL_SCANCODE_SPACE, true), key(SDL_SCANCODE_LSHIFT, true), key(SDL_SCANCODE_R, true)},
           {{"Jump", true, true, false}, {"Cancel", true, true, false}, {"Reload", true, true, false}},
           {}},
          {{key(SDL_SCANCODE_R, false)},
           {{"Reload", false, false, true}, {"Cancel", true, false, false}},
           {}}}},
        {"a key repeat is no new press",
         {{{key(SDL_SCANCODE_R, true, true)}, {{"Reload", false, false, false}}, {}}}},
        {"mouse movement looks, up is positive, for one frame only",
         {{{motion(10, 0), motion(5, -25)},
           {},
           {{"Mouse X1", 0.09f}, {"Mouse Y1", 0.15f}, {"Mouse X", 1.5f}}},
          {{}, {}, {{"Mouse X1", 0}, {"Mouse Y1", 0}}}}},
        {"the wheel steps the zoom axis for one frame",
         {{{wheel(1)}, {}, {{"Mouse ScrollWheel", 0.1f}}},
          {{}, {}, {{"Mouse ScrollWheel", 0}}},
          {{wheel(-2)}, {}, {{"Mouse ScrollWheel", -0.2f}}}}},
        {"gamepad: triggers fire and zoom, a stick pushed up walks forward",
         {{{padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000), padAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767)},
           {{"Fire1", true, true, false}, {"Fire2", false, false, false}},
           {{"Vertical", 1}}},
          {{padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 8000), padAxis(SDL_CONTROLLER_AXIS_LEFTY, 2000)},
           {{"Fire1", false, false, true}},
           {{"Vertical", 0}}}}},
        {"gamepad: a stick is stretched past its dead zone",
         {{{padAxis(SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(32767 * 0.575f))},
           {},
           {{"Horizontal", 0.5f}}}}},
        {"gamepad: buttons jump, reload and hold breath",
         {{{padButton(SDL_CONTROLLER_BUTTON_A, true), padButton(SDL_CONTROLLER_BUTTON_X, true),
            padButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true)},
           {{"Jump", true, true, false}, {"Reload", true, true, false}, {"Cancel", true, true, false}},
           {}}}},
        {"gamepad: the d-pad steps the zoom once per press",
         {{{padButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true)}, {}, {{"Mouse ScrollWheel", 1}}},
          {{}, {}, {{"Mouse ScrollWheel", 0}}},
          {{padButton(SDL_CONTROLLER_BUTTON_DPAD_UP, false),
            padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true)},
           {},
           {{"Mouse ScrollWheel", -1}}}}},
        {"two gamepads: a button stays held while either holds it",
         {{{padButton(SDL_CONTROLLER_BUTTON_A, true, 1), padButton(SDL_CONTROLLER_BUTTON_A, true, 2)},
           {{"Jump", true, true, false}},
           {}},
          {{padButton(SDL_CONTROLLER_BUTTON_A, false, 1)}, {{"Jump", true, false, false}}, {}},
          {{padButton(SDL_CONTROLLER_BUTTON_A, false, 2)}, {{"Jump", false, false, true}}, {}}}},
        {"losing the window's focus lets go of held keys and buttons",
         {{{key(SDL_SCANCODE_W, true), mouseButton(SDL_BUTTON_LEFT, true)},
           {{"Fire1", true, true, false}},
           {}},
          {{focusLost()}, {{"Fire1", false, false, true}}, {{"Vertical", 0}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh game per case, because several cases end with keys or buttons still held and
        // these would leak into the next.
        freshGame();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i + 1));
            frame(c.steps[i].events);
            for (const ButtonState& b : c.steps[i].buttons) {
                EXPECT_EQ(input->getButton(b.name), b.held) << b.name << " held";
                EXPECT_EQ(input->getButtonDown(b.name), b.down) << b.name << " down";
                EXPECT_EQ(input->getButtonUp(b.name), b.up) << b.name << " up";
            }
            // Raw values skip the easing of getAxis(), so a key shows its full 1 or -1 in the very
            // frame it is pressed. The tolerance absorbs float scaling and the truncation of the
            // stick value to a whole number.
            for (const AxisValue& a : c.steps[i].axes)
                EXPECT_NEAR(input->getAxisRaw(a.name), a.raw, 1e-3) << a.name;
        }
    }
}

TEST_F(InputFixture, RawKeysAreHeldDownAndUpByTheirOwnEvents) {
    // Q stays down while F goes down and up inside the same frame. F must still report both edges
    // although it is not held at the end, or a quick press would be lost.
    frame({key(SDL_SCANCODE_Q, true), key(SDL_SCANCODE_F, true), key(SDL_SCANCODE_F, false)});
    EXPECT_TRUE(input->getKey(Key::Q));
    EXPECT_TRUE(input->getKeyDown(Key::Q));
    EXPECT_FALSE(input->getKeyUp(Key::Q));
    EXPECT_FALSE(input->getKey(Key::F));
    EXPECT_TRUE(input->getKeyDown(Key::F));
    EXPECT_TRUE(input->getKeyUp(Key::F));
    // An unrelated event in the next frame: Q stays held without a second down edge, and F's edge
    // from the frame before is gone.
    frame({key(SDL_SCANCODE_ESCAPE, true)});
    EXPECT_TRUE(input->getKey(Key::Q));
    EXPECT_FALSE(input->getKeyDown(Key::Q));
    EXPECT_FALSE(input->getKeyDown(Key::F));
    EXPECT_TRUE(input->getKeyDown(Key::Escape));
    frame({key(SDL_SCANCODE_ESCAPE, false)});
    EXPECT_TRUE(input->getKeyUp(Key::Escape));
}

TEST_F(InputFixture, KeyAxesEaseTowardsTheKeysAndSnapThroughZeroWhenReversed) {
    // The shipped axes move 3 units a second: 0.05 a frame at 60 frames a second.
    frame({key(SDL_SCANCODE_D, true)});
    // One frame after the press: 3 units a second / 60 = 0.05.
    EXPECT_NEAR(input->getAxis("Horizontal"), 0.05f, 1e-4);
    // Nine more frames make ten since the press: 10 * 0.05 = 0.5.
    for (int i = 0; i < 9; ++i) frame();
    EXPECT_NEAR(input->getAxis("Horizontal"), 0.5f, 1e-4);
    // 25 frames in all would add up to 1.25; the value must stop at exactly 1.
    for (int i = 0; i < 15; ++i) frame();
    EXPECT_FLOAT_EQ(input->getAxis("Horizontal"), 1.0f);
    // Reversing starts from 0, not from +1.
    frame({key(SDL_SCANCODE_D, false), key(SDL_SCANCODE_A, true)});
    // Easing down from +1 would have given 0.95. The snap to zero comes first and then one step of
    // 0.05 towards A, while the raw value below jumps straight to -1.
    EXPECT_NEAR(input->getAxis("Horizontal"), -0.05f, 1e-4);
    EXPECT_FLOAT_EQ(input->getAxisRaw("Horizontal"), -1.0f);
    // Letting go falls back at the same rate.
    for (int i = 0; i < 5; ++i) frame();
    frame({key(SDL_SCANCODE_A, false)});
    // Five more frames with A held took the value from -0.05 to -0.30, and the frame of the
    // release eases it back by 0.05 to -0.25. The raw value drops to 0 at once.
    EXPECT_NEAR(input->getAxis("Horizontal"), -0.25f, 1e-4);
    EXPECT_FLOAT_EQ(input->getAxisRaw("Horizontal"), 0.0f);
}

// Scripted state is set between frames and read after the next frame has run, so it gets the same
// down and up edges as a device.
TEST_F(InputFixture, ScriptedPressesHoldUntilSetAgainAndATapLastsOneFrame) {
    input->setButton("Fire1", true);
    input->setAxis("Mouse X1", 0.25f);
    input->setKey(Key::LeftShift, true);
    frame();
    EXPECT_TRUE(input->getButtonDown("Fire1"));
    EXPECT_FLOAT_EQ(input->getAxisRaw("Mouse X1"), 0.25f);
    // A scripted key is the key: its bindings follow.
    EXPECT_TRUE(input->getKey(Key::LeftShift));
    EXPECT_TRUE(input->getButton("Cancel"));
    frame();
    EXPECT_TRUE(input->getButton("Fire1"));
    EXPECT_FALSE(input->getButtonDown("Fire1"));
    // Unlike mouse motion from a device, which lasts one frame, a scripted axis keeps its value
    // until it is set again.
    EXPECT_FLOAT_EQ(input->getAxisRaw("Mouse X1"), 0.25f);
    input->setButton("Fire1", false);
    input->setAxis("Mouse X1", 0);
    frame();
    EXPECT_TRUE(input->getButtonUp("Fire1"));
    EXPECT_FLOAT_EQ(input->getAxisRaw("Mouse X1"), 0.0f);

    // A tap needs no matching release: the first frame reports held and down, the second reports
    // up, and the third reports nothing.
    input->tap("Reload");
    frame();
    EXPECT_TRUE(input->getButton("Reload"));
    EXPECT_TRUE(input->getButtonDown("Reload"));
    frame();
    EXPECT_FALSE(input->getButton("Reload"));
    EXPECT_TRUE(input->getButtonUp("Reload"));
    frame();
    EXPECT_FALSE(input->getButtonUp("Reload"));
}

TEST_F(InputFixture, ACapturedMouseOnlyLooksAndFiresAndEscapeOrTheConsoleLetsItGo) {
    // Hides the Step of the enclosing namespace inside this test.
    struct Step {
        const char* what;
        std::vector<SDL_Event> events;
        bool captured;
        bool fire;        // Fire1 went down this frame
        float lookX;      // raw "Mouse X1"
        size_t uiSaw;     // mouse events the UI saw this frame
        // Left at 0 in most rows, which keeps the suspension as the earlier rows left it.
        int suspend = 0;  // +1: the console opens before the events; -1: it closes
    };
    // The rows run in order in one game, and each starts from the capture and button state the
    // previous one left. Presses are therefore paired with releases in later rows; a row moved or
    // removed changes what the following ones see.
    const std::vector<Step> steps = {
        {"not wanted: the mouse is the UI's and the game's as usual",
         {mouseButton(SDL_BUTTON_LEFT, true), motion(10, 0)},
         false,
         true,
         0.06f,
         2},
        {"wanted from here on; the release of that press",
         {mouseButton(SDL_BUTTON_LEFT, false)},
         false,
         false,
         0,
         1},
        {"a free mouse in a scene that looks with it does not look", {motion(10, 0)}, false, false, 0, 1},
        {"the click into the view takes the mouse and fires nothing",
         {mouseButton(SDL_BUTTON_LEFT, true)},
         true,
         false,
         0,
         1},
        {"captured: the UI sees nothing, the mouse looks and fires",
         {mouseButton(SDL_BUTTON_LEFT, false), motion(20, 0), mouseButton(SDL_BUTTON_LEFT, true)},
         true,
         true,
         0.12f,
         0},
        {"Escape lets it go",
         {mouseButton(SDL_BUTTON_LEFT, false), key(SDL_SCANCODE_ESCAPE, true)},
         false,
         false,
         0,
         0},
        {"the next click takes it again",
         {key(SDL_SCANCODE_ESCAPE, false), mouseButton(SDL_BUTTON_LEFT, true)},
         true,
         false,
         0,
         1},
        {"the console opening lets it go", {mouseButton(SDL_BUTTON_LEFT, false)}, false, false, 0, 1, +1},
        // (The console itself keeps the click from the game; here nothing does.)
        {"while the console is open a click does not take it",
         {mouseButton(SDL_BUTTON_LEFT, true)},
         false,
         true,
         0,
         1},
        {"the console closing gives it back", {mouseButton(SDL_BUTTON_LEFT, false)}, true, false, 0, 0, -1},
        {"losing the focus lets it go", {focusLost()}, false, false, 0, 0},
    };
    // What the UI would see: a handler where the UI sits, between the capture and the input.
    std::vector<Uint32> uiSaw;
    // Returning false lets the event go on to the input. The first row depends on that: the UI
    // counts two mouse events and Fire1 still goes down.
    pump->addHandler(EventPump::kUi, [&uiSaw](const SDL_Event& e) {
        // Keys and window events are not counted, so Escape and the loss of focus leave the count
        // at 0.
        if (e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP)
            uiSaw.push_back(e.type);
        return false;
    });
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(s.what);
        // Wanting the mouse is not enough to take it: the two rows after this call stay uncaptured
        // until a click arrives.
        if (i == 1) input->setMouseCaptureWanted(true);
        // Applied before the frame's events. Opening the console therefore frees the mouse in time
        // for the UI to see that frame's release (1 event), and closing it recaptures in time to
        // hide the release (0 events), with no new click needed.
        if (s.suspend) input->setMouseCaptureSuspended(s.suspend > 0);
        // Cleared per row so that the count covers a single frame.
        uiSaw.clear();
        frame(s.events);
        EXPECT_EQ(input->mouseCaptured(), s.captured);
        EXPECT_EQ(input->getButtonDown("Fire1"), s.fire);
        EXPECT_NEAR(input->getAxisRaw("Mouse X1"), s.lookX, 1e-4);
        EXPECT_EQ(uiSaw.size(), s.uiSaw);
    }

    // A scene reloading stops wanting the mouse and wants it again before the next frame: the
    // mouse stays taken.
    frame({mouseButton(SDL_BUTTON_LEFT, true)});
    // Fatal, because the checks that follow mean nothing unless the mouse is captured here.
    ASSERT_TRUE(input->mouseCaptured());
    // No frame runs between these two calls, so the brief "not wanted" must have no effect.
    // Letting go at once would make the player click into the view again after a reload.
    input->setMouseCaptureWanted(false);
    input->setMouseCaptureWanted(true);
    // Also releases the button, so that the press further down is a new down edge.
    frame({mouseButton(SDL_BUTTON_LEFT, false)});
    EXPECT_TRUE(input->mouseCaptured());
    // Left unwanted, it goes when the next frame begins, and a click is a click again.
    input->setMouseCaptureWanted(false);
    frame();
    EXPECT_FALSE(input->mouseCaptured());
    // With the capture no longer wanted, the click is not swallowed to take the mouse and reaches
    // Fire1.
    frame({mouseButton(SDL_BUTTON_LEFT, true)});
    EXPECT_FALSE(input->mouseCaptured());
    EXPECT_TRUE(input->getButtonDown("Fire1"));
}

// A button is held while at least one source holds it. The device's release must not produce an up
// edge while the script still holds the name; that edge comes when the last source lets go.
TEST_F(InputFixture, AScriptedButtonAndADeviceHoldingTheSameNameReleaseOnlyWhenBothLetGo) {
    input->setButton("Jump", true);
    frame({key(SDL_SCANCODE_SPACE, true)});
    EXPECT_TRUE(input->getButtonDown("Jump"));
    frame({key(SDL_SCANCODE_SPACE, false)});
    EXPECT_TRUE(input->getButton("Jump"));
    EXPECT_FALSE(input->getButtonUp("Jump"));
    input->setButton("Jump", false);
    frame();
    EXPECT_TRUE(input->getButtonUp("Jump"));
}

TEST_F(InputFixture, ACaptureTakesTheNextControlOfItsKindBeforeTheUiAndTheGameSeeIt) {
    struct Case {
        const char* what;
        Input::CaptureKind kind;
        std::vector<SDL_Event> events;
        Input::CaptureState state;
        // Null in the rows that end Waiting or GivenUp, where the captured control is not asked
        // for.
        const char* control;  // the control taken, when taken
        // False in every row: a press that is captured, or that leaves the capture waiting or
        // given up, must not fire in the game.
        bool firePressed;     // "Fire1" went down in the game
    };
    using K = Input::CaptureKind;
    using S = Input::CaptureState;
    // In the trigger row 8000 is about 0.24 of full travel and is passed over, while 30000 is
    // about 0.92 and is taken. Escape, and a key when a pad control is wanted, end the capture;
    // the other unsuitable inputs leave it waiting.
    const std::vector<Case> cases = {
        {"a key", K::KeyboardMouse, {key(SDL_SCANCODE_K, true)}, S::Taken, "K", false},
        {"a repeat waits for a real press",
         K::KeyboardMouse,
         {key(SDL_SCANCODE_J, true, true)},
         S::Waiting,
         nullptr,
         false},
        {"the left mouse button is taken, not fired",
         K::KeyboardMouse,
         {mouseButton(SDL_BUTTON_LEFT, true)},
         S::Taken,
         "MouseLeft",
         false},
        {"Escape gives up", K::KeyboardMouse, {key(SDL_SCANCODE_ESCAPE, true)}, S::GivenUp, nullptr, false},
        {"F11 stays the window's",
         K::KeyboardMouse,
         {key(SDL_SCANCODE_F11, true)},
         S::Waiting,
         nullptr,
         false},
        {"a pad button", K::Gamepad, {padButton(SDL_CONTROLLER_BUTTON_X, true)}, S::Taken, "PadX", false},
        {"a trigger past half way",
         K::Gamepad,
         {padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 8000), padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000)},
         S::Taken,
         "PadLeftTrigger",
         false},
        {"a stick is no button",
         K::Gamepad,
         {padAxis(SDL_CONTROLLER_AXIS_LEFTX, 30000)},
         S::Waiting,
         nullptr,
         false},
        {"a key while a pad control is wanted gives up",
         K::Gamepad,
         {key(SDL_SCANCODE_K, true)},
         S::GivenUp,
         nullptr,
         false},
        {"a pad button while a key is wanted waits",
         K::KeyboardMouse,
         {padButton(SDL_CONTROLLER_BUTTON_A, true)},
         S::Waiting,
         nullptr,
         false},
    };
    for (const Case& c : cases) {
        freshGame();
        // Begun before the frame, so the events injected next are the first the capture sees.
        input->beginControlCapture(c.kind);
        frame(c.events);
        EXPECT_EQ(input->captureState(), c.state) << c.what;
        if (c.control) {
            EXPECT_EQ(input->capturedControl().name(), c.control) << c.what;
        }
        EXPECT_EQ(input->getButtonDown("Fire1"), c.firePressed) << c.what;
    }

    // Once ended, the mouse fires again.
    freshGame();
    input->beginControlCapture(K::KeyboardMouse);
    frame({mouseButton(SDL_BUTTON_LEFT, true)});
    input->endControlCapture();
    // The press above was taken by the capture. Its release goes through first so that the next
    // press counts as a new one.
    frame({mouseButton(SDL_BUTTON_LEFT, false)});
    frame({mouseButton(SDL_BUTTON_LEFT, true)});
    EXPECT_EQ(input->captureState(), S::Idle);
    EXPECT_TRUE(input->getButtonDown("Fire1"));
}

TEST_F(InputFixture, TheLastDeviceUsedIsTheOneThatLastMovedOrPressed) {
    // A real touch is followed by a mouse press that SDL makes from it, so both are put into one
    // frame here. Were the second taken for a mouse, the device would flip from touch to mouse.
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    SDL_Event fromFinger = mouseButton(SDL_BUTTON_LEFT, true, SDL_TOUCH_MOUSEID);
    struct Step {
        std::vector<SDL_Event> events;
        Input::Device device;
    };
    using D = Input::Device;
    // One game runs through all rows, so a row that expects no change checks that the device from
    // the row before is kept. A motion of 0, 0 does not count as use, nor does a stick at 2000
    // (about 0.06 of full travel); 20000 (about 0.61) does.
    const std::vector<Step> steps = {
        {{}, D::KeyboardMouse},
        {{finger, fromFinger}, D::Touch},  // the mouse SDL makes of a finger is still the finger
        {{motion(0, 0)}, D::Touch},
        {{motion(3, 0)}, D::KeyboardMouse},
        {{padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 2000)}, D::KeyboardMouse},  // resting in the dead zone
        {{padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 20000)}, D::Gamepad},
        {{key(SDL_SCANCODE_W, true)}, D::KeyboardMouse},
        {{padButton(SDL_CONTROLLER_BUTTON_A, true)}, D::Gamepad},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        frame(steps[i].events);
        EXPECT_EQ(input->lastDevice(), steps[i].device) << "step " << i;
    }
}

// Looks a control up by name, checks the label shown to the player, then packs it into an integer
// and back, which must give an equal control.
TEST(InputNames, ControlsReadAsAPlayerReadsThemAndSurviveBeingPacked) {
    const std::vector<std::pair<const char*, const char*>> labels = {
        {"LeftShift", "Left Shift"},
        {"F", "F"},
        {"0", "0"},
        {"MouseLeft", "Mouse Left"},
        {"MouseWheel", "Wheel"},
        {"PadA", "Pad A"},
        {"PadUp", "D-pad Up"},
        {"PadRightTrigger", "Right Trigger"},
        {"RightBracket", "Right Bracket"},
    };
    for (const auto& [name, label] : labels) {
        Control c;
        ASSERT_TRUE(Control::byName(name, c)) << name;
        EXPECT_EQ(c.label(), label);
        Control back;
        ASSERT_TRUE(Control::unpack(c.packed(), back)) << name;
        EXPECT_EQ(back, c) << name;
    }
    // Starts as a valid control so that a failed unpack() that wrote to its output would show in
    // the name check after the loop.
    Control untouched{Control::Kind::Key, static_cast<int>(Key::Q)};
    for (int bad : {-1, 999, 5000, 1000 + static_cast<int>(MouseButton::Count), 4000 + 6, 12345678})
        EXPECT_FALSE(Control::unpack(bad, untouched)) << bad;
    EXPECT_EQ(untouched.name(), "Q");
}

TEST(InputNames, ConsoleKeyNamesAreKnownInAnyCase) {
    const std::vector<std::pair<const char*, Key>> names = {
        {"LeftShift", Key::LeftShift},
        {"leftshift", Key::LeftShift},
        {"Escape", Key::Escape},
        {"Backquote", Key::Backquote},
        {"F", Key::F},
        {"q", Key::Q},
        {"R", Key::R},
        {"F11", Key::F11},
        {"F12", Key::F12},
        {"A", Key::A},
        {"Z", Key::Z},
        {"0", Key::Num0},
        {"9", Key::Num9},
        {"Space", Key::Space},
        {"Return", Key::Return},
        {"Up", Key::Up},
        {"Down", Key::Down},
        {"Left", Key::Left},
        {"Right", Key::Right},
        {"F13", Key::None},
        {"", Key::None},
        {"Shift", Key::None},
    };
    // Names match regardless of case but must be whole: "F13", the empty name and "Shift" without
    // a side give Key::None. The loop's `key` hides the event helper of the same name.
    for (const auto& [name, key] : names) EXPECT_EQ(keyByName(name), key) << "\"" << name << "\"";
    // Digits are named by the bare character, although the enumerators are Num0 to Num9.
    EXPECT_STREQ(keyName(Key::Num0), "0");
    EXPECT_EQ(keyFromScancode(SDL_SCANCODE_GRAVE), Key::Backquote);
}

TEST(InputBindingErrors, EveryBadBindingIsReportedWithItsPlaceAndTheRestStillBinds) {
    // Each row holds one mistake. The message carries the path to it, with list positions counted
    // from 0, so "Fire1[1]" is the second control in the list.
    struct Bad {
        const char* json;
        const char* message;  // a part of the one line logged
    };
    const std::vector<Bad> cases = {
        {R"({"buttons": {"Fire1": ["MouseLeft", "Mouse7"]}})",
         "bindings.json: input.buttons.Fire1[1]: unknown control \"Mouse7\""},
        {R"({"buttons": {"Jump": "Space"}})", "input.buttons.Jump: expected a list of control names"},
        {R"({"buttons": {"Fire1": ["MouseX"]}})", "input.buttons.Fire1[0]: \"MouseX\" is a mouse axis"},
        {R"({"axes": {"Horizontal": {"positive": ["Dee"]}}})",
         "input.axes.Horizontal.positive[0]: unknown control \"Dee\""},
        {R"({"axes": {"Mouse X": {"analog": [{"control": "MouseX", "scale": "fast"}]}}})",
         "input.axes.Mouse X.analog[0].scale: expected a number"},
        {R"({"axes": {"Mouse X": {"analog": ["Space"]}}})",
         "input.axes.Mouse X.analog[0]: \"Space\" is a button"},
        {R"({"axes": {"Mouse X": {"analog": [{"scale": 2}]}}})",
         "input.axes.Mouse X.analog[0]: missing \"control\""},
        {R"({"axes": {"Vertical": {"sensitivity": -1}}})",
         "input.axes.Vertical.sensitivity: expected a number"},
        {R"({"axes": {"Vertical": {"invert": true}}})", "input.axes.Vertical.invert: unknown entry"},
        {R"({"buttons": {"Jump": ["Space"]}, "axes": {"Jump": {}}})", "\"Jump\" is bound twice"},
        {R"({"gamepad": {"deadZone": 1.5}})", "input.gamepad.deadZone: expected a number from 0"},
        {R"({"mouse": {}})", "input.mouse: unknown entry"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.json);
        // Wraps the row's text in the "input" section. The first argument is the document's name,
        // which the first row expects at the front of the report.
        Settings::loadText("bindings.json", std::string(R"({"input": )") + c.json + "}");
        // Starts after the document is loaded, so the count covers just what fromSettings() logs.
        LogCapture log;
        InputBindings b = InputBindings::fromSettings();
        // Exactly one line: a mistake must neither pass in silence nor set off follow-up reports.
        // Fatal, because the next check reads the first line.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.message), std::string::npos) << log.lines()[0];
    }
    // The good half of a list still binds.
    Settings::loadText("bindings.json", R"({"input": {"buttons": {"Fire1": ["Mouse7", "MouseLeft"]}}})");
    LogCapture log;
    InputBindings b = InputBindings::fromSettings();
    ASSERT_EQ(b.inputs.size(), 1u);
    // "Mouse7" is dropped without leaving a gap, so "MouseLeft", second in the list, ends up at
    // index 0. The size checks are fatal because the elements are indexed right after.
    ASSERT_EQ(b.inputs[0].positive.size(), 1u);
    EXPECT_EQ(b.inputs[0].positive[0].name(), "MouseLeft");
    // This test has no fixture to tidy up after it, so it puts the empty settings back itself.
    Settings::loadText("empty", "{}");
}

}  // namespace
