/*
 * Each follow() pass first picks between touch buttons and key hints, then enables the canvas to
 * match the view camera, and last passes the opposite of that state to holdBanner(). It runs at
 * start and after each frame, while disabled() gives back a held banner. touchShown_ and
 * bannerHeld_ remember what was last done, so a choice already in force is not applied again.
 */
#include "game/shooting/view_hud.h"

#include "engine/core/game.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "game/state/options.h"
#include "services/ads/sdk/ad_sdk.h"
#include "services/ads/zarn_ad_handler.h"

namespace game {

using namespace engine;

bool ViewHud::touchControlsShown() const {
    switch (Options::of(game()).values().touchButtons) {
        case TouchButtons::Always:
            return true;
        case TouchButtons::Never:
            return false;
        case TouchButtons::Auto:
            break;
    }
    return Input::of(game()).lastDevice() == Input::Device::Touch;
}

void ViewHud::started() {
    follow();
}

// After the frame's work, so the canvas matches whoever has the view when the frame is drawn.
void ViewHud::afterFrame() {
    follow();
}

void ViewHud::follow() {
    // Set only when the choice changes, so a button something else put away stays away.
    if (const bool touch = touchControlsShown(); touchShown_ != touch) {
        // touchShown_ starts empty, which differs from both true and false, so the first pass sets
        // both groups.
        touchShown_ = touch;
        for (const Ref<SceneObject>& o : TouchControls)
            if (SceneObject* button = o.get()) button->setActive(touch);
        for (const Ref<SceneObject>& o : KeyHints)
            if (SceneObject* hint = o.get()) hint->setActive(!touch);
    }
    const Camera* view = ViewCamera.get();
    Canvas* canvas = getComponent<Canvas>();
    if (!view || !canvas) return;
    const bool shown = view->isActiveAndEnabled();
    if (canvas->isEnabled() != shown) canvas->setEnabled(shown);
    holdBanner(!shown);
}

void ViewHud::disabled() {
    holdBanner(false);
}

void ViewHud::holdBanner(bool hold) {
    if (hold == bannerHeld_) return;
    if (hold) {
        const services::AdSdk* ads = game().subsystem<services::AdSdk>();
        // Leaving bannerHeld_ false here makes a later frame ask again, so a banner that appears
        // during the other camera's view is still hidden, and one that was not showing is not
        // brought up afterwards.
        if (!ads || !ads->isAdViewVisible(services::AdFormat::Banner)) return;
        services::ZarnAdHandler::hideBanner();
    } else {
        services::ZarnAdHandler::showBanner();
    }
    bannerHeld_ = hold;
}

void ViewHud::reflect(TypeBuilder<ViewHud>& t) {
    t.field("ViewCamera", &ViewHud::ViewCamera)
        .field("TouchControls", &ViewHud::TouchControls)
        .field("KeyHints", &ViewHud::KeyHints)
        .method("touchControlsShown", &ViewHud::touchControlsShown);
}

}  // namespace game
