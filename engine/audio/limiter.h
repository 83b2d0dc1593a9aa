#pragma once
// The last stage of the mix: a look-ahead peak limiter on the stereo sum. It delays the sound by
// a couple of milliseconds and brings the gain down smoothly before a peak arrives, so no
// sample leaves above the ceiling however many sounds pile up, and lets the gain back up slowly
// so the music does not pump.

#include <cstddef>
#include <vector>

namespace engine {

class Limiter {
  public:
    // `ceiling` in full-scale units (1 = 0 dBFS); `lookahead` and `release` in seconds.
    Limiter(int sampleRate, float ceiling, float lookahead, float release);

    // Limits interleaved stereo frames in place.
    void process(float* stereo, std::size_t frames);
    // Frames by which the output lags the input.
    std::size_t delay() const { return window_ - 1; }
    // The gain applied to the latest frame out (1 when nothing is limited).
    float gain() const { return smoothed_; }
    float ceiling() const { return ceiling_; }

  private:
    float ceiling_;
    std::size_t window_;
    float releaseCoef_;
    // The last `window_` frames in: their samples (delay line) and the gains they need.
    std::vector<float> delayed_;
    std::vector<float> needed_;
    std::size_t at_ = 0;
    float released_ = 1;  // the held minimum, let back up at the release rate
    // The released gains of the last `window_` frames, averaged into a smooth ramp down.
    std::vector<float> ramp_;
    double rampSum_;
    float smoothed_ = 1;
};

}  // namespace engine
