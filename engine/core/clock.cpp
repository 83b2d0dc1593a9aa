#include "engine/core/clock.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Clock::beginFrame(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    realTime_ += realSeconds;
    unscaledFrameTime_ = static_cast<float>(std::min<double>(realSeconds, kMaxFrameTime));
    frameTime_ = unscaledFrameTime_ * scale_;
    playTime_ += frameTime_;
    ++frameCount_;
}

void Clock::setScale(float scale) {
    if (frozen_ || !std::isfinite(scale) || scale < 0) return;
    scale_ = std::min(scale, kMaxTimeScale);
}

void Clock::freeze() {
    scale_ = 0;
    frozen_ = true;
}

void Clock::setPhysicsStep(float step) {
    if (!std::isfinite(step) || step < 0) return;
    physicsStep_ = step;
}

}  // namespace engine
