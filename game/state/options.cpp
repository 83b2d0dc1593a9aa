/*
 * Keeps the player's choices for aim, sound, display and controls: reads them from the preference
 * store, pushes them to the input, audio and renderer subsystems, and writes them back. A setter
 * stores its value, applies it where a subsystem needs it, then calls changed() to raise the
 * revision and save. own_ holds the player's aim while values_.aim may be one borrowed through
 * playWithAim(); shipped_ holds the bindings found at start while chosen_ holds the edited ones.
 * Nothing is pushed to the subsystems until attach() is called.
 */
#include "game/state/options.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/audio/audio_system.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/registry/type_registry.h"
#include "engine/render/renderer.h"

namespace game {

using namespace engine;

namespace {

// Decides which column a control belongs to. Mouse axes belong to neither, so bind() refuses them
// and controls() leaves them out; fixedControls() lists them instead.
bool inColumn(const Control& c, Options::Column column) {
    switch (c.kind) {
        case Control::Kind::Key:
        case Control::Kind::MouseButton:
            return column == Options::Column::Keys;
        case Control::Kind::PadButton:
        case Control::Kind::PadAxis:
            return column == Options::Column::Pad;
        case Control::Kind::MouseAxis:
            return false;
    }
    return false;
}

std::vector<Control> inColumnOnly(const std::vector<Control>& list, Options::Column column) {
    std::vector<Control> out;
    for (const Control& c : list)
        if (inColumn(c, column)) out.push_back(c);
    return out;
}

// A number read back from the store, whether it was written as an integer or a float.
bool storedNumber(const PreferenceStore& prefs, const std::string& key, double& out) {
    const auto entry = prefs.get(key);
    if (!entry) return false;
    if (const int* i = std::get_if<int>(&*entry))
        out = *i;
    else
        out = std::get<float>(*entry);
    return true;
}

void warnSaved(const std::string& key, double value, const std::string& expected) {
    Log::warn("options: the saved " + key + " (" + std::to_string(value) + ") is not " + expected +
              "; the default holds");
}

void readFloat(const PreferenceStore& prefs, const std::string& key, float lo, float hi, float& out) {
    double v = 0;
    if (!storedNumber(prefs, key, v)) return;
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(v >= lo && v <= hi))
        return warnSaved(key, v, "from " + std::to_string(lo) + " to " + std::to_string(hi));
    out = static_cast<float>(v);
}

void readInt(const PreferenceStore& prefs, const std::string& key, int lo, int hi, int& out) {
    double v = 0;
    if (!storedNumber(prefs, key, v)) return;
    // The floor test refuses fractions: 1.5 lies within 0 to 2 but floors to 1, so the default
    // stays.
    if (!(v >= lo && v <= hi) || v != std::floor(v))
        return warnSaved(key, v, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    out = static_cast<int>(v);
}

// Goes through readInt with the range 0 to 1, so a stored 2 draws a warning and out keeps its
// value.
void readBool(const PreferenceStore& prefs, const std::string& key, bool& out) {
    int v = out ? 1 : 0;
    readInt(prefs, key, 0, 1, v);
    out = v == 1;
}

// std::clamp cannot bring NaN into range, as its comparisons with NaN are false, so NaN takes the
// fallback first.
float limited(float v, float lo, float hi, float fallback) {
    return std::isnan(v) ? fallback : std::clamp(v, lo, hi);
}

}  // namespace

// The index into this list is the action number used by the binding methods. Saved keys are built
// from the id instead, so reordering keeps saved bindings while renaming an id loses them. Two
// actions can share one input, told apart by the last flag: zoomIn takes the positive side of
// "Mouse ScrollWheel" and zoomOut the negative.
const std::vector<Options::Action>& Options::actions() {
    static const std::vector<Action> list = {
        {"fire", "Fire", "Fire1", false},
        {"scope", "Scope up / down", "Fire2", false},
        {"holdBreath", "Hold breath (and hurry)", "Cancel", false},
        {"zoomIn", "Zoom in", "Mouse ScrollWheel", false},
        {"zoomOut", "Zoom out", "Mouse ScrollWheel", true},
        {"reload", "Reload", "Reload", false},
        {"nextRifle", "Next rifle", "NextRifle", false},
        {"walkForward", "Walk forward", "Vertical", false},
        {"walkBack", "Walk back", "Vertical", true},
        {"walkLeft", "Walk left", "Horizontal", true},
        {"walkRight", "Walk right", "Horizontal", false},
        {"jump", "Jump", "Jump", false},
        {"cameraStyle", "Bullet camera style", "CameraStyle", false},
        {"help", "How to play", "Help", false},
    };
    return list;
}

int Options::actionIndex(const std::string& id) {
    const auto& list = actions();
    for (size_t i = 0; i < list.size(); ++i)
        if (id == list[i].id) return static_cast<int>(i);
    return -1;
}

// Builds the preference key from the column and the id with its first letter raised: "zoomOut" in
// the pad column gives "padZoomOut". The action has to be a valid index, as it is not checked
// here.
std::string Options::bindingKey(int action, Column column) {
    std::string id = actions()[static_cast<size_t>(action)].id;
    id[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(id[0])));
    return (column == Column::Keys ? "keys" : "pad") + id;
}

