#include "game/ballistics/how_to.h"

#include <algorithm>

#include "engine/core/game.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/overlay.h"
#include "engine/ui/rect_layout.h"
#include "game/ballistics/as_action_camera.h"
#include "game/ballistics/as_action_preset.h"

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
}  // namespace

Rect HowTo::helpArea(float screenWidth, float screenHeight) {
    const float scale = RectLayout::screenScale(screenWidth, screenHeight);
    const float textScale = std::max(scale, kHelpSmallestLine / kHelpLine);
    return {kHelpMargin * scale, kHelpMargin * scale, kHelpBlock.x * textScale, kHelpBlock.y * textScale};
}

void HowTo::paintOverlay(Overlay& overlay) {
    drawHelp(overlay);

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

    static const char* const kLines[] = {"",
                                         "  How to play",
                                         "",
                                         "   - Shoot :Left Mouse",
                                         "   - Zoom :Right Mouse",
                                         "   - Zoom Scale:Scroll Mouse",
                                         "   - Keep Breath :Hold Left Shift",
                                         "   - Switch Guns :Q ",
                                         "   - Change Bullet Action :F ",
                                         "     "};
    std::string text;
    for (size_t i = 0; i < std::size(kLines); ++i) {
        if (i) text += '\n';
        text += kLines[i];
    }
    const float line = overlay.fontSize();
    overlay.setFontSize(kHelpLine * area.height / kHelpBlock.y);
    // A raised scope or sights stand for the view: the help gives way to them. The shadow keeps
    // it readable over a light sky or snow.
    overlay.setTextShadow({0, 0, 0, 0.75f});
    overlay.drawYieldingText(area, text + presetname);
    overlay.setTextShadow({0, 0, 0, 0});
    overlay.setFontSize(line);
}

}  // namespace game
