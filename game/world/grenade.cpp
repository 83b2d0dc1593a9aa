#include "game/world/grenade.h"

#include "engine/assets/template.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/ballistics/as_action_camera.h"
#include "game/world/explosion.h"

namespace game {

using namespace engine;

void Grenade::created() {
    look_ = Asset<Template>::load("Explosion");
}

void Grenade::explode() {
    if (Scene* s = scene()) {
        const Vec3 centre = transform().position();
        // A copy: pushing bodies must not disturb the world's reused result list.
        const std::vector<Collider*> near = PhysicsWorld::of(*s).overlapSphere(centre, blastRadius);
        for (Collider* c : near)
            if (auto* body = c->object().getComponent<RigidBody>()) {
                body->setKinematic(false);
                body->addExplosionForce(blastForce, centre, blastRadius, ForceMode::Force);
            }
        // The bullet camera watching the shot keeps the blast in its picture.
        if (auto* cam = s->findObjectOfType<AS_ActionCamera>()) cam->watchBlast(centre, blastRadius);
        // The sight of it: fire, smoke, flash, debris, a scorch mark and a burnt wreck.
        if (!look_) look_ = Asset<Template>::load("Explosion");  // set off while switched off
        if (look_)
            if (SceneObject* blast = s->instantiate(*look_, centre, kIdentity))
                if (auto* explosion = blast->getComponent<Explosion>()) explosion->radius = blastRadius;
    }
    destroy(object());
}

}  // namespace game
