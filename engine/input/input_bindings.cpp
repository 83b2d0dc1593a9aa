/*
 * Turns the "input" JSON section into InputBindings and converts a Control between its settings
 * name, its player label and one packed integer. fromSettings finds the section and hands it to
 * parse, which lets a Parser walk the tree and write straight into the result. Control names pass
 * through Control::byName, which looks in the key names and then in the tables below. A problem is
 * reported with its JSON path and the walk goes on, so sound entries survive next to broken ones.
 * The tables are indexed by the enums' values, so their order has to follow the enums.
 */
#include "engine/input/input_bindings.h"

#include <strings.h>

#include "engine/assets/json_file.h"
#include "engine/assets/settings.h"

namespace engine {
namespace {

// The settings spelling of the controls. A name's position is the code stored in Control, so
// "MouseMiddle" at 2 has to match MouseButton::Middle; reordering one side alone would bind the
// wrong control.
const char* const kMouseButtons[] = {"MouseLeft", "MouseRight", "MouseMiddle", "MouseBack", "MouseForward"};
const char* const kMouseAxes[] = {"MouseX", "MouseY", "MouseWheel"};
const char* const kPadButtons[] = {"PadA",
                                   "PadB",
                                   "PadX",
                                   "PadY",
                                   "PadBack",
                                   "PadGuide",
                                   "PadStart",
                                   "PadLeftStick",
                                   "PadRightStick",
                                   "PadLeftShoulder",
                                   "PadRightShoulder",
                                   "PadUp",
                                   "PadDown",
                                   "PadLeft",
                                   "PadRight"};
const char* const kPadAxes[] = {"PadLeftX",  "PadLeftY",       "PadRightX",
                                "PadRightY", "PadLeftTrigger", "PadRightTrigger"};
// These compare lengths, not order: an enumerator added without a name stops the build, two
// swapped names do not.
static_assert(std::size(kMouseButtons) == static_cast<size_t>(MouseButton::Count));
static_assert(std::size(kMouseAxes) == static_cast<size_t>(MouseAxis::Count));
static_assert(std::size(kPadButtons) == static_cast<size_t>(PadButton::Count));
static_assert(std::size(kPadAxes) == static_cast<size_t>(PadAxis::Count));

// Position of a name in a table, ignoring case, or -1. The lengths are compared first because
// strncasecmp looks at name.size() characters: without that check "Pad" would match "PadA". It
// also means the view needs no terminating zero.
template <size_t N>
int indexOf(const char* const (&names)[N], std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (name.size() == std::char_traits<char>::length(names[i]) &&
            strncasecmp(name.data(), names[i], name.size()) == 0)
            return static_cast<int>(i);
    return -1;
}

const char* const kExpectedControls =
    "expected a key (A-Z, 0-9, F1-F12, Space, Return, LeftShift, Up, ...), a mouse control (MouseLeft, "
    "MouseRight, MouseMiddle, MouseX, MouseY, MouseWheel, ...) or a gamepad control (PadA, PadLeftShoulder, "
    "PadUp, PadLeftX, PadRightTrigger, ...); docs/input-bindings.md lists them all";

// Walks the section by recursive descent, appending to the InputBindings it was given, which has
// to outlive it. Methods that return a bool have already reported the problem when they return
// false, so callers just skip the entry.
class Parser {
  public:
    explicit Parser(InputBindings& out) : out_(out) {}

    void section(const nlohmann::json& j, const std::string& path) {
        if (!j.is_object()) return report(path, "expected an object with \"buttons\" and \"axes\"");
        // nlohmann::json iterates an object in key order, so "axes" is read before "buttons"
        // whatever the file's order. A name used in both therefore stays an axis, and the button
        // is the one reported as bound twice.
        for (auto& [key, value] : j.items()) {
            std::string at = jsonPath(path, key);
            if (key == "buttons")
                buttons(value, at);
            else if (key == "axes")
                axes(value, at);
            else if (key == "gamepad")
                gamepad(value, at);
            else
                report(at, "unknown entry; expected \"buttons\", \"axes\" or \"gamepad\"");
        }
    }

  private:
    void report(const std::string& path, const std::string& what) { Settings::report(path, what); }

