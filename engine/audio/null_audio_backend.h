#pragma once
// The silent backend of headless runs and machines with no sound device. It keeps time for
// every voice as a device would (so a clip ends when it would have ended, at its pitch) and
// records every play, for tests and the console.

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
  public:
    struct Play {
        std::string clip;
        float volume;
        float pitch;
        bool loop;
        bool spatial;
        Vec3 position;
    };
    struct VoiceState {
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        double seconds = 0;  // of the clip played so far
        bool paused = false;
    };

    const char* name() const override { return "silent"; }
    Voice play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, bool paused) override;
    void update(Voice voice, const VoiceParams& params) override;
    void stop(Voice voice) override;
    bool isPlaying(Voice voice) const override;
    void setPaused(bool paused) override;
    void setListener(const Vec3& position, const Vec3& forward, const Vec3& up) override;
    void advance(float realSeconds) override;

    // Every play since the start, oldest first.
    const std::vector<Play>& plays() const { return plays_; }
    // The voices still playing.
    const std::map<Voice, VoiceState>& voices() const { return voices_; }
    const Vec3& listenerPosition() const { return listener_; }

  private:
    std::vector<Play> plays_;
    std::map<Voice, VoiceState> voices_;
    Voice next_ = 1;
    Vec3 listener_{0};
};

}  // namespace engine
