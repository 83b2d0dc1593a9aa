/*
 * Keeps game time as several clocks fed by one call per frame: real time takes the full frame,
 * while frame time and play time take a clamped and scaled share. Setters ignore input out of
 * range instead of reporting it, and only the bulk restore returns a verdict.
 */
#include "engine/core/clock.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Clock::beginFrame(double realSeconds) {
    // Negative lengths count as 0, and so does NaN, because std::max keeps its first argument when
    // the comparison fails.
    realSeconds = std::max(0.0, realSeconds);
    realFrameTime_ = realSeconds;
    realTime_ += realSeconds;
    // A frame of 0.5 s at scale 0.5 adds 0.5 to real time but about 0.167 (a third, halved) to
    // play time.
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

Clock::Values Clock::values() const {
    return {scale_,    frozen_,      frameTime_,   unscaledFrameTime_, realFrameTime_, playTime_,
            realTime_, physicsTime_, physicsStep_, normalPhysicsStep_, frameCount_};
}

bool Clock::setValues(const Values& v) {
    auto fine = [](double x) { return std::isfinite(x) && x >= 0; };
    // Everything is checked before the first write, so a refusal cannot leave the clock half
    // restored.
    if (!fine(v.scale) || v.scale > kMaxTimeScale || !fine(v.frameTime) || !fine(v.unscaledFrameTime) ||
        v.unscaledFrameTime > kMaxFrameTime || !fine(v.realFrameTime) || !fine(v.playTime) ||
        !fine(v.realTime) || !fine(v.physicsTime) || !fine(v.physicsStep) || !fine(v.normalPhysicsStep) ||
        v.frameCount < 0)
        return false;
    scale_ = v.scale;
    frozen_ = v.frozen;
    frameTime_ = v.frameTime;
    unscaledFrameTime_ = v.unscaledFrameTime;
    realFrameTime_ = v.realFrameTime;
    playTime_ = v.playTime;
    realTime_ = v.realTime;
    physicsTime_ = v.physicsTime;
    physicsStep_ = v.physicsStep;
    normalPhysicsStep_ = v.normalPhysicsStep;
    frameCount_ = v.frameCount;
    return true;
}

void Clock::setPhysicsStep(float step) {
    if (!std::isfinite(step) || step < 0) return;
    physicsStep_ = step;
}

}  // namespace engine
