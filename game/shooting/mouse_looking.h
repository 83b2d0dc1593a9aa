#pragma once
// A stand-alone look component: reads "Mouse X" and "Mouse Y" itself and turns its own object,
// without sensitivity multipliers and in unscaled steps.

#include "game/shooting/view_look.h"

namespace game {

class MouseLooking : public ViewLook {
  public:
    void started() override;
    void frame() override;
    static void reflect(engine::TypeBuilder<MouseLooking>& t) { reflectLook(t); }
};

}  // namespace game