Options& Options::of(Game& game) {
    if (Options* o = game.subsystem<Options>()) return *o;
    return game.addSubsystem(std::make_unique<Options>(game));
}

Options::Options(Game& game) : game_(game) {
    if (game.hasFiles()) loadValues();
    own_ = values_.aim;
    // The window opens before the input is there; the bindings join once it is.
    if (game.subsystem<Input>()) takeBindings();
}

// shipped_ is taken before the saved bindings are laid over chosen_, since save() compares with it
// and resetBindings() returns to it. This runs once: after applyBindings() the input holds scaled
// bindings, and reading them again would make those the shipped ones.
void Options::takeBindings() {
    shipped_ = game_.subsystem<Input>()->bindings();
    chosen_ = shipped_;
    if (game_.hasFiles()) loadBindings();
    bindingsTaken_ = true;
}

// The callback given to the renderer captures this, so an empty one replaces it before the object
// goes. Without attach() none was set.
Options::~Options() {
    if (Renderer* r = attached_ ? Renderer::of(game_) : nullptr) r->onFullscreenSwitched({});
}

// Takes the bindings if the constructor ran before the input existed, then raises attached_ before
// applying, because the apply methods return at once while it is false. The display mode is not
// applied here.
void Options::attach() {
    if (!bindingsTaken_ && game_.subsystem<Input>()) takeBindings();
    attached_ = true;
    applyBindings();
    applySound();
    if (Renderer* r = Renderer::of(game_))
        r->onFullscreenSwitched([this](bool fullscreen) {
            // The renderer itself reports this switch, so the choice is recorded and saved without
            // calling applyDisplay().
            values_.fullscreen = fullscreen;
            changed();
        });
}

void Options::loadValues() {
    const PreferenceStore& prefs = game_.prefs();
    Values v;
    readFloat(prefs, kMouseSensitivity, kMinSensitivity, kMaxSensitivity, v.aim.mouseSensitivity);
    readFloat(prefs, kScopedSensitivity, kMinSensitivity, kMaxSensitivity, v.aim.scopedSensitivity);
    readBool(prefs, kInvertY, v.aim.invertY);
    readFloat(prefs, kPadSensitivity, kMinSensitivity, kMaxSensitivity, v.aim.padSensitivity);
    readBool(prefs, kPadInvertY, v.aim.padInvertY);
    readFloat(prefs, kFieldOfView, kMinFieldOfView, kMaxFieldOfView, v.aim.fieldOfView);
    readFloat(prefs, kMasterVolume, 0, 1, v.masterVolume);
    readFloat(prefs, kMusicVolume, 0, 1, v.musicVolume);
    readFloat(prefs, kEffectsVolume, 0, 1, v.effectsVolume);
    readBool(prefs, kFullscreen, v.fullscreen);
    readInt(prefs, kWindowWidth, kMinWindowSide, kMaxWindowSide, v.windowWidth);
    readInt(prefs, kWindowHeight, kMinWindowSide, kMaxWindowSide, v.windowHeight);
    readBool(prefs, kVsync, v.vsync);
    // The enum goes through an int limited to 0 to 2, so no other stored number is cast to
    // TouchButtons.
    int touch = static_cast<int>(v.touchButtons);
    readInt(prefs, kTouchButtons, 0, 2, touch);
    v.touchButtons = static_cast<TouchButtons>(touch);
    values_ = v;
}

