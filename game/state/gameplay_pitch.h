#pragma once

#include <algorithm>

namespace game {

// Sounds heard in play follow the time scale, so they slow down in bullet time, but never drop
// below half pitch.
inline float gameplayPitch(float timeScale) {
    return std::max(timeScale, 0.5f);
}

}  // namespace game
