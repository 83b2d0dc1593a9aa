#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/openal_output.h"
#include "engine/audio/sound_stream.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Enough for a busy moment (a shot, its echoes, cases, hits, music, ambience); beyond it the
// oldest one-shot gives way.
constexpr std::size_t kMaxVoices = 64;
// Frames mixed at a time; gains glide from one block to the next, so changes never click.
constexpr std::size_t kBlock = 256;

// The music starts to step back when the effects pass kDuckFromDb and is fully down kDuckSpanDb
// above that; it goes down within milliseconds and comes back over most of a second.
constexpr float kDuckFromDb = -30;
constexpr float kDuckSpanDb = 12;
constexpr float kKeyRelease = 0.25f;
constexpr float kDuckAttack = 0.01f;
constexpr float kDuckRelease = 0.6f;

// How far to one side a sound wholly to the listener's side is panned (1 would be one ear only).
constexpr float kSpread = 0.8f;

float coefficient(float seconds) {
    return std::exp(-1.0f / (seconds * static_cast<float>(Mixer::kRate)));
}

float decibels(float gain) {
    return 20 * std::log10(std::max(gain, 1e-6f));
}

}  // namespace

struct Mixer::VoiceState {
    std::shared_ptr<const AudioClip> clip;
    std::unique_ptr<SoundStream> stream;
    VoiceParams params;
    bool held = false;  // by the global pause, or started while it was on
    // In the clip's frames: from its start, or for a stream from the first frame of `pending`.
    double position = 0;
    std::vector<float> pending;  // a stream's frames read and not yet passed
    float gain[2] = {0, 0};
    bool fresh = true;
};

Mixer::Mixer(std::unique_ptr<OpenAlOutput> output)
    : limiter_(kRate, kCeiling, 0.002f, 0.15f), output_(std::move(output)) {
    for (auto& bus : buses_) bus.resize(kBlock * 2);
    if (output_) output_->start([this](float* stereo, std::size_t frames) { render(stereo, frames); });
}

Mixer::Mixer() : Mixer(nullptr) {}

Mixer::~Mixer() {
    if (output_ && output_->underruns() > 0)
        Log::info("sound: the device ran dry " + std::to_string(output_->underruns()) + " times");
    output_.reset();  // no render() may run while the voices go
}

AudioBackend::Voice Mixer::play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params,
                                bool paused) {
    if (!clip) return kNoVoice;
    auto v = std::make_unique<VoiceState>();
    // Made here, on the game's thread, so the device's thread never waits for a sound to be made.
    if (clip->streamed())
        v->stream = clip->openStream();
    else if (clip->samples().empty())
        return kNoVoice;
    v->clip = std::move(clip);
    v->params = params;
    v->held = paused;

    std::lock_guard lock(mutex_);
    if (voices_.size() >= kMaxVoices) {
        auto oldest = std::find_if(voices_.begin(), voices_.end(),
                                   [](const auto& entry) { return !entry.second->params.loop; });
        if (oldest == voices_.end()) return kNoVoice;
        voices_.erase(oldest);
    }
    Voice id = next_++;
    voices_.emplace(id, std::move(v));
    return id;
}

void Mixer::update(Voice voice, const VoiceParams& params) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) it->second->params = params;
}

void Mixer::stop(Voice voice) {
    std::unique_ptr<VoiceState> gone;  // let go outside the lock
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) {
        gone = std::move(it->second);
        voices_.erase(it);
    }
}

bool Mixer::isPlaying(Voice voice) const {
    std::lock_guard lock(mutex_);
    return voices_.contains(voice);
}

void Mixer::setPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
    for (auto& [id, v] : voices_) v->held = paused;
}

void Mixer::setListener(const Vec3& position, const Vec3& forward, const Vec3& up) {
    std::lock_guard lock(mutex_);
    listener_ = position;
    Vec3 right = glm::cross(up, forward);
    if (glm::dot(right, right) > 1e-12f) right_ = glm::normalize(right);
}

void Mixer::setMusicDucked(bool ducked) {
    std::lock_guard lock(mutex_);
    ducked_ = ducked;
}

void Mixer::advance(float) {
    if (!output_) return;
    if (std::string error = output_->takeError(); !error.empty()) Log::error(error);
}

float Mixer::musicDuck() const {
    std::lock_guard lock(mutex_);
    return duck_;
}

std::size_t Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void Mixer::targetGains(const VoiceState& v, float out[2]) const {
    const VoiceParams& p = v.params;
    const float volume = std::clamp(p.volume, 0.0f, 1.0f);
    if (!p.spatial) {
        // A mono sound sits in the middle at equal power; a stereo one keeps its own sides.
        const float g = v.clip->channels() == 1 ? volume * std::sqrt(0.5f) : volume;
        out[0] = out[1] = g;
        return;
    }
    // Full volume up to minDistance, then inversely with distance, no further beyond
    // maxDistance; panned by where it lies to the listener's right.
    const Vec3 d = p.position - listener_;
    const float distance = glm::length(d);
    const float near = std::max(p.minDistance, 0.01f);
    const float fade = near / std::clamp(distance, near, std::max(p.maxDistance, near));
    // Never wholly in one ear, and a sound at the listener's own place has no side at all.
    const float side = distance > 1e-4f ? std::clamp(glm::dot(d, right_) / distance, -1.0f, 1.0f) : 0.0f;
    const float pan = kSpread * side * std::min(1.0f, distance / near);
    const float angle = (pan + 1) * 0.25f * 3.14159265f;
    out[0] = volume * fade * std::cos(angle);
    out[1] = volume * fade * std::sin(angle);
}

