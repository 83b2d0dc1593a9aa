/*
 * Makes the actions a recording keeps and does them again to a running level. apply() looks its
 * targets up afresh in the current scene each time, the rig's parts through the FPSController and
 * a button by its path, because an action holds no pointer into a scene.
 */
#include "game/replay/replay_action.h"

#include "engine/core/game.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/shooting/fire_controls.h"
#include "game/shooting/fps_controller.h"
#include "game/shooting/gun_handdle.h"
#include "game/shooting/view_aim.h"

namespace game {

using namespace engine;

ReplayAction ReplayAction::aim(const Vec3& point) {
    ReplayAction a = of(Kind::Aim);
    a.point = point;
    return a;
}

ReplayAction ReplayAction::zoomStep(int step) {
    ReplayAction a = of(Kind::ZoomStep);
    a.step = step;
    return a;
}

// Keeps the button's path, which apply() can look up in a newly loaded scene, where an address
// would mean nothing. The phase stays BeforeFrame, as of() leaves it; a caller that means
// WithEvents has to set it.
ReplayAction ReplayAction::onButton(Kind kind, const Button& button) {
    ReplayAction a = of(kind);
    a.path = button.object().path();
    return a;
}

bool apply(Game& game, const ReplayAction& action) {
    Scene& scene = game.scene();
    FPSController* view = scene.findObjectOfType<FPSController>();
    switch (action.kind) {
        case ReplayAction::Kind::Aim:
            return view && aimViewAt(*view, action.point);
        case ReplayAction::Kind::Shoot:
        case ReplayAction::Kind::Zoom: {
            FireControls* fire = view ? view->object().getComponent<FireControls>() : nullptr;
            if (!fire) return false;
            if (action.kind == ReplayAction::Kind::Shoot)
                fire->shoot();
            else
                fire->zoom();
            return true;
        }
        case ReplayAction::Kind::ZoomStep: {
            GunHanddle* guns = view ? view->object().getComponent<GunHanddle>() : nullptr;
            if (!guns) return false;
            guns->ZoomAdjust(action.step);
            return true;
        }
        case ReplayAction::Kind::Press:
        case ReplayAction::Kind::Release:
        case ReplayAction::Kind::Click:
        case ReplayAction::Kind::Tap: {
            SceneObject* o = scene.find(action.path);
            Button* button = o ? o->getComponent<Button>() : nullptr;
            if (!button) return false;
            if (action.kind == ReplayAction::Kind::Tap) return button->click();
            // Only a press asks whether the button can be used. A release or a click goes through
            // regardless, so a button switched off while held down still gets its release.
            if (action.kind == ReplayAction::Kind::Press && !button->isUsable()) return false;
            using Event = UiSystem::ButtonEvent;
            const Event event = action.kind == ReplayAction::Kind::Press     ? Event::Press
                                : action.kind == ReplayAction::Kind::Release ? Event::Release
                                                                             : Event::Click;
            // The UI system gets the event where the game has one; without it the button's own
            // methods stand in, one for each event.
            if (UiSystem* ui = game.subsystem<UiSystem>())
                ui->replay(*button, event);
            else if (event == Event::Press)
                button->press();
            else if (event == Event::Release)
                button->release();
            else
                button->runClick();
            return true;
        }
    }
    return false;
}

}  // namespace game
