#pragma once
// The gameplay controls belong to the player's own view: while another camera has the view (the
// bullet-time camera following a shot) the canvas on this object neither draws nor takes
// presses, as the rifle's own overlay does, and a banner ad showing keeps out of that view until
// the player's own comes back. The on-screen buttons a finger needs show as the
// options' touch-buttons setting says: always, never, or (auto) while the player plays by touch,
// a touch showing them and a key, mouse or gamepad hiding them again. Put it on the HUD's canvas
// object.

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"
#include "engine/render/camera.h"

namespace game {

class ViewHud : public engine::Component {
  public:
    // The player's view camera; without one the canvas is left as it is.
    engine::Ref<engine::Camera> ViewCamera;
    // The buttons only a touch screen needs (FIRE, SCOPE, ...), and the hints of the keys that
    // stand for them on a keyboard (the pause key), shown while they are not.
    std::vector<engine::Ref<engine::SceneObject>> TouchControls;
    std::vector<engine::Ref<engine::SceneObject>> KeyHints;

    // Whether the touch controls show now.
    bool touchControlsShown() const;

    void started() override;
    void afterFrame() override;
    void disabled() override;
    static void reflect(engine::TypeBuilder<ViewHud>& t);

  private:
    void follow();
    void holdBanner(bool hold);

    std::optional<bool> touchShown_;  // as last applied
    bool bannerHeld_ = false;         // hidden by this while another camera has the view
};

}  // namespace game
