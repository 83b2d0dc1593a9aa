// The player's options: what they do to the look and the bindings, what survives a restart, what
// a bad saved value falls back to, and how a rebinding that clashes is resolved.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/input/event_pump.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "game/state/options.h"
#include "tests/support/test_env.h"

using namespace engine;
using game::Options;

namespace {

// A game with the shipped bindings on a scripted input fed through an event pump, and its options
// attached, on a data directory that may be an earlier game's.
struct OptionsGame {
    // The order matters. The pump exists before the input that is given its pointer, and the
    // options attach last, because attaching lays the saved choices over the shipped bindings
    // already in the input.
    explicit OptionsGame(const std::filesystem::path& dataDir = {}) : t(1, dataDir) {
        t.useShippedAssets();
        pump = &t.game().addSubsystem(std::make_unique<EventPump>());
        input = &t.game().addSubsystem(std::make_unique<Input>(Input::Backend::Scripted, pump));
        input->setBindings(InputBindings::fromSettings());
        options().attach();
    }
    Options& options() { return Options::of(t.game()); }
    // The look axes after the mouse moved (dx, dy) pixels, y down, in one frame.
    Vec2 lookAfter(int dx, int dy) {
        // The event starts zeroed, so only the relative motion carries a value. It is injected
        // before the frame, and the axes are read straight after, while they still hold that one
        // frame's movement.
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        pump->inject(e);
        t.frames(1);
        return {input->getAxisRaw("Mouse X1"), input->getAxisRaw("Mouse Y1")};
    }
    // Tests name actions by id, so their order in the options' list can change without touching
    // the tables below.
    int action(const char* id) { return Options::actionIndex(id); }

