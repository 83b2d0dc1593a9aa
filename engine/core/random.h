#pragma once

#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace engine {

// Seeded random numbers. The distributions are our own so a seed gives the same sequence on
// every standard library.
class Random {
  public:
    static constexpr std::uint32_t kDefaultSeed = 12345;

    explicit Random(std::uint32_t seed = kDefaultSeed) { setSeed(seed); }
    void setSeed(std::uint32_t seed) { engine_.seed(seed); }

    // An integer in [a, b); a when b <= a.
    int range(int a, int b);
    // A float in [a, b].
    float range(float a, float b);
    // A float in [0, 1].
    float value();
    // A rotation drawn uniformly over all orientations.
    Quat rotationUniform();

  private:
    std::uint32_t next() { return static_cast<std::uint32_t>(engine_()); }
    std::mt19937 engine_;
};

}  // namespace engine
