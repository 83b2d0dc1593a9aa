#pragma once
// One ray straight into Bullet with a reused all-hits callback (its arrays keep their storage),
// the baseline the engine's queries are measured against. Returns the number of hits.

#include <btBulletDynamicsCommon.h>

#include <cstddef>

inline size_t bareAllHitsRay(btCollisionWorld& world, btCollisionWorld::AllHitsRayResultCallback& callback,
                             const btVector3& from, const btVector3& to) {
    callback.m_rayFromWorld = from;
    callback.m_rayToWorld = to;
    callback.m_closestHitFraction = 1;
    callback.m_collisionObject = nullptr;
    callback.m_collisionObjects.resize(0);
    callback.m_hitNormalWorld.resize(0);
    callback.m_hitPointWorld.resize(0);
    callback.m_hitFractions.resize(0);
    world.rayTest(from, to, callback);
    return static_cast<size_t>(callback.m_collisionObjects.size());
}
