#pragma once
// The silent backend of headless runs and machines with no sound device. It keeps time for
// every voice as a device would (so a clip ends when it would have ended, at its pitch) and
// records the latest plays, for tests and the console. The record is bounded: this backend also
// runs for hours on machines without a sound card.

#include <cstddef>
#include <deque>
#include <map>
#include <string>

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
        AudioBus bus;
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
    void setMusicDucked(bool ducked) override { musicDucked_ = ducked; }
    void advance(float realSeconds) override;

    // The latest plays (at most kKeptPlays), oldest first.
    static constexpr std::size_t kKeptPlays = 256;
    const std::deque<Play>& plays() const { return plays_; }
    // Plays since the start, those no longer kept included.
    std::size_t playCount() const { return playCount_; }
    // The voices still playing.
    const std::map<Voice, VoiceState>& voices() const { return voices_; }
    const Vec3& listenerPosition() const { return listener_; }
    bool musicDucked() const { return musicDucked_; }

  private:
    std::deque<Play> plays_;
    std::size_t playCount_ = 0;
    std::map<Voice, VoiceState> voices_;
    Voice next_ = 1;
    Vec3 listener_{0};
    bool musicDucked_ = false;
};

}  // namespace engine
