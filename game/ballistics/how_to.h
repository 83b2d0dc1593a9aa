#pragma once
// The help overlay: the controls, and the bullet-camera preset choice that F steps through. The
// text scales with the window like the rest of the UI, keeps to the top-left quarter of the view,
// and gives way to a raised scope or sights and to the action camera on its own object while that
// has the view.

#include <string>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"
#include "engine/render/draw_list_2d.h"

namespace game {

class HowTo : public engine::Component {
  public:
    std::string presetname = "Random Presets";

    // Where the help text goes on a screen of this size, in pixels.
    static engine::Rect helpArea(float screenWidth, float screenHeight);

    void paintOverlay(engine::Overlay& overlay) override;
    static void reflect(engine::TypeBuilder<HowTo>& t) { t.field("presetname", &HowTo::presetname); }

  private:
    void drawHelp(engine::Overlay& overlay) const;
};

}  // namespace game
