#pragma once
// The weapon switcher on the rig's root: owns the list of rifles, gives each the view camera,
// selects one and forwards zoom steps, reload requests and breath holding to it.

#include <vector>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"
#include "engine/render/camera.h"
#include "game/shooting/gun.h"

namespace game {

class GunHanddle : public engine::Component {
  public:
    engine::Ref<engine::Camera> FPScamera;
    std::vector<engine::Ref<Gun>> Guns;
    int GunIndex = 0;
    engine::Ref<Gun> CurrentGun;

    void SwitchGun(int index);
    void SwitchGun();
    void Reload();
    void ZoomAdjust(int delta);
    void HoldBreath(int noiseMult);

    void started() override;
    static void reflect(engine::TypeBuilder<GunHanddle>& t);
};

}  // namespace game
