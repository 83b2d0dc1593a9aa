#include "game/shooting/fps_input_controller.h"

#include "engine/core/game.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"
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
    // Look and movement reach the player only while no panel is up (the objective box, pause
    // and result panels): a panel is for its buttons, the view behind it stays put.
    const UiSystem* ui = game().subsystem<UiSystem>();
    const bool free = !ui || !ui->modalUp(*scene());
    if (FPSController* view = FPSmotor.get()) {
        view->Aim(free ? Vec2(in.getAxisRaw("Mouse X1"), in.getAxisRaw("Mouse Y1")) : Vec2(0));
        view->Move(free ? Vec3(in.getAxis("Horizontal"), 0, in.getAxis("Vertical")) : Vec3(0));
        view->Jump(free && in.getButton("Jump"));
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