    // Leaves c as it was on failure, since byName writes its result on a match alone.
    bool control(const nlohmann::json& j, const std::string& path, Control& c) {
        if (!j.is_string()) {
            report(path, "expected the name of a control, got " + j.dump());
            return false;
        }
        if (!Control::byName(j.get<std::string>(), c)) {
            report(path, "unknown control \"" + j.get<std::string>() + "\"; " + kExpectedControls);
            return false;
        }
        return true;
    }

    // A list of keys or buttons.
    void digitalList(const nlohmann::json& j, const std::string& path, std::vector<Control>& out) {
        if (!j.is_array()) return report(path, "expected a list of control names");
        for (size_t i = 0; i < j.size(); ++i) {
            std::string at = jsonPath(path, i);
            Control c;
            if (!control(j[i], at, c)) continue;
            // A gamepad axis passes, as isDigital refuses nothing but mouse axes:
            // "PadRightTrigger" can serve as a button, "MouseWheel" cannot.
            if (!c.isDigital()) {
                report(at,
                       "\"" + c.name() + "\" is a mouse axis and cannot be held; use it under \"analog\"");
                continue;
            }
            out.push_back(c);
        }
    }

    // Buttons and axes share one list of names, so both ask here before adding. The comparison is
    // exact: "Fire" and "fire" are two inputs, although control names ignore case.
    bool claim(const std::string& name, const std::string& path) {
        for (const VirtualBinding& v : out_.inputs)
            if (v.name == name) {
                report(path, "\"" + name + "\" is bound twice");
                return false;
            }
        return true;
    }

    void buttons(const nlohmann::json& j, const std::string& path) {
        if (!j.is_object()) return report(path, "expected an object of button name to a list of controls");
        for (auto& [name, list] : j.items()) {
            std::string at = jsonPath(path, name);
            if (!claim(name, at)) continue;
            VirtualBinding v;
            v.name = name;
            digitalList(list, at, v.positive);
            // Added even if the list was malformed or lost its controls, so the name is still
            // taken and exists with nothing bound to it.
            out_.inputs.push_back(std::move(v));
        }
    }

    // Takes two forms of entry: a bare name, which keeps scale 1 and perSecond false, or an object
    // that may set them. An entry with any fault is dropped whole, rather than bound with half its
    // settings.
    void analogList(const nlohmann::json& j, const std::string& path, std::vector<AnalogBinding>& out) {
        if (!j.is_array()) return report(path, "expected a list of analog controls");
        for (size_t i = 0; i < j.size(); ++i) {
            std::string at = jsonPath(path, i);
            AnalogBinding b;
            if (j[i].is_string()) {
                if (!control(j[i], at, b.control)) continue;
            } else if (j[i].is_object()) {
                // Gathers failures over the whole entry instead of leaving at the first, so one
                // run reports a bad "scale" and a bad "perSecond" together.
                bool ok = true;
                bool named = false;
                for (auto& [key, value] : j[i].items()) {
                    std::string kat = jsonPath(at, key);
                    if (key == "control") {
                        // Set even when the control turns out to be unknown, so that a misspelt
                        // name is not reported as missing too.
                        named = true;
                        // The call stands before "&& ok" so that it runs, and reports, even after
                        // an earlier key has failed.
                        ok = control(value, kat, b.control) && ok;
                    } else if (key == "scale") {
                        if (value.is_number())
                            b.scale = value.get<float>();
                        else
                            ok = false, report(kat, "expected a number, got " + value.dump());
                    } else if (key == "perSecond") {
                        if (value.is_boolean())
                            b.perSecond = value.get<bool>();
                        else
                            ok = false, report(kat, "expected true or false, got " + value.dump());
                    } else {
                        ok = false;
                        report(kat, "unknown entry; expected \"control\", \"scale\" or \"perSecond\"");
                    }
                }
                if (!named) {
                    report(at, "missing \"control\"");
                    ok = false;
                }
                if (!ok) continue;
            } else {
                report(at,
                       "expected a control name or {\"control\": ..., \"scale\": ...}, got " + j[i].dump());
                continue;
            }
            // Checked here for both forms of entry. Gamepad axes pass this test and the one in
            // digitalList, so they can be listed either way; keys and buttons are refused.
            if (!b.control.isAnalog()) {
                report(at, "\"" + b.control.name() +
                               "\" is a button; list it under \"positive\" or \"negative\"");
                continue;
            }
            out.push_back(b);
        }
    }

