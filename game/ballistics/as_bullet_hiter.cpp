/*
 * Shared base behaviour of hit receivers: a fallback root object, an empty hit response to
 * override, and helpers that count a hit and sound it.
 */
#include "game/ballistics/as_bullet_hiter.h"

#include "engine/core/clock.h"
#include "engine/core/scene.h"
#include "game/ballistics/as_bullet.h"
#include "game/ballistics/as_sound_on_hit.h"

namespace game {

using namespace engine;

namespace {
constexpr float kEmitterLifetime = 3.0f;
}

void AS_BulletHiter::created() {
    if (!RootObject) RootObject = &transform().root().object();
}

void AS_BulletHiter::OnHit(const RaycastHit&, AS_Bullet&) {}

void AS_BulletHiter::tally(ShotTally::Struck what, const RaycastHit& hit, const AS_Bullet& bullet) {
    // Straight-line distance from the launch point, not the path flown; without a tally in the
    // scene nothing is counted.
    if (ShotTally* shots = ShotTally::of(*scene()))
        shots->hit(what, glm::distance(bullet.initialPosition, hit.point), clock().frameCount());
}

void AS_BulletHiter::AddAudio(Vec3 point) {
    AS_SoundOnHit::setOff(*scene(), "SoundHit", point, Sounds, kEmitterLifetime);
}

}  // namespace game
