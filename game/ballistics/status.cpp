#include "game/ballistics/status.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/physics/rigid_body.h"
#include "game/ballistics/as_action_camera.h"
#include "game/ballistics/as_ragdoll_replace.h"
#include "game/play/shot_tally.h"
#include "game/world/figure.h"

namespace game {

using namespace engine;

namespace {
constexpr float kDeadBodyLifetime = 5.0f;
}

void Status::ApplyDamage(int damage, Vec3 velosity, int deadIndex) {
    // A dead character takes no more damage.
    if (hp < 1) return;
    // Negative damage heals, up to the most hit points an int holds.
    hp = static_cast<int>(std::min<std::int64_t>(std::int64_t{hp} - damage, std::numeric_limits<int>::max()));
    velositydamage = velosity;
    if (hp <= 0) Dead(deadIndex);
}

void Status::ApplyDamage(int damage, Vec3 velosity) {
    if (hp < 1) return;
    ApplyDamage(damage, velosity, random().range(0, static_cast<int>(deadbody.size())));
}

void Status::Dead(int index) {
    if (index < 0 || index >= static_cast<int>(deadbody.size()) || !deadbody[static_cast<size_t>(index)])
        return;
    const Transform& t = transform();
    SceneObject* dead =
        scene()->instantiate(*deadbody[static_cast<size_t>(index)], t.position(), t.rotation());
    if (!dead) return;
    // The dead body wears the living one's clothes, and lacks what the living one lost.
    if (const Figure* living = getComponent<Figure>())
        if (Figure* body = dead->getComponent<Figure>()) body->wearLookOf(*living);
    auto hide = [&](auto& self, Transform& t) -> void {
        for (Transform* c : t.children()) {
            if (std::find(lostParts_.begin(), lostParts_.end(), c->object().name()) != lostParts_.end())
                c->object().setActive(false);
            else
                self(self, *c);
        }
    };
    hide(hide, dead->transform());
    ragdollReplace = dead->getComponent<AS_RagdollReplace>();
    actioncam = scene()->findObjectOfType<AS_ActionCamera>();
    if (AS_ActionCamera* cam = actioncam.get()) cam->ObjectLookAt = dead;
    CopyTransformsRecurse(transform(), *dead);
    if (ShotTally* shots = ShotTally::of(*scene())) shots->killed(clock().frameCount());
    destroy(*dead, kDeadBodyLifetime);
    // The dead body stands where the figure stood from this very step on: the figure's colliders
    // leave the world now rather than at the end of the frame, or the bones would start inside
    // them and be thrown out.
    object().setActive(false);
    destroy(object());
}

void Status::CopyTransformsRecurse(Transform& src, SceneObject& dst) {
    dst.transform().setPositionAndRotation(src.position(), src.rotation());
    AS_ActionCamera* cam = actioncam.get();
    AS_RagdollReplace* marker = ragdollReplace.get();
    if (cam && marker && cam->ObjectLookAtRoot.get() == &object()) {
        cam->ObjectLookAt = marker->LootAtObject;
        // Runs at every level of the recursion: one impulse per node the copy visits.
        if (RigidBody* body = marker->getComponent<RigidBody>())
            body->addForce(velositydamage, ForceMode::Impulse);
    }
    // Bones are matched by name among direct children only.
    std::vector<Transform*> children = dst.transform().children();
    for (Transform* child : children)
        for (Transform* candidate : src.children())
            if (candidate->object().name() == child->object().name()) {
                CopyTransformsRecurse(*candidate, child->object());
                break;
            }
}

void Status::reflect(TypeBuilder<Status>& t) {
    t.field("deadbody", &Status::deadbody)
        .field("hp", &Status::hp)
        .field("velositydamage", &Status::velositydamage)
        .field("actioncam", &Status::actioncam)
        .field("ragdollReplace", &Status::ragdollReplace)
        .method("ApplyDamage", overload<int, Vec3, int>(&Status::ApplyDamage))
        .method("ApplyDamage", overload<int, Vec3>(&Status::ApplyDamage))
        .method("Dead", &Status::Dead);
}

}  // namespace game