    // On failure out keeps its value, so a "gravity" of -1 is reported and the default of 3 stays.
    // Zero is accepted.
    bool number(const nlohmann::json& j, const std::string& path, float& out) {
        if (j.is_number() && j.get<float>() >= 0) {
            out = j.get<float>();
            return true;
        }
        report(path, "expected a number of at least 0, got " + j.dump());
        return false;
    }

    void axes(const nlohmann::json& j, const std::string& path) {
        if (!j.is_object()) return report(path, "expected an object of axis name to its bindings");
        for (auto& [name, def] : j.items()) {
            std::string at = jsonPath(path, name);
            if (!claim(name, at)) continue;
            // Skipped before anything is added, so the name stays free for a button. A fault
            // inside the object costs just that setting or control, and the axis is still added.
            if (!def.is_object()) {
                report(at, "expected an object with \"positive\", \"negative\" and \"analog\" controls");
                continue;
            }
            VirtualBinding v;
            v.name = name;
            for (auto& [key, value] : def.items()) {
                std::string kat = jsonPath(at, key);
                if (key == "positive")
                    digitalList(value, kat, v.positive);
                else if (key == "negative")
                    digitalList(value, kat, v.negative);
                else if (key == "analog")
                    analogList(value, kat, v.analog);
                else if (key == "sensitivity")
                    number(value, kat, v.sensitivity);
                else if (key == "gravity")
                    number(value, kat, v.gravity);
                else if (key == "snap" || key == "pulses") {
                    // One branch serves both flags: the conditional below yields the member
                    // itself, v.snap or v.pulses, and assigns to it.
                    if (!value.is_boolean())
                        report(kat, "expected true or false, got " + value.dump());
                    else
                        (key == "snap" ? v.snap : v.pulses) = value.get<bool>();
                } else {
                    report(kat,
                           "unknown entry; expected \"positive\", \"negative\", \"analog\", \"sensitivity\", "
                           "\"gravity\", \"snap\" or \"pulses\"");
                }
            }
            out_.inputs.push_back(std::move(v));
        }
    }

    void gamepad(const nlohmann::json& j, const std::string& path) {
        if (!j.is_object()) return report(path, "expected an object");
        for (auto& [key, value] : j.items()) {
            std::string at = jsonPath(path, key);
            if (key != "deadZone") {
                report(at, "unknown entry; expected \"deadZone\"");
                continue;
            }
            float dz = 0;
            // The type is tested first because get<float> throws on a string, and dz is assigned
            // midway for the range tests. At 1 no stick travel would be left to stretch, so 0.99
            // is taken, while 1 is reported and the former dead zone kept.
            if (!value.is_number() || (dz = value.get<float>()) < 0 || dz >= 1)
                report(at, "expected a number from 0 up to (not including) 1, got " + value.dump());
            else
                out_.deadZone = dz;
        }
    }

