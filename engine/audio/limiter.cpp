#include "engine/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

Limiter::Limiter(int sampleRate, float ceiling, float lookahead, float release)
    : ceiling_(ceiling),
      window_(std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(lookahead * sampleRate)))),
      releaseCoef_(std::exp(-1.0f / (std::max(release, 1e-4f) * static_cast<float>(sampleRate)))),
      delayed_(window_ * 2, 0.0f),
      needed_(window_, 1.0f),
      ramp_(window_, 1.0f),
      rampSum_(static_cast<double>(window_)) {}

// Why the output can never pass the ceiling: the gain a frame needs is held as a minimum over the
// `window_` frames that follow it in, so each of the `window_` released gains averaged when that
// frame leaves (window_ - 1 frames later) is at most what it needs, and so is their mean.
void Limiter::process(float* stereo, std::size_t frames) {
    for (std::size_t i = 0; i < frames; ++i) {
        float& l = stereo[2 * i];
        float& r = stereo[2 * i + 1];
        const float peak = std::max(std::fabs(l), std::fabs(r));
        needed_[at_] = peak > ceiling_ ? ceiling_ / peak : 1.0f;
        float held = *std::min_element(needed_.begin(), needed_.end());
        // Down at once to what the window needs (the ramp below smooths it); up slowly.
        released_ = held < released_ ? held : held + (released_ - held) * releaseCoef_;
        rampSum_ += released_ - ramp_[at_];
        ramp_[at_] = released_;
        smoothed_ = static_cast<float>(rampSum_ / static_cast<double>(window_));

        const std::size_t next = at_ + 1 == window_ ? 0 : at_ + 1;
        delayed_[2 * at_] = l;
        delayed_[2 * at_ + 1] = r;
        // The frame that came in window_ - 1 frames ago leaves now (this one when the window is 1).
        const float outL = delayed_[2 * next], outR = delayed_[2 * next + 1];
        // The mean can drift from the exact bound by rounding alone; never let that through.
        l = std::clamp(outL * smoothed_, -ceiling_, ceiling_);
        r = std::clamp(outR * smoothed_, -ceiling_, ceiling_);
        at_ = next;
    }
}

}  // namespace engine