    // Declared first, so the game is built before the constructor body adds to it. The game owns
    // the pump and the input; the two pointers only borrow them and are valid as long as t lives.
    testing_support::TestGame t;
    EventPump* pump = nullptr;
    Input* input = nullptr;
};

// An unknown name fails the test with that name in the message, and the caller goes on with a
// default Control.
Control control(const char* name) {
    Control c;
    EXPECT_TRUE(Control::byName(name, c)) << name;
    return c;
}

TEST(Options, MouseSensitivityAndInvertScaleTheMouseLookOnly) {
    OptionsGame g;
    // The shipped look: 0.006 per pixel, mouse up looks up.
    Vec2 look = g.lookAfter(10, -10);
    EXPECT_FLOAT_EQ(look.x, 0.06f);
    EXPECT_FLOAT_EQ(look.y, 0.06f);

    // Both choices take effect on the next movement: 10 pixels at 0.006 give 0.06, doubled to
    // 0.12, and the inversion flips the sign of the vertical axis alone.
    g.options().setMouseSensitivity(2);
    g.options().setInvertY(true);
    look = g.lookAfter(10, -10);
    EXPECT_FLOAT_EQ(look.x, 0.12f);
    EXPECT_FLOAT_EQ(look.y, -0.12f);

    // Out of range values are limited; the pad's own choices leave the mouse alone.
    g.options().setMouseSensitivity(100);
    g.options().setPadSensitivity(0.5f);
    g.options().setPadInvertY(true);
    // A setter limits a value that is too high to the maximum, unlike a bad saved value, which is
    // dropped for its default.
    EXPECT_FLOAT_EQ(g.options().aim().mouseSensitivity, Options::kMaxSensitivity);
    look = g.lookAfter(10, 0);
    EXPECT_FLOAT_EQ(look.x, 0.06f * Options::kMaxSensitivity);
    // Reads the bindings the input is using, since the pad's choices are applied as the scale of
    // its stick bindings: 5 x 0.5 x -1 = -2.5.
    for (const VirtualBinding& v : g.input->bindings().inputs)
        for (const AnalogBinding& b : v.analog)
            if (v.name == "Mouse Y1" && b.control.kind == Control::Kind::PadAxis) {
                EXPECT_FLOAT_EQ(b.scale, -2.5f) << "the stick's 5 per second, halved and inverted";
            }
}

// Three games run one after another on the same directory: the first saves choices, the second
// checks them and then spoils some, and the third has to recover.
TEST(Options, EveryChoiceSurvivesARestartAndBadSavedValuesFallBackToTheirDefaults) {
    // Declared outside the blocks so that the directory outlasts all three games.
    testing_support::TempDir saved;
    const std::filesystem::path dir = saved.path();
    {
        // The block ends this game before the next one opens the directory, so the next can only
        // know what was saved.
        OptionsGame g(dir);
        Options& o = g.options();
        o.setMouseSensitivity(1.5f);
        o.setScopedSensitivity(0.7f);
        o.setInvertY(true);
        o.setPadSensitivity(2.5f);
        o.setPadInvertY(true);
        o.setFieldOfView(75);
        o.setMasterVolume(0.8f);
        o.setMusicVolume(0.3f);
        o.setEffectsVolume(0.6f);
        o.setFullscreen(true);
        o.setWindowSize(1600, 900);
        o.setVsync(false);
        o.setTouchButtons(game::TouchButtons::Never);
        // Binding one column leaves the other alone: fire moves to K and keeps Right Trigger,
        // while reload moves to Pad B and keeps R.
        ASSERT_TRUE(o.bind(g.action("fire"), Options::Column::Keys, control("K")));
        ASSERT_TRUE(o.bind(g.action("reload"), Options::Column::Pad, control("PadB")));
    }
    {
        OptionsGame g(dir);
        const Options::Values& v = g.options().values();
        EXPECT_FLOAT_EQ(v.aim.mouseSensitivity, 1.5f);
        EXPECT_FLOAT_EQ(v.aim.scopedSensitivity, 0.7f);
        EXPECT_TRUE(v.aim.invertY);
        EXPECT_FLOAT_EQ(v.aim.padSensitivity, 2.5f);
        EXPECT_TRUE(v.aim.padInvertY);
        EXPECT_FLOAT_EQ(v.aim.fieldOfView, 75);
        EXPECT_FLOAT_EQ(v.masterVolume, 0.8f);
        EXPECT_FLOAT_EQ(v.musicVolume, 0.3f);
        EXPECT_FLOAT_EQ(v.effectsVolume, 0.6f);
        EXPECT_TRUE(v.fullscreen);
        EXPECT_EQ(v.windowWidth, 1600);
        EXPECT_EQ(v.windowHeight, 900);
        EXPECT_FALSE(v.vsync);
        EXPECT_EQ(v.touchButtons, game::TouchButtons::Never);
        EXPECT_EQ(g.options().describe(g.action("fire")), "K, Right Trigger");
        EXPECT_EQ(g.options().describe(g.action("reload")), "R, Pad B");
        // What was restored is what plays: the sound and the bindings.
        EXPECT_FLOAT_EQ(AudioSystem::of(g.t.game()).gain(AudioBus::Music), 0.8f * 0.3f);
        // A raw key press goes through the pump, which shows that the restored key reaches the
        // game's input and not just the options' description.
        SDL_Event k{};
        k.type = SDL_KEYDOWN;
        k.key.keysym.scancode = SDL_SCANCODE_K;
        g.pump->inject(k);
        g.t.frames(1);
        EXPECT_TRUE(g.input->getButtonDown("Fire1"));

        // Written straight to the preferences, because the setters would limit the values. Seven
        // of the entries are bad, each in its own way: too large, neither 0 nor 1, negative, too
        // small, an unknown choice, no valid control, and a control of the wrong kind.
        PreferenceStore& prefs = g.t.game().prefs();
        prefs.setFloat(Options::kFieldOfView, 300);
        prefs.setInt(Options::kInvertY, 7);
        prefs.setFloat(Options::kMusicVolume, -0.5f);
        prefs.setInt(Options::kWindowWidth, 10);
        prefs.setInt(Options::kTouchButtons, 9);
        prefs.setInt(Options::bindingKey(g.action("fire"), Options::Column::Keys), 99999);
        // A gamepad button where a key belongs.
        prefs.setInt(Options::bindingKey(g.action("jump"), Options::Column::Keys), control("PadA").packed());
        // Not one of the bad entries: -1 is a valid saved value that leaves the action without a
        // key, so it must be kept and not logged.
        prefs.setInt(Options::bindingKey(g.action("help"), Options::Column::Keys), -1);
        ASSERT_TRUE(prefs.save());
    }
    // The capture has to start before the game, because the saved values are read, and the
    // complaints logged, inside the constructor of OptionsGame.
    LogCapture log;
    OptionsGame g(dir);
    const Options::Values& v = g.options().values();
    // Bad values go back to the default and not to the nearest limit: 300 becomes 60, and below, a
    // volume of -0.5 becomes 1, not 0.
    EXPECT_FLOAT_EQ(v.aim.fieldOfView, 60);
    EXPECT_FALSE(v.aim.invertY);
    EXPECT_FLOAT_EQ(v.musicVolume, 1);
    EXPECT_EQ(v.windowWidth, 1280);
    EXPECT_EQ(v.windowHeight, 900) << "a good value beside a bad one still holds";
    EXPECT_EQ(v.touchButtons, game::TouchButtons::Auto);
    EXPECT_EQ(g.options().describe(g.action("fire")), "Mouse Left, Right Trigger");
    EXPECT_EQ(g.options().describe(g.action("jump")), "Space, Pad A");
    EXPECT_EQ(g.options().describe(g.action("help")), "") << "-1 is a key the player took away";
    const auto& lines = log.lines();
    // One line for each bad value: field of view, invert, music volume, window width, touch
    // buttons, fire's key and jump's key.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("options: the saved") != std::string::npos; }),
        7);
}

