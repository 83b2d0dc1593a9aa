#pragma once
// A sound as 16-bit PCM: mono for sounds placed in the world, stereo for music. Clips are named
// assets; the names resolve to the synthesized sound library. A clip may be made lazily: its
// samples are then made the first time anything asks for them (safely from any thread), so a
// scene can name sounds that no device will play without paying for them. A streamed clip (a
// long loop) holds no samples at all: each voice playing it opens a stream that makes them as
// they are heard.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/audio/sound_stream.h"

namespace engine {

class AudioClip {
  public:
    // `samples` interleaved by channel.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);
    // Samples in -1..1 (clamped) made by `make` when first asked for.
    AudioClip(std::string name, int sampleRate, int channels, std::function<std::vector<float>()> make);
    // Streamed: `open` makes a fresh, endless stream for each voice.
    AudioClip(std::string name, int sampleRate, int channels,
              std::function<std::unique_ptr<SoundStream>()> open);
    // From float samples in -1..1 (clamped).
    static std::shared_ptr<const AudioClip> fromFloat(std::string name, int sampleRate, int channels,
                                                      const std::vector<float>& samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    bool streamed() const { return static_cast<bool>(open_); }
    // A streamed clip has no frames and no end: its length is infinite.
    std::size_t frames() const { return samples().size() / static_cast<std::size_t>(channels_); }
    float length() const;
    // Empty for a streamed clip.
    const std::vector<std::int16_t>& samples() const;
    // The samples are there (a clip made from them, or made already); asks for nothing.
    bool made() const { return !make_ || ready_; }
    // A new stream of a streamed clip; null for any other.
    std::unique_ptr<SoundStream> openStream() const;

    static AssetKind& assetKind();

  private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::function<std::vector<float>()> make_;
    std::function<std::unique_ptr<SoundStream>()> open_;
    mutable std::once_flag made_;
    mutable std::vector<std::int16_t> samples_;
    mutable std::atomic<bool> ready_ = false;
};

}  // namespace engine
