/*
 * Each frame ends by comparing the rifle's scope state with whether a layout is saved, and the
 * element's anchors, pivot, offset and scale change only when the two differ. The saved copy
 * doubles as the moved flag, so taking it and dropping it are the state changes.
 */
#include "game/shooting/scoped_place.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "game/shooting/gun.h"
#include "game/shooting/gun_handdle.h"

namespace game {

using namespace engine;

bool ScopedPlace::scopeRaised() {
    // Searches again once the kept switcher is gone or inactive; finding none counts as no scope.
    if (!guns_ || !guns_->object().activeInHierarchy()) guns_ = scene()->findObjectOfType<GunHanddle>();
    const GunHanddle* guns = guns_.get();
    const Gun* gun = guns ? guns->CurrentGun.get() : nullptr;
    // Open sights leave the view clear; only a scope picture covers it.
    return gun && gun->Active && gun->Zooming && gun->HideGunWhileZooming && gun->CrosshairZoom;
}

// After the frame's work, so the place matches the scope the frame draws.
void ScopedPlace::afterFrame() {
    put(scopeRaised());
}

void ScopedPlace::disabled() {
    put(false);
}

void ScopedPlace::put(bool scoped) {
    RectLayout* layout = getComponent<RectLayout>();
    // Without this early return a second raised frame would save the scoped place as the original.
    // It also guarantees that saved_ is filled in the else branch.
    if (!layout || scoped == moved()) return;
    Transform& t = transform();
    if (scoped) {
        saved_ = Saved{layout->anchorMin, layout->anchorMax, layout->pivot, layout->offset, t.localScale()};
        layout->anchorMin = layout->anchorMax = anchor;
        layout->pivot = pivot;
        layout->offset = offset;
        if (scale != 1) t.setLocalScale(Vec3(scale, scale, 1));
    } else {
        layout->anchorMin = saved_->anchorMin;
        layout->anchorMax = saved_->anchorMax;
        layout->pivot = saved_->pivot;
        layout->offset = saved_->offset;
        // Tests the same scale as the raise did, so scale must not change while the element is
        // moved.
        if (scale != 1) t.setLocalScale(saved_->scale);
        saved_.reset();
    }
}

void ScopedPlace::reflect(TypeBuilder<ScopedPlace>& t) {
    t.field("anchor", &ScopedPlace::anchor)
        .field("pivot", &ScopedPlace::pivot)
        .field("offset", &ScopedPlace::offset)
        .field("scale", &ScopedPlace::scale)
        .method("moved", &ScopedPlace::moved);
}

}  // namespace game
