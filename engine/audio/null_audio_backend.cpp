/*
 * Plays nothing, but keeps each voice in a map from play() until stop() removes it or advance()
 * has counted off its clip's length.
 */
#include "engine/audio/null_audio_backend.h"

#include <cmath>

#include "engine/audio/audio_clip.h"

namespace engine {

AudioBackend::Voice NullAudioBackend::play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params,
                                           bool paused) {
    if (!clip) return kNoVoice;
    // Taken before the clip is moved into its voice below.
    plays_.push_back(Play{clip->name(), params.volume, params.pitch, params.loop, params.spatial,
                          params.position, params.bus});
    if (plays_.size() > kKeptPlays) plays_.pop_front();
    ++playCount_;
    Voice v = next_++;
    voices_[v] = VoiceState{std::move(clip), params, 0, paused};
    return v;
}

void NullAudioBackend::update(Voice voice, const VoiceParams& params) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
}

void NullAudioBackend::stop(Voice voice) {
    voices_.erase(voice);
}

bool NullAudioBackend::isPlaying(Voice voice) const {
    return voices_.contains(voice);
}

// Only reaches voices that exist now; a later one follows the `paused` given to play().
void NullAudioBackend::setPaused(bool paused) {
    for (auto& [id, v] : voices_) v.paused = paused;
}

void NullAudioBackend::setListener(const Vec3& position, const Vec3&, const Vec3&) {
    listener_ = position;
}

void NullAudioBackend::advance(float realSeconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        VoiceState& v = it->second;
        if (!v.paused) v.seconds += static_cast<double>(realSeconds) * std::max(v.params.pitch, 0.0f);
        // A looping voice's seconds grow without wrapping, so if update() turns its loop off past
        // the clip's length, it ends at the next advance(), even while paused.
        if (!v.params.loop && v.seconds >= v.clip->length())
            it = voices_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
