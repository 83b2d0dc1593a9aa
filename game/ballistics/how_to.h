#pragma once
// The help overlay: the controls, named from the bindings in use (a rebound key reads right), and
// the bullet-camera preset choice that its key steps through. It shows for the first seconds of a
// player's first levels and whenever the help key (F1) asks for it, until pressed again. The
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
    // Seconds of real time the help shows at the start of each of a player's first levels.
    float shownFor = 10;
    int firstLevels = 3;

    // Whether the help is up now (its drawing may still give way to the scope or the camera).
    bool showing() const;
    // The lines as drawn, the preset name last.
    std::string helpText() const;

    // Where the help text goes on a screen of this size, in pixels.
    static engine::Rect helpArea(float screenWidth, float screenHeight);

    void frame() override;
    void paintOverlay(engine::Overlay& overlay) override;
    static void reflect(engine::TypeBuilder<HowTo>& t);

  private:
    void drawHelp(engine::Overlay& overlay) const;

    int level_ = 0;       // the level whose start was last seen
    double until_ = -1;   // real time the start's showing ends
    bool asked_ = false;  // the help key turned it on
};

}  // namespace game
