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
    void setSeed(std::uint32_t seed) {
        engine_.seed(seed);
        seed_ = seed;
        draws_ = 0;
    }
    // Where the sequence stands: the seed last set and the numbers drawn since. A recording
    // keeps the two and its replay puts the sequence back there.
    std::uint32_t seed() const { return seed_; }
    std::uint64_t draws() const { return draws_; }
    void restore(std::uint32_t seed, std::uint64_t draws) {
        setSeed(seed);
        engine_.discard(draws);
        draws_ = draws;
    }

    // An integer in [a, b); a when b <= a.
    int range(int a, int b);
    // A float in [a, b].
    float range(float a, float b);
    // A float in [0, 1].
    float value();
    // A rotation drawn uniformly over all orientations.
    Quat rotationUniform();

  private:
    std::uint32_t next() {
        ++draws_;
        return static_cast<std::uint32_t>(engine_());
    }
    std::mt19937 engine_;
    std::uint32_t seed_ = kDefaultSeed;
    std::uint64_t draws_ = 0;
};

}  // namespace engine
