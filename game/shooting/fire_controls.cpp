/*
 * Each press goes to whichever rifle the weapon switcher holds at that moment, so nothing is kept
 * here that could go stale when the rifle changes.
 */
#include "game/shooting/fire_controls.h"

#include "engine/core/game.h"
#include "engine/input/input.h"
#include "game/shooting/gun_handdle.h"

namespace game {

using namespace engine;

void FireControls::created() {
    // A switcher set beforehand is kept; only an empty reference is looked up.
    if (!gunHanddle) gunHanddle = getComponent<GunHanddle>();
}

// Null without a switcher or a current rifle; shoot() and zoom() then do nothing.
Gun* FireControls::current() const {
    GunHanddle* guns = gunHanddle.get();
    return guns ? guns->current() : nullptr;
}

void FireControls::shoot() {
    if (Gun* gun = current()) gun->Shoot();
}

void FireControls::zoom() {
    if (Gun* gun = current()) gun->Zoom();
}

void FireControls::frame() {
    Input& in = Input::of(game());
    if (in.getButtonDown("Fire1")) shoot();
    if (in.getButtonDown("Fire2")) zoom();
}

void FireControls::reflect(TypeBuilder<FireControls>& t) {
    t.field("gunHanddle", &FireControls::gunHanddle)
        .method("shoot", &FireControls::shoot)
        .method("zoom", &FireControls::zoom);
}

}  // namespace game
