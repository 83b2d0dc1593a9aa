#include "game/ballistics/how_to.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/game.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/ui/overlay.h"
#include "engine/ui/rect_layout.h"
#include "game/ballistics/as_action_camera.h"
#include "game/ballistics/as_action_preset.h"
#include "game/state/game_constants.h"
#include "game/state/options.h"

namespace game {

using namespace engine;

namespace {
// The text block in reference pixels at its reference line height: ten lines, the widest about
// 330 pixels.
constexpr float kHelpMargin = 20;
constexpr float kHelpLine = 24;
constexpr Vec2 kHelpBlock{340, 10 * kHelpLine};
// Below this line height the text cannot be read; the block keeps it on small windows.
constexpr float kHelpSmallestLine = 9;
// How many level starts have shown the help, saved.
constexpr const char* kShownKey = "howToPlayShown";

// A mouse button as the help has always named it ("Left Mouse"); other controls by their label.
std::string helpName(const Control& c) {
    std::string label = c.label();
    constexpr std::string_view kMouse = "Mouse ";
    if (c.kind == Control::Kind::MouseButton && label.starts_with(kMouse))
        return label.substr(kMouse.size()) + " Mouse";
    return label;
}

// The keys and mouse buttons of an action: "Q", "Left Shift or K", "(none)".
std::string keysOf(const Options& options, const char* action) {
    std::string out;
    for (const Control& c : options.controls(Options::actionIndex(action), Options::Column::Keys))
        out += (out.empty() ? "" : " or ") + helpName(c);
    return out.empty() ? "(none)" : out;
}
}  // namespace

Rect HowTo::helpArea(float screenWidth, float screenHeight) {
    const float scale = RectLayout::screenScale(screenWidth, screenHeight);
    const float textScale = std::max(scale, kHelpSmallestLine / kHelpLine);
    return {kHelpMargin * scale, kHelpMargin * scale, kHelpBlock.x * textScale, kHelpBlock.y * textScale};
}

bool HowTo::showing() const {
    return asked_ || clock().realTime() < until_;
}

void HowTo::frame() {
    // A level starting (the first, or the next one in the same scene) shows the help for a while
    // to a player who has started only a few.
    if (GameConstants::activeLevel != level_) {
        level_ = GameConstants::activeLevel;
        PreferenceStore& prefs = game().prefs();
        const int shown = prefs.getInt(kShownKey, 0);
        if (shown < firstLevels) {
            until_ = clock().realTime() + shownFor;
            prefs.setInt(kShownKey, shown + 1);
        } else {
            until_ = -1;
        }
    }
    if (Input::of(game()).getButtonDown("Help")) {
        asked_ = !showing();
        until_ = -1;
    }
}

void HowTo::paintOverlay(Overlay& overlay) {
    if (showing()) drawHelp(overlay);

    if (!Input::of(game()).getButtonDown("CameraStyle")) return;
    AS_ActionCamera* cam = scene()->findObjectOfType<AS_ActionCamera>();
    if (!cam) return;
    // Compared before the step, so that an index at the top of int goes round to random too.
    if (cam->PresetIndex >= static_cast<int>(cam->ActionPresets.size()) - 1) {
        // -1 makes the camera pick a preset at random for each shot.
        cam->PresetIndex = -1;
        presetname = "Random Presets";
        return;
    }
    ++cam->PresetIndex;
    const AS_ActionPreset* preset = cam->ActionPresets[static_cast<size_t>(cam->PresetIndex)].get();
    presetname = preset ? preset->styleName() : "Preset " + std::to_string(cam->PresetIndex);
}

void HowTo::drawHelp(Overlay& overlay) const {
    // While the action camera on this object has the view, the help gives way with the controls.
    if (const Camera* own = getComponent<Camera>(); own && own->isEnabled()) return;
    const float w = overlay.screenWidth(), h = overlay.screenHeight();
    const Rect area = helpArea(w, h);
    // Only in the top-left quarter, clear of the crosshair; a window too small for it has none.
    if (area.x + area.width > w / 2 || area.y + area.height > h / 2) return;

    const std::string text = helpText();
    const float line = overlay.fontSize();
    overlay.setFontSize(kHelpLine * area.height / kHelpBlock.y);
    // A raised scope or sights stand for the view: the help gives way to them. The shadow keeps
    // it readable over a light sky or snow.
    overlay.setTextShadow({0, 0, 0, 0.75f});
    overlay.drawYieldingText(area, text);
    overlay.setTextShadow({0, 0, 0, 0});
    overlay.setFontSize(line);
}

std::string HowTo::helpText() const {
    const Options& o = Options::of(game());
    return "\n  How to play\n\n   - Shoot :" + keysOf(o, "fire") + "\n   - Zoom :" + keysOf(o, "scope") +
           "\n   - Zoom Scale:Scroll Mouse\n   - Keep Breath :Hold " + keysOf(o, "holdBreath") +
           "\n   - Switch Guns :" + keysOf(o, "nextRifle") +
           " \n   - Change Bullet Action :" + keysOf(o, "cameraStyle") + " \n     " + presetname;
}

void HowTo::reflect(TypeBuilder<HowTo>& t) {
    t.field("presetname", &HowTo::presetname)
        .field("shownFor", &HowTo::shownFor)
        .field("firstLevels", &HowTo::firstLevels)
        .method("showing", &HowTo::showing)
        .method("helpText", &HowTo::helpText);
}

}  // namespace game