// Lays saved bindings over the shipped ones. A missing key keeps the shipped controls, -1 means
// the column was left empty, and another number is a packed control that replaces that column's
// controls while the other column's stay.
void Options::loadBindings() {
    const PreferenceStore& prefs = game_.prefs();
    for (int a = 0; a < static_cast<int>(actions().size()); ++a)
        for (Column column : {Column::Keys, Column::Pad}) {
            const std::string key = bindingKey(a, column);
            double stored = 0;
            if (!storedNumber(prefs, key, stored)) continue;
            Control c;
            const int packed = static_cast<int>(stored);
            // Refuses fractions, numbers that do not unpack, and controls of the wrong column,
            // such as a pad button under a "keys" key. The test for -1 comes first so that it is
            // not unpacked.
            if (packed != stored || (packed != -1 && (!Control::unpack(packed, c) || !inColumn(c, column)))) {
                warnSaved(key, stored, column == Column::Keys ? "a key or mouse button" : "a gamepad button");
                continue;
            }
            VirtualBinding* binding = bindingOf(chosen_, a);
            std::vector<Control>& side = sideOf(*binding, a);
            std::erase_if(side, [&](const Control& x) { return inColumn(x, column); });
            if (packed != -1) side.push_back(c);
        }
}

void Options::save() {
    if (!game_.hasFiles()) return;
    PreferenceStore& prefs = game_.prefs();
    // The aim comes from own_, not values_.aim, so an aim borrowed through playWithAim() is not
    // saved as the player's.
    prefs.setFloat(kMouseSensitivity, own_.mouseSensitivity);
    prefs.setFloat(kScopedSensitivity, own_.scopedSensitivity);
    prefs.setInt(kInvertY, own_.invertY ? 1 : 0);
    prefs.setFloat(kPadSensitivity, own_.padSensitivity);
    prefs.setInt(kPadInvertY, own_.padInvertY ? 1 : 0);
    prefs.setFloat(kFieldOfView, own_.fieldOfView);
    prefs.setFloat(kMasterVolume, values_.masterVolume);
    prefs.setFloat(kMusicVolume, values_.musicVolume);
    prefs.setFloat(kEffectsVolume, values_.effectsVolume);
    prefs.setInt(kFullscreen, values_.fullscreen ? 1 : 0);
    prefs.setInt(kWindowWidth, values_.windowWidth);
    prefs.setInt(kWindowHeight, values_.windowHeight);
    prefs.setInt(kVsync, values_.vsync ? 1 : 0);
    prefs.setInt(kTouchButtons, static_cast<int>(values_.touchButtons));
    for (int a = 0; a < static_cast<int>(actions().size()); ++a)
        for (Column column : {Column::Keys, Column::Pad}) {
            const std::string key = bindingKey(a, column);
            const std::vector<Control> now = controls(a, column);
            std::vector<Control> shipped;
            if (VirtualBinding* b = bindingOf(shipped_, a)) shipped = inColumnOnly(sideOf(*b, a), column);
            // A column equal to the shipped one has its key removed, so it follows the shipped
            // bindings on the next load. An emptied column is stored as -1, because a missing key
            // would bring the shipped control back.
            if (now == shipped)
                prefs.remove(key);
            else
                prefs.setInt(key, now.empty() ? -1 : now.front().packed());
        }
    if (!prefs.save()) Log::error("options: the choices could not be saved in " + prefs.file().string());
}

void Options::changed() {
    ++revision_;
    save();
}

// --- Applying ---

