#pragma once
// What the audio system asks of a sound device: voices that play a clip with a volume, a pitch
// and an optional place in the world, a listener, and a pause of everything at once.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_bus.h"
#include "engine/core/math.h"

namespace engine {

class AudioClip;

struct VoiceParams {
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed; 2 is an octave up
    bool loop = false;
    // Placed at `position` in the world and heard from the listener; otherwise heard as is.
    bool spatial = false;
    Vec3 position{0};
    // Full volume up to minDistance, fading with distance and no further beyond maxDistance.
    float minDistance = 1;
    float maxDistance = 500;
    AudioBus bus = AudioBus::Effects;
};

class AudioBackend {
  public:
    using Voice = std::uint32_t;  // 0 is no voice
    static constexpr Voice kNoVoice = 0;

    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Starts a voice (held until resumed when `paused`). kNoVoice when it cannot play.
    virtual Voice play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, bool paused) = 0;
    virtual void update(Voice voice, const VoiceParams& params) = 0;
    virtual void stop(Voice voice) = 0;
    // Still sounding, or held by the pause with some of it left.
    virtual bool isPlaying(Voice voice) const = 0;
    // Holds or resumes every voice.
    virtual void setPaused(bool paused) = 0;
    virtual void setListener(const Vec3& position, const Vec3& forward, const Vec3& up) = 0;
    // Holds the music bus ducked, or lets it come back.
    virtual void setMusicDucked(bool ducked) = 0;
    // Once a frame, with the real seconds since the last call: lets finished voices go.
    virtual void advance(float realSeconds) = 0;
};

}  // namespace engine
