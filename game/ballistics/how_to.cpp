#include "game/ballistics/how_to.h"

#include "engine/core/game.h"
#include "engine/input/input.h"
#include "engine/ui/overlay.h"
#include "game/ballistics/as_action_camera.h"

namespace game {

using namespace engine;

void HowTo::paintOverlay(Overlay& overlay) {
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
    overlay.drawText(Rect{20, 20, 300, 170}, text + presetname);

    if (!Input::of(game()).getKeyDown(Key::F)) return;
    AS_ActionCamera* cam = scene()->findObjectOfType<AS_ActionCamera>();
    if (!cam) return;
    cam->PresetIndex += 1;
    presetname = "Preset " + std::to_string(cam->PresetIndex);
    if (cam->PresetIndex >= static_cast<int>(cam->ActionPresets.size())) {
        // -1 makes the camera pick a preset at random for each shot.
        cam->PresetIndex = -1;
        presetname = "Random Presets";
    }
}

}  // namespace game
