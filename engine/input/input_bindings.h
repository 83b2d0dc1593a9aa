#pragma once
// What the "input" section of assets/settings.json binds: virtual buttons and axes by name, each
// fed by physical controls (keys, mouse, gamepad). See docs/input-bindings.md.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/key.h"

namespace engine {

enum class MouseButton { Left, Right, Middle, Back, Forward, Count };
enum class MouseAxis { X, Y, Wheel, Count };
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    Up,
    Down,
    Left,
    Right,
    Count
};
// Sticks read up and right as positive; triggers 0..1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// One physical control a binding can name.
struct Control {
    enum class Kind { Key, MouseButton, MouseAxis, PadButton, PadAxis };
    Kind kind = Kind::Key;
    int code = 0;

    // "A", "LeftShift", "MouseLeft", "MouseX", "PadA", "PadLeftX", ...; false when unknown.
    static bool byName(std::string_view name, Control& out);
    std::string name() const;
    // As a player reads it: "Left Shift", "Mouse Left", "Wheel", "Pad A", "Right Trigger".
    std::string label() const;
    // One integer for the preference store, and back (false for a number that is no control).
    int packed() const { return static_cast<int>(kind) * kPackedKindStep + code; }
    static bool unpack(int packed, Control& out);
    static constexpr int kPackedKindStep = 1000;
    bool operator==(const Control&) const = default;
    // Keys and buttons are held or not; a gamepad axis counts as held past half way.
    bool isDigital() const { return kind != Kind::MouseAxis; }
    bool isAnalog() const { return kind == Kind::MouseAxis || kind == Kind::PadAxis; }
};

struct AnalogBinding {
    Control control;
    float scale = 1;
    // The value is a rate: multiplied by the frame's length (a stick turning the view).
    bool perSecond = false;
};

// One named virtual input. A button is one with positive controls only; an axis may also have
// negative and analog ones.
struct VirtualBinding {
    std::string name;
    std::vector<Control> positive;
    std::vector<Control> negative;
    std::vector<AnalogBinding> analog;
    // Smoothing of the keys' -1/0/1: units per second towards the keys' value, back to 0 when
    // released, and whether reversing jumps through 0 at once.
    float sensitivity = 3;
    float gravity = 3;
    bool snap = true;
    // The keys give one step per press instead of a held value (a zoom wheel on the d-pad).
    bool pulses = false;
};

struct InputBindings {
    std::vector<VirtualBinding> inputs;
    // Stick readings below this are 0; the rest is stretched back to 0..1.
    float deadZone = 0.15f;

    // Reads the "input" section of the loaded settings. Every problem is reported with the
    // settings file and the JSON path; the entries that are fine still count.
    static InputBindings fromSettings();
    // The same from a section already in hand; `path` names it in messages.
    static InputBindings parse(const nlohmann::json& section, const std::string& path);
};

}  // namespace engine