void Options::applyBindings() {
    if (!attached_) return;
    // Scaling works on a copy, so chosen_ keeps the unscaled values and repeated calls do not
    // multiply up. A mouse Y scale of 2 with sensitivity 1 and invertY set becomes 2 x 1 x -1 =
    // -2.
    InputBindings effective = chosen_;
    const Aim& a = values_.aim;
    for (VirtualBinding& v : effective.inputs)
        for (AnalogBinding& b : v.analog) {
            if (b.control.kind == Control::Kind::MouseAxis) {
                if (b.control.code == static_cast<int>(MouseAxis::X)) b.scale *= a.mouseSensitivity;
                if (b.control.code == static_cast<int>(MouseAxis::Y))
                    b.scale *= a.mouseSensitivity * (a.invertY ? -1.0f : 1.0f);
            } else if (b.control.kind == Control::Kind::PadAxis) {
                if (b.control.code == static_cast<int>(PadAxis::RightX)) b.scale *= a.padSensitivity;
                if (b.control.code == static_cast<int>(PadAxis::RightY))
                    b.scale *= a.padSensitivity * (a.padInvertY ? -1.0f : 1.0f);
            }
        }
    Input::of(game_).setBindings(std::move(effective));
}

void Options::applySound() {
    if (!attached_) return;
    AudioSystem& audio = AudioSystem::of(game_);
    audio.setMasterVolume(values_.masterVolume);
    audio.setBusVolume(AudioBus::Music, values_.musicVolume);
    audio.setBusVolume(AudioBus::Effects, values_.effectsVolume);
}

// Sends all four display values together, since setDisplayMode() takes a whole mode. Without a
// renderer the setters still store and save the choice.
void Options::applyDisplay() {
    Renderer* r = attached_ ? Renderer::of(game_) : nullptr;
    if (!r) return;
    Renderer::DisplayMode mode;
    mode.fullscreen = values_.fullscreen;
    mode.width = values_.windowWidth;
    mode.height = values_.windowHeight;
    mode.vsync = values_.vsync;
    r->setDisplayMode(mode);
}

// --- Setters ---

void Options::setMouseSensitivity(float v) {
    // An aim setter changes own_ and copies it whole to values_.aim, so it also ends an aim
    // borrowed through playWithAim().
    own_.mouseSensitivity = limited(v, kMinSensitivity, kMaxSensitivity, 1);
    values_.aim = own_;
    applyBindings();
    changed();
}

void Options::setScopedSensitivity(float v) {
    own_.scopedSensitivity = limited(v, kMinSensitivity, kMaxSensitivity, 1);
    values_.aim = own_;
    changed();
}

void Options::setInvertY(bool v) {
    own_.invertY = v;
    values_.aim = own_;
    applyBindings();
    changed();
}

void Options::setPadSensitivity(float v) {
    own_.padSensitivity = limited(v, kMinSensitivity, kMaxSensitivity, 1);
    values_.aim = own_;
    applyBindings();
    changed();
}

void Options::setPadInvertY(bool v) {
    own_.padInvertY = v;
    values_.aim = own_;
    applyBindings();
    changed();
}

void Options::setFieldOfView(float v) {
    own_.fieldOfView = limited(v, kMinFieldOfView, kMaxFieldOfView, 60);
    values_.aim = own_;
    changed();
}

// Borrows another aim, or returns to the player's own on null. own_ stays untouched and changed()
// is not called, so nothing is written to the store; the revision still rises so that readers can
// notice.
void Options::playWithAim(const Aim* aim) {
    values_.aim = aim ? *aim : own_;
    applyBindings();
    ++revision_;
}

void Options::setMasterVolume(float v) {
    values_.masterVolume = limited(v, 0, 1, 1);
    applySound();
    changed();
}

void Options::setMusicVolume(float v) {
    values_.musicVolume = limited(v, 0, 1, 1);
    applySound();
    changed();
}

void Options::setEffectsVolume(float v) {
    values_.effectsVolume = limited(v, 0, 1, 1);
    applySound();
    changed();
}

void Options::setFullscreen(bool v) {
    values_.fullscreen = v;
    applyDisplay();
    changed();
}

void Options::setWindowSize(int width, int height) {
    values_.windowWidth = std::clamp(width, kMinWindowSide, kMaxWindowSide);
    values_.windowHeight = std::clamp(height, kMinWindowSide, kMaxWindowSide);
    applyDisplay();
    changed();
}

void Options::setVsync(bool v) {
    values_.vsync = v;
    applyDisplay();
    changed();
}

void Options::setTouchButtons(TouchButtons v) {
    values_.touchButtons = v;
    changed();
}

// --- Bindings ---

