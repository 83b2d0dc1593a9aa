#pragma once
// World conventions: +X right, +Y up, +Z forward. Euler angles are degrees, applied roll (Z)
// first, then pitch (X), then yaw (Y), and read back in [0, 360). A positive pitch about +X
// turns the forward axis down; a positive pitch about the left axis (-X) looks up.

#include <climits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    glm::vec4 vec() const { return {r, g, b, a}; }
    // An opaque colour written as 0xRRGGBB, as palettes in code are.
    static constexpr Color rgb(unsigned hex) {
        return {static_cast<float>((hex >> 16) & 0xff) / 255.0f,
                static_cast<float>((hex >> 8) & 0xff) / 255.0f, static_cast<float>(hex & 0xff) / 255.0f, 1};
    }
};

namespace axis {
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 left{-1, 0, 0};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 down{0, -1, 0};
inline constexpr Vec3 forward{0, 0, 1};
inline constexpr Vec3 back{0, 0, -1};
}  // namespace axis

inline const Quat kIdentity{1, 0, 0, 0};

Quat fromEuler(const Vec3& degrees);
// Euler angles of a rotation, each in [0, 360).
Vec3 toEuler(const Quat& q);
Quat angleAxis(float degrees, const Vec3& axis);
// The rotation whose forward axis is `forward` and whose up axis leans towards `up`.
// A zero forward gives the identity.
Quat lookRotation(const Vec3& forward, const Vec3& up = axis::up);
// Wraps an angle in degrees to [0, 360).
float wrapDegrees(float degrees);
// Linear interpolation with t clamped to [0, 1].
Vec3 lerpClamped(const Vec3& a, const Vec3& b, float t);
// Normalised quaternion interpolation with t clamped to [0, 1], taking the shorter way.
Quat lerpClamped(const Quat& a, const Quat& b, float t);
// Length-safe normalise: a zero vector stays zero.
Vec3 normalizedOrZero(const Vec3& v);
// Moves `current` towards `target` by at most `maxDelta`.
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);

// a + b, held at the limits of int instead of wrapping round: coin balances, scores and counters
// come from saved files and scenes, where any int may stand.
inline int saturatingAdd(int a, int b) {
    int sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT_MAX : INT_MIN;
}

}  // namespace engine
