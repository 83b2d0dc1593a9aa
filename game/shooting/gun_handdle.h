#pragma once
// The weapon switcher on the rig's root: owns the list of rifles, gives each the view camera,
// selects one and forwards zoom steps, reload requests and breath holding to it. The list is the
// rifles the player may switch between: a level leaves out the ones not owned.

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
    // In a level the rifles share its bullets: a switch hands the magazine and the chambered
    // cartridge on to the next rifle instead of it bringing a clip of its own.
    bool ShareBullets = false;
    // Once a level has ended no control reaches the rifles: no switch, shot, scope, zoom, reload
    // or breath.
    bool Locked = false;

    // The rifle the controls reach: the current one, or none while locked.
    Gun* current() const;

    void SwitchGun(int index);
    void SwitchGun();
    void Reload();
    void ZoomAdjust(int delta);
    void HoldBreath(int noiseMult);

    void started() override;
    void frame() override;
    static void reflect(engine::TypeBuilder<GunHanddle>& t);

  private:
    // The hip view's field of view the rifles were last given.
    float fieldOfView_ = 60;
};

}  // namespace game