VirtualBinding* Options::bindingOf(InputBindings& bindings, int action) {
    const std::string name = actions()[static_cast<size_t>(action)].input;
    for (VirtualBinding& v : bindings.inputs)
        if (v.name == name) return &v;
    // An action the settings leave unbound can still be given a key.
    if (&bindings != &chosen_) return nullptr;
    VirtualBinding v;
    v.name = name;
    // Adding to inputs can move its elements, so pointers and references from earlier calls on the
    // same bindings may no longer be valid.
    bindings.inputs.push_back(v);
    return &bindings.inputs.back();
}

std::vector<Control>& Options::sideOf(VirtualBinding& binding, int action) {
    return actions()[static_cast<size_t>(action)].negative ? binding.negative : binding.positive;
}

// Reads chosen_ without adding a missing binding as bindingOf() would, and gives an empty list for
// a bad index, a missing binding or an empty column.
std::vector<Control> Options::controls(int action, Column column) const {
    if (action < 0 || action >= static_cast<int>(actions().size())) return {};
    const std::string name = actions()[static_cast<size_t>(action)].input;
    for (const VirtualBinding& v : chosen_.inputs)
        if (v.name == name)
            return inColumnOnly(actions()[static_cast<size_t>(action)].negative ? v.negative : v.positive,
                                column);
    return {};
}

// Lists the analog controls of the action's input, which bind() leaves alone. Anything that is not
// a mouse axis counts as pad. The action's negative flag is not looked at, so zoomIn and zoomOut
// get the same list.
std::vector<Control> Options::fixedControls(int action, Column column) const {
    if (action < 0 || action >= static_cast<int>(actions().size())) return {};
    const std::string name = actions()[static_cast<size_t>(action)].input;
    std::vector<Control> out;
    for (const VirtualBinding& v : chosen_.inputs)
        if (v.name == name)
            for (const AnalogBinding& b : v.analog)
                if ((b.control.kind == Control::Kind::MouseAxis) == (column == Column::Keys))
                    out.push_back(b.control);
    return out;
}

// Gives the control to one action and takes it from the others, swapping where that would leave
// another without one. If fire has the left mouse button and reload has R, binding fire to R takes
// R from reload, hands it the mouse button, and reports reload as clashedWith and the button as
// given.
bool Options::bind(int action, Column column, const Control& control, Rebound* rebound) {
    if (action < 0 || action >= static_cast<int>(actions().size()) || !inColumn(control, column))
        return false;
    const std::vector<Control> before = controls(action, column);
    Rebound result;
    for (int other = 0; other < static_cast<int>(actions().size()); ++other) {
        if (other == action) continue;
        std::vector<Control>& side = sideOf(*bindingOf(chosen_, other), other);
        if (std::find(side.begin(), side.end(), control) == side.end()) continue;
        std::erase(side, control);
        result.clashedWith = other;
        // The other action takes what this one had, so neither is left without a control.
        if (inColumnOnly(side, column).empty() && !before.empty()) {
            side.push_back(before.front());
            result.given = {before.front()};
        }
    }
    // Fetched after the loop, as bindingOf() may have added bindings there and moved the elements
    // an earlier reference pointed into.
    std::vector<Control>& side = sideOf(*bindingOf(chosen_, action), action);
    std::erase_if(side, [&](const Control& x) { return inColumn(x, column); });
    side.push_back(control);
    if (rebound) *rebound = result;
    applyBindings();
    changed();
    return true;
}

void Options::resetAim() {
    // Both copies are reset together, otherwise the save in changed() would write the old aim from
    // own_.
    own_ = values_.aim = Aim{};
    applyBindings();
    changed();
}

void Options::resetSound() {
    const Values v;
    values_.masterVolume = v.masterVolume;
    values_.musicVolume = v.musicVolume;
    values_.effectsVolume = v.effectsVolume;
    applySound();
    changed();
}

// Resets touchButtons along with the display choices, though applyDisplay() does not read that
// field.
void Options::resetDisplay() {
    const Values v;
    values_.fullscreen = v.fullscreen;
    values_.windowWidth = v.windowWidth;
    values_.windowHeight = v.windowHeight;
    values_.vsync = v.vsync;
    values_.touchButtons = v.touchButtons;
    applyDisplay();
    changed();
}

// The chosen bindings now equal the shipped ones, so the save that follows removes the saved
// binding keys.
void Options::resetBindings() {
    chosen_ = shipped_;
    applyBindings();
    changed();
}

