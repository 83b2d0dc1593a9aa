#include "game/shooting/view_hud.h"

#include "engine/ui/canvas.h"

namespace game {

using namespace engine;

void ViewHud::started() {
    follow();
}

// After the frame's work, so the canvas matches whoever has the view when the frame is drawn.
void ViewHud::afterFrame() {
    follow();
}

void ViewHud::follow() {
    const Camera* view = ViewCamera.get();
    Canvas* canvas = getComponent<Canvas>();
    if (!view || !canvas) return;
    const bool shown = view->isActiveAndEnabled();
    if (canvas->isEnabled() != shown) canvas->setEnabled(shown);
}

}  // namespace game
