#pragma once
// The gameplay controls belong to the player's own view: while another camera has the view (the
// bullet-time camera following a shot) the canvas on this object neither draws nor takes
// presses, as the rifle's own overlay does. Put it on the HUD's canvas object.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"
#include "engine/render/camera.h"

namespace game {

class ViewHud : public engine::Component {
  public:
    // The player's view camera; without one the canvas is left as it is.
    engine::Ref<engine::Camera> ViewCamera;

    void started() override;
    void afterFrame() override;
    static void reflect(engine::TypeBuilder<ViewHud>& t) { t.field("ViewCamera", &ViewHud::ViewCamera); }

  private:
    void follow();
};

}  // namespace game