TEST(Options, AKeyInUseMovesToTheNewActionAndTheOtherGetsWhatTheNewOneHad) {
    OptionsGame g;
    Options& o = g.options();
    // The rows share one game and build on each other, so their order is part of the test and a
    // new row must allow for what those above it left bound.
    struct Case {
        const char* action;
        Options::Column column;
        const char* control;
        bool accepted;
        const char* clashedWith;  // null: no clash
        const char* nowAction;    // what the action reads as afterwards
        const char* nowOther;     // and the action it clashed with
    };
    using C = Options::Column;
    const Case cases[] = {
        {"fire", C::Keys, "K", true, nullptr, "K, Right Trigger", nullptr},
        {"fire", C::Keys, "R", true, "reload", "R, Right Trigger", "K, Pad X"},
        {"walkLeft", C::Keys, "W", true, "walkForward", "W", "Up"},  // Up still walks forward
        {"walkBack", C::Keys, "I", true, nullptr, "I", nullptr},
        {"walkLeft", C::Keys, "I", true, "walkBack", "I", "W"},
        {"jump", C::Pad, "PadY", true, "nextRifle", "Space, Pad Y", "Q, Pad A"},
        {"fire", C::Keys, "R", true, nullptr, "R, Right Trigger", nullptr},  // already its own
        {"jump", C::Pad, "Space", false, nullptr, "Space, Pad Y", nullptr},  // a key is no pad button
        {"jump", C::Keys, "PadB", false, nullptr, "Space, Pad Y", nullptr},
        {"zoomIn", C::Keys, "E", true, nullptr, "E, D-pad Up", nullptr},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so a clash reported by an earlier row cannot be mistaken for this
        // one's. Rows without a clash, refused ones included, expect -1.
        Options::Rebound rebound;
        EXPECT_EQ(o.bind(g.action(c.action), c.column, control(c.control), &rebound), c.accepted)
            << c.action << " " << c.control;
        // Checked for refused binds too, where the action must read just as it did before the
        // attempt.
        EXPECT_EQ(o.describe(g.action(c.action)), c.nowAction) << c.action << " " << c.control;
        EXPECT_EQ(rebound.clashedWith, c.clashedWith ? g.action(c.clashedWith) : -1)
            << c.action << " " << c.control;
        if (c.clashedWith) {
            EXPECT_EQ(o.describe(g.action(c.clashedWith)), c.nowOther) << c.clashedWith;
        }
    }
    // The wheel still zooms beside the new key: it is not the player's to take.
    ASSERT_EQ(o.fixedControls(g.action("zoomIn"), C::Keys).size(), 1u);
    // Fixed controls are listed apart from what describe() shows, which is why zoomIn read "E,
    // D-pad Up" above with no mention of the wheel.
    EXPECT_EQ(o.fixedControls(g.action("zoomIn"), C::Keys)[0].label(), "Wheel");

    // The reset must also remove the saved entries, not just restore the live bindings, or the old
    // choices would return at the next start. Both columns of every action are checked.
    o.resetBindings();
    for (int a = 0; a < static_cast<int>(Options::actions().size()); ++a)
        for (C column : {C::Keys, C::Pad}) {
            const std::string key = Options::bindingKey(a, column);
            EXPECT_FALSE(g.t.game().prefs().has(key)) << key << " is left over after the reset";
        }
    // Both shipped keys are back, although walkLeft had been cut down to a single one.
    EXPECT_EQ(o.describe(g.action("walkLeft")), "A, Left");
    EXPECT_EQ(o.describe(g.action("reload")), "R, Pad X");
}

TEST(Options, ARecordingsAimPlaysWithoutReplacingThePlayersOwn) {
    OptionsGame g;
    Options& o = g.options();
    o.setMouseSensitivity(1.5f);
    Options::Aim other;
    other.mouseSensitivity = 3;
    other.fieldOfView = 80;
    // From here aim() answers with the recording's values and the mouse follows them: 10 pixels x
    // 0.006 x 3 = 0.18.
    o.playWithAim(&other);
    EXPECT_FLOAT_EQ(o.aim().fieldOfView, 80);
    EXPECT_FLOAT_EQ(g.lookAfter(10, 0).x, 0.18f);
    // Another choice made meanwhile saves the player's own aim, not the recording's.
    o.setMusicVolume(0.5f);
    // The saved aim is still the player's 1.5 and the default 60, although 3 and 80 are in force
    // at this moment.
    EXPECT_FLOAT_EQ(g.t.game().prefs().getFloat(Options::kMouseSensitivity), 1.5f);
    EXPECT_FLOAT_EQ(g.t.game().prefs().getFloat(Options::kFieldOfView), 60);
    // Null ends the playback and brings the player's aim back at once: 10 x 0.006 x 1.5 = 0.09.
    o.playWithAim(nullptr);
    EXPECT_FLOAT_EQ(o.aim().mouseSensitivity, 1.5f);
    EXPECT_FLOAT_EQ(g.lookAfter(10, 0).x, 0.09f);
}

}  // namespace
