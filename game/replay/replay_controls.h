#pragma once
// The result panels' "Watch replay" and "Final shot": the attempt that just ended, watched again,
// whole or from its last trigger pull until its bullet camera is done; either way it ends on the
// level's result panel again. One on each result panel's frame; "Final shot" cannot be pressed
// for an attempt that fired no shot, and neither can be without a recording.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace engine {
class Button;
}

namespace game {

class ReplayControls : public engine::Component {
  public:
    engine::Ref<engine::Button> watchButton;
    engine::Ref<engine::Button> finalShotButton;

    void watchReplay();
    void watchFinalShot();

    void frame() override;
    static void reflect(engine::TypeBuilder<ReplayControls>& t);
};

}  // namespace game
