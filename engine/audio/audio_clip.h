#pragma once
// A sound as 16-bit PCM: mono for sounds placed in the world, stereo for music. Clips are named
// assets; the names resolve to the synthesized sound library.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"

namespace engine {

class AudioClip {
  public:
    // `samples` interleaved by channel.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);
    // From float samples in -1..1 (clamped).
    static std::shared_ptr<const AudioClip> fromFloat(std::string name, int sampleRate, int channels,
                                                      const std::vector<float>& samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); }
    const std::vector<std::int16_t>& samples() const { return samples_; }

    static AssetKind& assetKind();

  private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<std::int16_t> samples_;
};

}  // namespace engine
