/*
 * Each frame either draws a new target or counts timethink down, then turns and steps towards the
 * target. An enemy that arrives early stays there until the count runs out.
 */
#include "game/world/enemy.h"

#include "engine/anim/clip_player.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"

namespace game {

using namespace engine;

void Enemy::run() {
    if (SceneObject* body = Myself.get())
        if (auto* clips = body->getComponent<ClipPlayer>()) clips->crossFade("Run", 0.3f);
}

void Enemy::started() {
    run();
}

void Enemy::frame() {
    run();
    // timethink starts at 0, so the first frame draws a target. A draw of 100 is counted down over
    // 100 frames and the next one draws again.
    if (timethink <= 0) {
        targetPosition = Vec3(random().range(-200, 200), 0, random().range(-200, 200));
        timethink = random().range(100, 500);
    } else {
        --timethink;
    }
    Transform& t = transform();
    // Taking the object's own height before `to` is computed keeps the direction level, so the
    // figure neither tilts nor climbs.
    targetPosition.y = t.position().y;
    const float dt = clock().frameTime();
    const Vec3 to = targetPosition - t.position();
    // A zero vector cannot be normalised; on arrival the last heading is kept.
    if (glm::length(to) > 1e-6f)
        t.setRotation(lerpClamped(t.rotation(), lookRotation(glm::normalize(to)), dt * 5));
    // Never steps past the target: at Speed 3 a frame of 0.02 s covers at most 0.06 units.
    t.setPosition(moveTowards(t.position(), targetPosition, dt * Speed));
}

void Enemy::reflect(TypeBuilder<Enemy>& t) {
    t.field("Myself", &Enemy::Myself)
        .field("Speed", &Enemy::Speed)
        .field("targetPosition", &Enemy::targetPosition)
        .field("timethink", &Enemy::timethink);
}

}  // namespace game