void Mixer::mixVoice(VoiceState& v, std::size_t frames, float* bus, bool& finished) {
    const AudioClip& clip = *v.clip;
    const int channels = clip.channels();
    const double step = std::clamp(v.params.pitch, 0.01f, 8.0f) * clip.sampleRate() / kRate;
    float target[2];
    targetGains(v, target);
    if (v.fresh) {
        // A sound starts at its own level: a ramp from silence would blunt a shot's crack.
        v.gain[0] = target[0], v.gain[1] = target[1];
        v.fresh = false;
    }
    const std::size_t total = v.stream ? 0 : clip.frames();
    if (v.stream) {
        // Enough read ahead to interpolate the last frame of the block.
        const std::size_t needed =
            static_cast<std::size_t>(v.position + step * static_cast<double>(frames)) + 2;
        const std::size_t have = v.pending.size() / static_cast<std::size_t>(channels);
        if (needed > have) {
            v.pending.resize(needed * static_cast<std::size_t>(channels));
            v.stream->read(v.pending.data() + have * static_cast<std::size_t>(channels), needed - have);
        }
    }
    const std::int16_t* pcm = v.stream ? nullptr : clip.samples().data();
    auto sample = [&](std::size_t frame, int channel) -> float {
        if (v.stream)
            return v.pending[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
        if (frame >= total) {
            if (!v.params.loop) return 0.0f;
            frame %= total;
        }
        return pcm[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)] / 32768.0f;
    };
    const bool downmix = channels == 2 && v.params.spatial;
    const float from[2] = {v.gain[0], v.gain[1]};
    const float inv = 1.0f / static_cast<float>(frames);
    for (std::size_t k = 0; k < frames; ++k) {
        const float t = static_cast<float>(k + 1) * inv;
        const float gl = from[0] + (target[0] - from[0]) * t;
        const float gr = from[1] + (target[1] - from[1]) * t;
        const auto i = static_cast<std::size_t>(v.position);
        const auto frac = static_cast<float>(v.position - static_cast<double>(i));
        float left = sample(i, 0), right = left;
        left += (sample(i + 1, 0) - left) * frac;
        if (channels == 2) {
            right = sample(i, 1);
            right += (sample(i + 1, 1) - right) * frac;
            if (downmix) left = right = 0.5f * (left + right);
        } else {
            right = left;
        }
        bus[2 * k] += left * gl;
        bus[2 * k + 1] += right * gr;
        v.position += step;
        if (!v.stream && v.position >= static_cast<double>(total)) {
            if (!v.params.loop) {
                finished = true;
                break;
            }
            v.position -= static_cast<double>(total);
        }
    }
    v.gain[0] = target[0], v.gain[1] = target[1];
    if (v.stream) {
        const auto passed = static_cast<std::size_t>(v.position);
        v.pending.erase(
            v.pending.begin(),
            v.pending.begin() + static_cast<std::ptrdiff_t>(passed * static_cast<std::size_t>(channels)));
        v.position -= static_cast<double>(passed);
    }
}

void Mixer::render(float* stereo, std::size_t frames) {
    static const float keyRelease = coefficient(kKeyRelease);
    static const float duckAttack = coefficient(kDuckAttack);
    static const float duckRelease = coefficient(kDuckRelease);
    std::vector<std::unique_ptr<VoiceState>> finished;
    std::lock_guard lock(mutex_);
    for (std::size_t done = 0; done < frames;) {
        const std::size_t n = std::min(kBlock, frames - done);
        for (auto& bus : buses_)
            std::fill(bus.begin(), bus.begin() + static_cast<std::ptrdiff_t>(2 * n), 0.0f);
        for (auto it = voices_.begin(); it != voices_.end();) {
            VoiceState& v = *it->second;
            bool over = false;
            if (!v.held) mixVoice(v, n, buses_[static_cast<int>(v.params.bus)].data(), over);
            if (over) {
                finished.push_back(std::move(it->second));
                it = voices_.erase(it);
            } else {
                ++it;
            }
        }
        const float* effects = buses_[static_cast<int>(AudioBus::Effects)].data();
        const float* music = buses_[static_cast<int>(AudioBus::Music)].data();
        const float* ambience = buses_[static_cast<int>(AudioBus::Ambience)].data();
        float* out = stereo + 2 * done;
        for (std::size_t k = 0; k < n; ++k) {
            // The effects' level keys the duck: a shot pushes the music back for its length.
            const float level = std::max(std::fabs(effects[2 * k]), std::fabs(effects[2 * k + 1]));
            key_ = std::max(level, key_ * keyRelease);
            const float amount =
                ducked_ ? 1.0f : std::clamp((decibels(key_) - kDuckFromDb) / kDuckSpanDb, 0.0f, 1.0f);
            const float aim = std::pow(10.0f, -kDuckDb * amount / 20);
            duck_ = aim + (duck_ - aim) * (aim < duck_ ? duckAttack : duckRelease);
            out[2 * k] = effects[2 * k] + ambience[2 * k] + music[2 * k] * duck_;
            out[2 * k + 1] = effects[2 * k + 1] + ambience[2 * k + 1] + music[2 * k + 1] * duck_;
        }
        limiter_.process(out, n);
        done += n;
    }
}

}  // namespace engine