    InputBindings& out_;
};

}  // namespace

// Keys are tried before the tables. On failure out is untouched.
bool Control::byName(std::string_view name, Control& out) {
    if (Key k = keyByName(name); k != Key::None) {
        out = {Kind::Key, static_cast<int>(k)};
        return true;
    }
    struct Table {
        Kind kind;
        int index;
    };
    // The four lookups run up front and a miss carries index -1. No name occurs in two tables, so
    // their order does not affect the result.
    for (Table t :
         {Table{Kind::MouseButton, indexOf(kMouseButtons, name)},
          Table{Kind::MouseAxis, indexOf(kMouseAxes, name)},
          Table{Kind::PadButton, indexOf(kPadButtons, name)}, Table{Kind::PadAxis, indexOf(kPadAxes, name)}})
        if (t.index >= 0) {
            out = {t.kind, t.index};
            return true;
        }
    return false;
}

// Indexes the tables without a range check, so code must be valid for kind, as it is after byName
// or a successful unpack.
std::string Control::name() const {
    switch (kind) {
        case Kind::Key:
            return keyName(static_cast<Key>(code));
        case Kind::MouseButton:
            return kMouseButtons[code];
        case Kind::MouseAxis:
            return kMouseAxes[code];
        case Kind::PadButton:
            return kPadButtons[code];
        case Kind::PadAxis:
            return kPadAxes[code];
    }
    return "";
}

namespace {

// "LeftShift" -> "Left Shift", "RightBracket" -> "Right Bracket".
std::string spaced(std::string_view name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // A space goes in only between a lower-case and an upper-case letter, so "MouseLeft"
        // becomes "Mouse Left" and "F11" stays whole. The test i > 0 protects the look back at
        // name[i - 1].
        if (i > 0 && c >= 'A' && c <= 'Z' && name[i - 1] >= 'a' && name[i - 1] <= 'z') out += ' ';
        out += c;
    }
    return out;
}

// Labels that spaced() could not derive: "PadUp" reads "D-pad Up" and "PadLeftStick" reads "Left
// Stick Press". They follow the same enum order as the name tables.
const char* const kPadButtonLabels[] = {"Pad A",
                                        "Pad B",
                                        "Pad X",
                                        "Pad Y",
                                        "Pad Back",
                                        "Pad Guide",
                                        "Pad Start",
                                        "Left Stick Press",
                                        "Right Stick Press",
                                        "Left Shoulder",
                                        "Right Shoulder",
                                        "D-pad Up",
                                        "D-pad Down",
                                        "D-pad Left",
                                        "D-pad Right"};
const char* const kPadAxisLabels[] = {"Left Stick X",  "Left Stick Y", "Right Stick X",
                                      "Right Stick Y", "Left Trigger", "Right Trigger"};
const char* const kMouseAxisLabels[] = {"Mouse X", "Mouse Y", "Wheel"};
static_assert(std::size(kPadButtonLabels) == static_cast<size_t>(PadButton::Count));
static_assert(std::size(kPadAxisLabels) == static_cast<size_t>(PadAxis::Count));
static_assert(std::size(kMouseAxisLabels) == static_cast<size_t>(MouseAxis::Count));

// How many codes a kind has; unpack takes it as the exclusive upper bound.
int countOf(Control::Kind kind) {
    switch (kind) {
        case Control::Kind::Key:
            return kKeyCount;
        case Control::Kind::MouseButton:
            return static_cast<int>(MouseButton::Count);
        case Control::Kind::MouseAxis:
            return static_cast<int>(MouseAxis::Count);
        case Control::Kind::PadButton:
            return static_cast<int>(PadButton::Count);
        case Control::Kind::PadAxis:
            return static_cast<int>(PadAxis::Count);
    }
    return 0;
}

}  // namespace

// Text for display, with the same precondition on code as name(). It is not a spelling for the
// settings file: the tables hold "PadA", not "Pad A".
std::string Control::label() const {
    switch (kind) {
        case Kind::Key:
            return spaced(keyName(static_cast<Key>(code)));
        case Kind::MouseButton:
            return spaced(kMouseButtons[code]);
        case Kind::MouseAxis:
            return kMouseAxisLabels[code];
        case Kind::PadButton:
            return kPadButtonLabels[code];
        case Kind::PadAxis:
            return kPadAxisLabels[code];
    }
    return "";
}

// Reverses packed(): 3004 splits into kind 3 and code 4, PadButton::Back, while 1005 is refused
// because mouse buttons end at code 4. out is written only on success.
bool Control::unpack(int packed, Control& out) {
    // Division truncates towards zero, so -5 would give kind 0 and code -5 and slip under the
    // upper bounds below.
    if (packed < 0) return false;
    const int kind = packed / kPackedKindStep, code = packed % kPackedKindStep;
    // Tested before the cast. PadAxis is the last kind, so a kind added after it has to move this
    // bound.
    if (kind > static_cast<int>(Kind::PadAxis)) return false;
    const Control c{static_cast<Kind>(kind), code};
    if (code >= countOf(c.kind)) return false;
    out = c;
    return true;
}

InputBindings InputBindings::fromSettings() {
    const nlohmann::json* section = Settings::find("input");
    // Without a section the game gets default bindings: no inputs and a dead zone of 0.15.
    if (!section) {
        Settings::report("input", "missing; nothing is bound to the keyboard, mouse or gamepad");
        return {};
    }
    return parse(*section, "input");
}

InputBindings InputBindings::parse(const nlohmann::json& section, const std::string& path) {
    InputBindings out;
    Parser(out).section(section, path);
    return out;
}

}  // namespace engine
