/*
 * Hands a bullet's hit on a body collider to the Status on the root object, then plays the hit
 * sound whether or not one was found.
 */
#include "game/ballistics/hit_body.h"

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "game/ballistics/as_bullet.h"
#include "game/ballistics/status.h"

namespace game {

using namespace engine;

void Hit_Body::OnHit(const RaycastHit& hit, AS_Bullet& bullet) {
    if (SceneObject* root = RootObject.get())
        if (Status* status = root->getComponent<Status>()) {
            // Tested before ApplyDamage lowers hp, so the killing shot still counts.
            if (status->hp >= 1) tally(ShotTally::Struck::Target, hit, bullet);
            const Vec3 velocity = bullet.transform().forward() * static_cast<float>(bullet.HitForce);
            // Either of the first two dead-body variants, with equal chance.
            status->ApplyDamage(bullet.Damage, velocity, random().range(0, 2));
        }
    AddAudio(hit.point);
}

}  // namespace game
