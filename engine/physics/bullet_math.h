#pragma once
// Conversions between the engine's GLM types and Bullet's. Only physics sources include this.

#include <btBulletDynamicsCommon.h>

#include "engine/core/math.h"

namespace engine::bt {

inline btVector3 vec(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 vec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion quat(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat quat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform pose(const Vec3& position, const Quat& rotation) {
    return btTransform(quat(rotation), vec(position));
}

}  // namespace engine::bt
