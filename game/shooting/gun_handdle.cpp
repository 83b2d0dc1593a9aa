#include "game/shooting/gun_handdle.h"

#include "engine/core/game.h"
#include "engine/core/scene_object.h"
#include "game/shooting/fps_controller.h"
#include "game/state/options.h"

namespace game {

using namespace engine;

void GunHanddle::started() {
    if (Guns.empty())
        for (Gun* gun : object().getComponentsInChildren<Gun>()) Guns.emplace_back(gun);
    // The hip view opens as wide as the player chose.
    fieldOfView_ = Options::of(game()).aim().fieldOfView;
    if (Camera* cam = FPScamera.get()) cam->fieldOfView = fieldOfView_;
    for (auto& ref : Guns) {
        Gun* gun = ref.get();
        Camera* cam = FPScamera.get();
        if (!gun || !cam) continue;
        gun->NormalCamera = cam;
        gun->fovTemp = cam->fieldOfView;
    }
    SwitchGun(0);
}

Gun* GunHanddle::current() const {
    return Locked ? nullptr : CurrentGun.get();
}

void GunHanddle::frame() {
    // A field of view chosen in the middle of a level (the pause panel's options) widens the hip
    // view at once: every rifle eases back to it when not zoomed.
    const float wanted = Options::of(game()).aim().fieldOfView;
    if (wanted == fieldOfView_) return;
    fieldOfView_ = wanted;
    for (auto& ref : Guns)
        if (Gun* gun = ref.get()) gun->fovTemp = wanted;
}

void GunHanddle::SwitchGun(int index) {
    // Refused while another camera (the bullet camera) has taken the view over.
    Camera* cam = FPScamera.get();
    if (Locked || !cam || !cam->isActiveAndEnabled()) return;
    Gun* from = CurrentGun.get();
    for (auto& ref : Guns)
        if (Gun* gun = ref.get()) gun->SetActive(false);
    if (index >= 0 && index < static_cast<int>(Guns.size())) {
        GunIndex = index;
        CurrentGun = Guns[static_cast<size_t>(index)];
        Gun* to = CurrentGun.get();
        if (ShareBullets && from && to && to != from) {
            to->Clip = from->Clip;
            to->AmmoIn = from->chamberedRound();
        }
        if (to) to->SetActive(true);
    }
}

void GunHanddle::SwitchGun() {
    // With one rifle offered (a new player's) there is no other to switch to: the rifle stays
    // as it is rather than dropping its scope and dipping out of view and back.
    if (Guns.size() < 2 || Locked) return;
    SwitchGun((GunIndex + 1) % static_cast<int>(Guns.size()));
}

void GunHanddle::Reload() {
    Gun* gun = current();
    if (gun && gun->gunState == Gun::kReady) gun->gunState = Gun::kReloadRequested;
}

void GunHanddle::ZoomAdjust(int delta) {
    if (Gun* gun = current()) gun->ZoomDelta(delta);
}

void GunHanddle::HoldBreath(int noiseMult) {
    Gun* gun = current();
    if (!gun) return;
    if (FPSController* view = gun->FPSmotor.get())
        view->breathHolderValtarget = static_cast<float>(noiseMult);
}

void GunHanddle::reflect(TypeBuilder<GunHanddle>& t) {
    t.field("FPScamera", &GunHanddle::FPScamera)
        .field("Guns", &GunHanddle::Guns)
        .field("GunIndex", &GunHanddle::GunIndex)
        .field("CurrentGun", &GunHanddle::CurrentGun)
        .field("ShareBullets", &GunHanddle::ShareBullets)
        .field("Locked", &GunHanddle::Locked)
        .method("SwitchGun", overload<int>(&GunHanddle::SwitchGun))
        .method("SwitchGun", overload<>(&GunHanddle::SwitchGun))
        .method("Reload", &GunHanddle::Reload)
        .method("ZoomAdjust", &GunHanddle::ZoomAdjust)
        .method("HoldBreath", &GunHanddle::HoldBreath);
}

}  // namespace game
