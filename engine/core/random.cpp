/*
 * Turns 32-bit draws from the seeded engine into integers, floats and rotations. All methods share
 * one sequence, so changing how many draws one takes shifts later results.
 */
#include "engine/core/random.h"

#include <cmath>
#include <numbers>

namespace engine {

int Random::range(int a, int b) {
    if (b <= a) return a;
    // Widening before the subtraction keeps a full-range span from overflowing int. With a span of
    // 10 the limit is 4294967290, so the top six draws are thrown back.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Rejection keeps every value equally likely.
    std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t r;
    do {
        r = next();
    } while (r >= limit);
    return static_cast<int>(a + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    // Dividing by 2^32 - 1 lets the largest draw give exactly 1.
    return static_cast<float>(next() / 4294967295.0);
}

float Random::range(float a, float b) {
    return a + (b - a) * value();
}

Quat Random::rotationUniform() {
    // Shoemake's method: uniform over the unit quaternion sphere.
    double u1 = next() / 4294967296.0, u2 = next() / 4294967296.0, u3 = next() / 4294967296.0;
    double s1 = std::sqrt(1 - u1), s2 = std::sqrt(u1);
    double t1 = 2 * std::numbers::pi * u2, t2 = 2 * std::numbers::pi * u3;
    return glm::normalize(Quat(static_cast<float>(s2 * std::cos(t2)), static_cast<float>(s1 * std::sin(t1)),
                               static_cast<float>(s1 * std::cos(t1)), static_cast<float>(s2 * std::sin(t2))));
}

}  // namespace engine
