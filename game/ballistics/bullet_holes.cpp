#include "game/ballistics/bullet_holes.h"

#include <algorithm>

#include "engine/core/game.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace game {

using namespace engine;

namespace {
// Out of the surface by enough that the hole's face never fights it for the same depth, even
// seen through a scope at a few hundred metres.
constexpr float kLift = 0.02f;
// The template's bore reaches this far behind its face; a thinner surface gets a shorter one, so
// nothing of it shows behind a post or a plank.
constexpr float kDeepest = 0.28f;

// How thick the struck collider is behind the hit point along the normal, up to kDeepest: a ray
// from that far behind, back towards the point, meets the collider's far side.
float depthBehind(Scene& scene, const RaycastHit& hit) {
    const Vec3 from = hit.point - hit.normal * kDeepest;
    for (const RaycastHit& back : PhysicsWorld::of(scene).raycastAll(from, hit.normal, kDeepest))
        if (back.collider == hit.collider) return kDeepest - back.distance;
    return kDeepest;
}
}  // namespace

void BulletHoles::place(const RaycastHit& hit) {
    if (!Hole || MaxHoles < 1 || !hit.collider) return;
    removeGone();
    // Full: the oldest hole moves to the new place.
    Ref<SceneObject> hole;
    while (static_cast<int>(placed_.size()) >= MaxHoles) {
        if (SceneObject* older = hole.get()) destroy(*older);
        hole = placed_.front().hole;
        placed_.pop_front();
    }
    const Vec3 at = hit.point + hit.normal * kLift;
    if (!hole) hole = scene()->instantiate(*Hole, at, kIdentity, &transform());
    if (!hole) return;
    hole->transform().setPosition(at);
    hole->transform().setForward(hit.normal);
    hole->transform().setLocalScale({1, 1, std::max(depthBehind(*scene(), hit), kLift) / kDeepest});
    placed_.push_back({hole, Ref<SceneObject>(&hit.collider->object()), game().clock().playTime()});
}

std::vector<SceneObject*> BulletHoles::holes() const {
    std::vector<SceneObject*> out;
    for (const Placed& p : placed_)
        if (SceneObject* h = p.hole.get(); h && !h->isPendingDestroy()) out.push_back(h);
    return out;
}

void BulletHoles::frame() {
    removeGone();
}

void BulletHoles::removeGone() {
    const double now = game().clock().playTime();
    std::erase_if(placed_, [&](const Placed& p) {
        SceneObject* hole = p.hole.get();
        const SceneObject* surface = p.surface.get();
        const bool gone = !hole || !surface || !surface->activeInHierarchy() || surface->isPendingDestroy() ||
                          now - p.placedAt >= HoleLifeTime;
        if (gone && hole) destroy(*hole);
        return gone;
    });
}

void BulletHoles::reflect(TypeBuilder<BulletHoles>& t) {
    t.field("Hole", &BulletHoles::Hole)
        .field("MaxHoles", &BulletHoles::MaxHoles)
        .field("HoleLifeTime", &BulletHoles::HoleLifeTime);
}

}  // namespace game
