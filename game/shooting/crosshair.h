#pragma once
// A stand-alone crosshair drawn at the centre of the screen.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"
#include "engine/render/texture.h"

namespace game {

// Draws a crosshair texture at its own pixel size in the middle of the screen, in white at 0.8
// alpha, and leaves the overlay colour opaque white.
void drawCrosshair(engine::Overlay& overlay, const engine::Texture& texture);

class Crosshair : public engine::Component {
  public:
    engine::Asset<engine::Texture> CrosshairImg;

    void paintOverlay(engine::Overlay& overlay) override;
    static void reflect(engine::TypeBuilder<Crosshair>& t) {
        t.field("CrosshairImg", &Crosshair::CrosshairImg);
    }
};

}  // namespace game
