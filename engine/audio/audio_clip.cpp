/*
 * Holds a sound in one of three forms: samples given up front, a function that makes them on first
 * demand, or a function that opens a stream. The first two end up as 16-bit samples that voices
 * can share. The asset loader looks names up in the sound library and hands each clip it finds
 * over for preparing.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/sound_library.h"

namespace engine {
namespace {
// Clamping comes before scaling so that a loud sample flattens instead of overflowing the cast:
// 1.5 becomes 1 and then 32767, while -1 becomes -32767.
std::vector<std::int16_t> toPcm(const std::vector<float>& samples) {
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return pcm;
}
}  // namespace

// At least one channel is kept because frames() divides by the count.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(std::max(1, channels)),
      samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::function<std::vector<float>()> make)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(std::max(1, channels)),
      make_(std::move(make)) {}

AudioClip::AudioClip(std::string name, int sampleRate, int channels,
                     std::function<std::unique_ptr<SoundStream>()> open)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(std::max(1, channels)),
      open_(std::move(open)) {}

std::shared_ptr<const AudioClip> AudioClip::fromFloat(std::string name, int sampleRate, int channels,
                                                      const std::vector<float>& samples) {
    return std::make_shared<AudioClip>(std::move(name), sampleRate, channels, toPcm(samples));
}

// Threads that arrive during the making wait for it to finish. ready_ is set only after samples_
// is filled, so made() cannot report a half-made clip.
const std::vector<std::int16_t>& AudioClip::samples() const {
    if (make_)
        std::call_once(made_, [this] {
            samples_ = toPcm(make_());
            ready_ = true;
        });
    return samples_;
}

// Asking a lazy clip for its length makes its samples, since frames() counts them.
float AudioClip::length() const {
    if (streamed()) return std::numeric_limits<float>::infinity();
    return static_cast<float>(frames()) / static_cast<float>(sampleRate_);
}

std::unique_ptr<SoundStream> AudioClip::openStream() const {
    return open_ ? open_() : nullptr;
}

AssetKind& AudioClip::assetKind() {
    static AssetKind kind = [] {
        AssetKind k("sound");
        k.setLoader([](std::string_view name, std::string& error) -> std::shared_ptr<const void> {
            if (auto clip = SoundLibrary::get(name)) {
                SoundLibrary::prepare(clip);  // a scene names it: make it before it is played
                return clip;
            }
            error = "the sound library has no such sound; it has ";
            for (const std::string& n : SoundLibrary::names())
                error += (n == SoundLibrary::names().front() ? "" : ", ") + n;
            return nullptr;
        });
        return k;
    }();
    return kind;
}

}  // namespace engine
