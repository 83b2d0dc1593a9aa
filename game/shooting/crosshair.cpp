/*
 * Paints one centred crosshair for both the component here and the rifles, which call the free
 * function directly.
 */
#include "game/shooting/crosshair.h"

#include "engine/ui/overlay.h"

namespace game {

using namespace engine;

void drawCrosshair(Overlay& overlay, const Texture& tex) {
    float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
    overlay.setColor(Color{1, 1, 1, 0.8f});
    // A 64-pixel-wide texture on a 1920-pixel screen starts at (1920 - 64) / 2 = 928.
    overlay.drawTexture(Rect{(overlay.screenWidth() - tw) / 2, (overlay.screenHeight() - th) / 2, tw, th},
                        tex);
    overlay.setColor(Color{1, 1, 1, 1});
}

void Crosshair::paintOverlay(Overlay& overlay) {
    if (CrosshairImg) drawCrosshair(overlay, *CrosshairImg);
}

}  // namespace game
