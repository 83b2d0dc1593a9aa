/*
 * Holds the live controller in one function-local static reference: the first to be created claims
 * it and is marked to outlast scene loads.
 */
#include "game/frontend/bg_sound_controller.h"

#include "engine/core/scene_object.h"

namespace game {

using namespace engine;

Ref<BgSoundController>& BgSoundController::instance() {
    static Ref<BgSoundController> live;
    return live;
}

BgSoundController* BgSoundController::Instance() {
    return instance().get();
}

void BgSoundController::created() {
    BgSoundController* live = instance().get();
    if (live && live != this) {
        // Destroys the whole object, so the newcomer's other components go with it.
        destroy(object());
        return;
    }
    instance() = this;
    object().markSurvivesLoads();
}

void BgSoundController::reflect(TypeBuilder<BgSoundController>&) {}

}  // namespace game
