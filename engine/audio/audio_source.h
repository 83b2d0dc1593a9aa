#pragma once
// A sound player on a scene object: its own clip (play, loop, stop) and one-shots on top, heard
// as is or, when spatial, from the object's place in the world. Volume and pitch changes reach
// the sounds already playing at the end of the frame.

#include <vector>

#include "engine/assets/asset.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
  public:
    Asset<AudioClip> clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed
    bool loop = false;
    // Plays `clip` when the source comes to life (and again each time it is re-enabled).
    bool playOnAwake = true;
    bool spatial = false;
    float minDistance = 1;
    float maxDistance = 500;
    // Which of the player's volume controls it answers to (besides the master volume).
    AudioBus bus = AudioBus::Effects;

    ~AudioSource() override;

    // Plays `clip` from its start, replacing what this source's own clip was playing.
    void play();
    // Plays `sound` once over whatever else this source plays.
    void playOneShot(const Asset<AudioClip>& sound);
    // Stops everything this source plays.
    void stop();
    // Anything of this source is sounding (or held by the global pause).
    bool isPlaying() const;

    void enabled() override;
    void disabled() override;
    static void reflect(TypeBuilder<AudioSource>& t);

  private:
    friend class AudioSystem;
    VoiceParams params() const;
    // Pushes the current settings to the playing voices and lets finished ones go.
    void sync(AudioBackend& backend);
    AudioSystem* system();

    AudioSystem* system_ = nullptr;
    AudioBackend::Voice main_ = AudioBackend::kNoVoice;
    std::vector<AudioBackend::Voice> oneShots_;
    bool awakening_ = false;
};

}  // namespace engine
