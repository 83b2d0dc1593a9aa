#pragma once
// A thin line of light, such as a bullet's tracer: a mesh along the object's local Y axis whose
// thickness (local X and Z) is set every frame so that, as seen by the camera that shows it, it
// stays `thickness` of the view's height across at its nearest point. A camera riding just
// behind the bullet and one watching from across the range both see a streak, never a blot.
// Its length is the object's own.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace engine {

class Streak : public Component {
  public:
    float thickness = 0.005f;  // fraction of the view's height

    // After the frame's moves, so it matches the picture about to be drawn.
    void afterFrame() override;

    static void reflect(TypeBuilder<Streak>& t) { t.field("thickness", &Streak::thickness); }
};

}  // namespace engine
