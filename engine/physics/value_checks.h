#pragma once
// Checks the physics components run on values that arrive from files and the console, so that a
// bad number is refused with a reason instead of reaching the solver.

#include <cmath>
#include <string>

#include "engine/core/math.h"
#include "engine/registry/value.h"

namespace engine::checks {

inline bool isFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline bool finiteVector(const Vec3& v, std::string& error) {
    if (isFinite(v)) return true;
    error = "expected finite numbers";
    return false;
}

inline bool inRange(float v, float low, float high, std::string& error) {
    if (std::isfinite(v) && v >= low && v <= high) return true;
    error = "expected a number from " + formatFloat(low) + " to " + formatFloat(high);
    return false;
}

inline bool atLeast(float v, float low, std::string& error) {
    if (std::isfinite(v) && v >= low) return true;
    error = "expected a number of at least " + formatFloat(low);
    return false;
}

inline bool above(float v, float low, std::string& error) {
    if (std::isfinite(v) && v > low) return true;
    error = "expected a number above " + formatFloat(low);
    return false;
}

}  // namespace engine::checks
