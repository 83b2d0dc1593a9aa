#include "game/ballistics/vital_part.h"

#include "engine/core/scene_object.h"
#include "game/ballistics/status.h"

namespace game {

using namespace engine;

void VitalPart::lost(Vec3 velocity) {
    Status* status = nullptr;
    for (Transform* t = transform().parent(); t && !status; t = t->parent())
        status = t->object().getComponent<Status>();
    if (!status || status->hp < 1) return;
    // The part leaves the body before the body is replaced, so its pieces go on falling.
    Transform* keeper = status->transform().parent();
    transform().setParent(keeper, true);
    status->loseBodyPart(object().name());
    status->ApplyDamage(status->hp, velocity);
}

}  // namespace game
