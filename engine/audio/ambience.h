#pragma once
// The sound of a scenery set, made as it plays: wind over the sand, birds and creaking pines in
// the logging camp, a town's hum and passing cars at dusk, wind on the snowfield. Continuous
// layers (wind, hum) run on without a seam; the gusts and the calls on top follow a pattern
// that comes round again every kLoopSeconds, so the loop is long but never cut.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/sound_stream.h"
#include "engine/audio/synth.h"

namespace engine {

class Ambience : public SoundStream {
  public:
    enum class Place { Desert, Camp, Town, Snow };
    static constexpr float kLoopSeconds = 40;
    static constexpr int kChannels = 2;

    explicit Ambience(Place place);
    ~Ambience() override;
    // Stereo frames at synth::kRate.
    void read(float* out, std::size_t frames) override;

    struct Event;

  private:
    void plan();  // the gusts and calls of the next pass of the loop
    float gust(double t) const;

    Place place_;
    std::size_t frame_ = 0;      // since the start
    std::size_t loopFrame_ = 0;  // within the current pass
    synth::Noise noise_;         // the continuous layers
    synth::Biquad wind_[kChannels], air_[kChannels], low_[kChannels];
    synth::OnePole rumble_[kChannels];
    double humPhase_ = 0;
    // The strength of the wind: a value every few seconds, eased between.
    std::vector<std::pair<double, float>> gusts_;
    std::vector<std::unique_ptr<Event>> planned_, sounding_;
};

}  // namespace engine
