#pragma once
// The rifle's fire and scope on the player's buttons: "Fire1" pressed fires the current rifle,
// "Fire2" pressed raises or lowers its scope. On the rig's root beside the weapon switcher;
// on-screen buttons call shoot() and zoom() here, as the current rifle changes under them.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class Gun;
class GunHanddle;

class FireControls : public engine::Component {
  public:
    engine::Ref<GunHanddle> gunHanddle;

    void shoot();
    void zoom();

    void created() override;
    void frame() override;
    static void reflect(engine::TypeBuilder<FireControls>& t);

  private:
    Gun* current() const;
};

}  // namespace game