// Applies all three groups, then calls changed() once, so the whole reset raises the revision by
// one and saves once.
void Options::resetAll() {
    values_ = Values{};
    own_ = values_.aim;
    chosen_ = shipped_;
    applyBindings();
    applySound();
    applyDisplay();
    changed();
}

std::string Options::describe(int action) const {
    std::string out;
    for (Column column : {Column::Keys, Column::Pad})
        for (const Control& c : controls(action, column)) {
            if (!out.empty()) out += ", ";
            out += c.label();
        }
    return out;
}

// --- Console ---

template <Options::Column column>
bool Options::bindByName(const std::string& action, const std::string& control) {
    // Both names are looked up before returning, so a call with two wrong names warns about both.
    // A known control of the wrong column is refused by bind() with no warning.
    Control c;
    const int a = actionIndex(action);
    if (a < 0) Log::warn("options: no action \"" + action + "\"");
    if (!Control::byName(control, c)) Log::warn("options: no control \"" + control + "\"");
    return a >= 0 && Control::byName(control, c) && bind(a, column, c);
}

std::string Options::controlsOf(const std::string& action) const {
    return describe(actionIndex(action));
}

void Options::registerType() {
    using O = Options;
    // The console reaches the live object through Options::of(), and its writes go through the
    // setters, so they are applied and saved like other changes.
    Registry::instance().addStatic<O>(
        "Options", [](Game& g) { return &O::of(g); },
        [](TypeBuilder<O>& t) {
            t.property<float>(
                "mouseSensitivity", [](const O& o) { return o.aim().mouseSensitivity; },
                [](O& o, float v) { o.setMouseSensitivity(v); });
            t.property<float>(
                "scopedSensitivity", [](const O& o) { return o.aim().scopedSensitivity; },
                [](O& o, float v) { o.setScopedSensitivity(v); });
            t.property<bool>(
                "invertY", [](const O& o) { return o.aim().invertY; }, [](O& o, bool v) { o.setInvertY(v); });
            t.property<float>(
                "padSensitivity", [](const O& o) { return o.aim().padSensitivity; },
                [](O& o, float v) { o.setPadSensitivity(v); });
            t.property<bool>(
                "padInvertY", [](const O& o) { return o.aim().padInvertY; },
                [](O& o, bool v) { o.setPadInvertY(v); });
            t.property<float>(
                "fieldOfView", [](const O& o) { return o.aim().fieldOfView; },
                [](O& o, float v) { o.setFieldOfView(v); });
            t.property<float>(
                "masterVolume", [](const O& o) { return o.values().masterVolume; },
                [](O& o, float v) { o.setMasterVolume(v); });
            t.property<float>(
                "musicVolume", [](const O& o) { return o.values().musicVolume; },
                [](O& o, float v) { o.setMusicVolume(v); });
            t.property<float>(
                "effectsVolume", [](const O& o) { return o.values().effectsVolume; },
                [](O& o, float v) { o.setEffectsVolume(v); });
            t.property<bool>(
                "fullscreen", [](const O& o) { return o.values().fullscreen; },
                [](O& o, bool v) { o.setFullscreen(v); });
            t.property<int>(
                "windowWidth", [](const O& o) { return o.values().windowWidth; },
                [](O& o, int v) { o.setWindowSize(v, o.values().windowHeight); });
            t.property<int>(
                "windowHeight", [](const O& o) { return o.values().windowHeight; },
                [](O& o, int v) { o.setWindowSize(o.values().windowWidth, v); });
            t.property<bool>(
                "vsync", [](const O& o) { return o.values().vsync; }, [](O& o, bool v) { o.setVsync(v); });
            t.property<TouchButtons>(
                "touchButtons", [](const O& o) { return o.values().touchButtons; },
                [](O& o, TouchButtons v) { o.setTouchButtons(v); });
            t.method("bindKeys", &O::bindByName<Column::Keys>);
            t.method("bindPad", &O::bindByName<Column::Pad>);
            t.method("controlsOf", &O::controlsOf);
            t.method("resetBindings", &O::resetBindings);
            t.method("resetAll", &O::resetAll);
        });
}

}  // namespace game
