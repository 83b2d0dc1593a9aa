#pragma once
// What the player sets on the options screen: how the aim answers the mouse and the gamepad,
// the hip view's field of view, the volumes, how the window is shown, when the touch buttons
// show, and which keys and buttons do what. Every change applies at once and is saved with the
// preferences. What changes how a shot is aimed is kept together (`aim()`), so that a recording
// of play can note it and play it back the same.

#include <string>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/input/input_bindings.h"
#include "engine/registry/enum_codec.h"

namespace engine {
class Game;
class PreferenceStore;
}  // namespace engine

namespace game {

// When the HUD shows its on-screen buttons.
enum class TouchButtons { Auto, Always, Never };

}  // namespace game

template <>
struct engine::EnumNames<game::TouchButtons> {
    static constexpr std::pair<game::TouchButtons, const char*> values[] = {
        {game::TouchButtons::Auto, "auto"},
        {game::TouchButtons::Always, "always"},
        {game::TouchButtons::Never, "never"}};
};

namespace game {

class Options : public engine::Subsystem {
  public:
    // What changes how a shot is aimed.
    struct Aim {
        // Times the bindings' mouse look.
        float mouseSensitivity = 1;
        // Times the rifle's zoomed multiplier, which already follows the zoom step's field of
        // view: 1 turns the view through the scope as far across the picture as the hip view.
        float scopedSensitivity = 1;
        bool invertY = false;
        // Times the bindings' right stick.
        float padSensitivity = 1;
        bool padInvertY = false;
        // The hip view's vertical field of view, in degrees.
        float fieldOfView = 60;
        bool operator==(const Aim&) const = default;
    };
    struct Values {
        Aim aim;
        float masterVolume = 1;
        float musicVolume = 1;
        float effectsVolume = 1;
        bool fullscreen = false;
        int windowWidth = 1280;  // when not fullscreen
        int windowHeight = 720;
        bool vsync = true;
        TouchButtons touchButtons = TouchButtons::Auto;
    };

    // The ranges the screen and the console accept; saved values outside them are set back to
    // their default.
    static constexpr float kMinSensitivity = 0.1f, kMaxSensitivity = 5;
    static constexpr float kMinFieldOfView = 50, kMaxFieldOfView = 90;
    static constexpr int kMinWindowSide = 64, kMaxWindowSide = 16384;

    // One thing a player can bind: a virtual button, or one way of a virtual axis.
    struct Action {
        const char* id;     // names it in the console and in the saved keys
        const char* label;  // as the options screen and the help name it
        const char* input;  // the virtual button or axis of the bindings
        bool negative;      // the axis's negative way
    };
    static const std::vector<Action>& actions();
    // The index of an action by its id; -1 when there is none.
    static int actionIndex(const std::string& id);
    // Keys and mouse buttons, or gamepad buttons and triggers.
    enum class Column { Keys, Pad };

    // The options of a game, read from its preferences the first time they are asked for.
    static Options& of(engine::Game& game);
    explicit Options(engine::Game& game);
    ~Options() override;

    const Values& values() const { return values_; }
    const Aim& aim() const { return values_.aim; }

    // Each setter limits the value to its range, applies it and saves.
    void setMouseSensitivity(float v);
    void setScopedSensitivity(float v);
    void setInvertY(bool v);
    void setPadSensitivity(float v);
    void setPadInvertY(bool v);
    void setFieldOfView(float v);
    void setMasterVolume(float v);
    void setMusicVolume(float v);
    void setEffectsVolume(float v);
    void setFullscreen(bool v);
    void setWindowSize(int width, int height);
    void setVsync(bool v);
    void setTouchButtons(TouchButtons v);
    // Aims as another player did (a recording played back): applied, never saved; null goes
    // back to the player's own.
    void playWithAim(const Aim* aim);

    // Brings the saved choices into the game's input and sound and follows the window's own
    // fullscreen key. The app calls it once its subsystems are there; the window itself opens as
    // the options say.
    void attach();

    // The digital controls an action has in a column now.
    std::vector<engine::Control> controls(int action, Column column) const;
    // The mouse and stick movements that also drive it (the wheel zooms), which cannot be rebound.
    std::vector<engine::Control> fixedControls(int action, Column column) const;
    // What binding a control to an action did: the other action that had it, which now has what
    // this action had before (none when there was no clash).
    struct Rebound {
        int clashedWith = -1;
        std::vector<engine::Control> given;
    };
    // Makes `control` the one control of the action's column; false when the control does not
    // belong in that column (a key for the gamepad) or the action does not exist.
    bool bind(int action, Column column, const engine::Control& control, Rebound* rebound = nullptr);
    // A part of the options back to the game's defaults: the aim, the volumes, the window and
    // touch buttons, or every binding.
    void resetAim();
    void resetSound();
    void resetDisplay();
    void resetBindings();
    // Every option back to its default, bindings included.
    void resetAll();
    // The controls of an action as a player reads them: "Mouse Left" or "R, Pad X".
    std::string describe(int action) const;

    // Bumped by every change, so that what follows an option can tell it has moved.
    unsigned revision() const { return revision_; }

    // Saved keys.
    static inline const std::string kMouseSensitivity = "mouseSensitivity";
    static inline const std::string kScopedSensitivity = "scopedSensitivity";
    static inline const std::string kInvertY = "invertY";
    static inline const std::string kPadSensitivity = "padSensitivity";
    static inline const std::string kPadInvertY = "padInvertY";
    static inline const std::string kFieldOfView = "fieldOfView";
    static inline const std::string kMasterVolume = "masterVolume";
    static inline const std::string kMusicVolume = "musicVolume";
    static inline const std::string kEffectsVolume = "effectsVolume";
    static inline const std::string kFullscreen = "fullscreen";
    static inline const std::string kWindowWidth = "windowWidth";
    static inline const std::string kWindowHeight = "windowHeight";
    static inline const std::string kVsync = "vsync";
    static inline const std::string kTouchButtons = "touchButtons";
    // Per action: "keys" or "pad" and the action's id with a capital ("keysFire", "padReload"),
    // holding one packed control, or -1 for none.
    static std::string bindingKey(int action, Column column);

    static void registerType();

  private:
    // The console's forms: an action and a control by name.
    template <Column column>
    bool bindByName(const std::string& action, const std::string& control);
    std::string controlsOf(const std::string& action) const;

    void loadValues();
    // The input's bindings as the game ships them, with the player's choices over them.
    void takeBindings();
    void loadBindings();
    void applyBindings();
    void applySound();
    void applyDisplay();
    void save();
    void changed();
    engine::VirtualBinding* bindingOf(engine::InputBindings& bindings, int action);
    std::vector<engine::Control>& sideOf(engine::VirtualBinding& binding, int action);

    engine::Game& game_;
    Values values_;
    // The player's own aim, which a recording's aim stands in for while it plays.
    Aim own_;
    bool attached_ = false;
    bool bindingsTaken_ = false;
    // The bindings the game ships with, and the player's choices over them.
    engine::InputBindings shipped_;
    engine::InputBindings chosen_;
    unsigned revision_ = 0;
};

}  // namespace game
