#pragma once
// Reads the player's controls every frame and feeds the view controller, the character motor
// and the weapon switcher. Look and movement do not reach the player while a panel (a
// pointer-blocking picture) is up.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class FPSController;
class GunHanddle;

class FPSInputController : public engine::Component {
  public:
    engine::Ref<FPSController> FPSmotor;
    engine::Ref<GunHanddle> gunHanddle;

    // The easing of zoom, breath and kick is per frame, so the frame rate is fixed.
    static constexpr int kTargetFrameRate = 60;

    void created() override;
    void started() override;
    void frame() override;
    static void reflect(engine::TypeBuilder<FPSInputController>& t);
};

}  // namespace game
