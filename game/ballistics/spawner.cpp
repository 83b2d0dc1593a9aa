/*
 * Compares, once a frame, the number of active objects carrying the template's tag with enemyCount
 * and, when there is room and timeSpawn has run out, instantiates one more at a random horizontal
 * offset. The spot then passes through TerrainFloor and PositionOnTerrain, which cast a ray
 * downwards to find its height. The play time of the last spawn is kept in timetemp.
 */
#include "game/ballistics/spawner.h"

#include <algorithm>
#include <limits>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"

namespace game {

using namespace engine;

void Spawner::started() {
    // The marker is visible only while the level is being laid out.
    if (MeshRenderer* r = getComponent<MeshRenderer>()) r->setEnabled(false);
    timetemp = static_cast<float>(clock().playTime());
}

void Spawner::frame() {
    if (!Objectman) return;
    const std::string& tag = Objectman->prototype()->tag();
    // Counts by tag over the scene, so objects this spawner did not create use up places too.
    const int population = static_cast<int>(scene()->countActiveWithTag(tag));
    const float now = static_cast<float>(clock().playTime());
    // The timer is left alone while the population is full: with timeSpawn 3 and the last spawn at
    // 10, a place that frees up at 20 is filled in that same frame.
    if (enemyCount <= population || !(now > timetemp + timeSpawn)) return;
    timetemp = now;
    // The one int whose negation does not fit is taken as its neighbour.
    const int r = std::max(radiun, -std::numeric_limits<int>::max());
    const int dx = random().range(-r, r);
    const int dz = random().range(-r, r);
    const Vec3 p = transform().position();
    const Vec3 candidate = p + Vec3(static_cast<float>(dx), p.y, static_cast<float>(dz));
    scene()->instantiate(*Objectman, TerrainFloor(candidate), kIdentity);
}

Vec3 Spawner::TerrainFloor(Vec3 position) {
    // Starts the ray 100 units higher so that ground rising above the given point is still found.
    RaycastHit hit = PositionOnTerrain(position + 100.0f * axis::up);
    return Vec3(position.x, hit.point.y + 1.0f, position.z);
}

RaycastHit Spawner::PositionOnTerrain(Vec3 position) {
    RaycastHit hit{};
    hit.point = position;
    PhysicsWorld& world = PhysicsWorld::of(*scene());
    if (world.hasGround()) {
        RaycastHit below;
        if (world.raycast(position, axis::down, std::numeric_limits<float>::infinity(), below)) hit = below;
    }
    return hit;
}

void Spawner::reflect(TypeBuilder<Spawner>& t) {
    t.field("Objectman", &Spawner::Objectman)
        .field("timeSpawn", &Spawner::timeSpawn)
        .field("enemyCount", &Spawner::enemyCount)
        .field("radiun", &Spawner::radiun)
        .field("timetemp", &Spawner::timetemp)
        .method("TerrainFloor", &Spawner::TerrainFloor);
}

}  // namespace game
