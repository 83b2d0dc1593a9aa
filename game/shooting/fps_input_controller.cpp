#include "game/shooting/fps_input_controller.h"

#include "engine/core/game.h"
#include "engine/input/input.h"
#include "game/shooting/fps_controller.h"
#include "game/shooting/gun_handdle.h"

namespace game {

using namespace engine;

void FPSInputController::created() {
    FPSmotor = getComponent<FPSController>();
    gunHanddle = getComponent<GunHanddle>();
}

void FPSInputController::started() {
    game().app().setTargetFrameRate(kTargetFrameRate);
}

void FPSInputController::frame() {
    Input& in = Input::of(game());
    if (FPSController* view = FPSmotor.get()) {
        view->Aim(Vec2(in.getAxisRaw("Mouse X1"), in.getAxisRaw("Mouse Y1")));
        view->Move(Vec3(in.getAxis("Horizontal"), 0, in.getAxis("Vertical")));
        view->Jump(in.getButton("Jump"));
        // The breath key also hurries a walking player (left Shift unless rebound).
        const bool shift = in.getButton("Cancel");
        if (shift) view->Boost(1.4f);
        view->breathHolderValtarget = shift ? 0.0f : 1.0f;
    }
    if (GunHanddle* guns = gunHanddle.get()) {
        float wheel = in.getAxis("Mouse ScrollWheel");
        if (wheel < 0)
            guns->ZoomAdjust(-1);
        else if (wheel > 0)
            guns->ZoomAdjust(1);
        if (in.getButtonDown("Reload")) guns->Reload();
        if (in.getButtonDown("NextRifle")) guns->SwitchGun();
    }
}

void FPSInputController::reflect(TypeBuilder<FPSInputController>& t) {
    t.field("FPSmotor", &FPSInputController::FPSmotor).field("gunHanddle", &FPSInputController::gunHanddle);
}

}  // namespace game
