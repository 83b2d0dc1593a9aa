#pragma once
// The game's own mix, for runs with a sound device: every voice is read from its clip (or its
// stream) at its pitch, placed between the speakers and faded with distance from the listener,
// summed per bus, the music ducked under loud effects (and while held ducked), and the sum sent
// through the limiter, so whatever plays at once never clips. The device only receives the
// finished stereo stream (see OpenAlOutput).
//
// The game's thread plays, changes and stops voices; the device's thread calls render(). Both
// meet under one lock, held for a short block at a time.

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/limiter.h"

namespace engine {

class OpenAlOutput;
class SoundStream;

class Mixer : public AudioBackend {
  public:
    static constexpr int kRate = 44100;
    // The loudest any sample of the mix may be: 1 dB under full scale.
    static constexpr float kCeiling = 0.891f;
    // How far the music goes down under the loudest effects, and while held ducked.
    static constexpr float kDuckDb = 10;

    // With no output, nothing calls render() but whoever owns the mixer (tests do). Made here
    // rather than by a default argument, which would need OpenAlOutput whole at every caller.
    Mixer();
    explicit Mixer(std::unique_ptr<OpenAlOutput> output);
    ~Mixer() override;

    const char* name() const override { return "mixer"; }
    Voice play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, bool paused) override;
    void update(Voice voice, const VoiceParams& params) override;
    void stop(Voice voice) override;
    bool isPlaying(Voice voice) const override;
    void setPaused(bool paused) override;
    void setListener(const Vec3& position, const Vec3& forward, const Vec3& up) override;
    void setMusicDucked(bool ducked) override;
    // Logs what the device reported since the last frame.
    void advance(float) override;

    // The next `frames` frames of the mix, interleaved stereo at kRate.
    void render(float* stereo, std::size_t frames);
    // The music's gain from the ducking (1 when it is not ducked) as of the latest frame rendered.
    float musicDuck() const;
    // Frames by which what is rendered lags what was asked (the limiter's look-ahead).
    std::size_t latency() const { return limiter_.delay(); }
    // Voices playing or held.
    std::size_t voiceCount() const;
    const OpenAlOutput* output() const { return output_.get(); }

  private:
    struct VoiceState;
    void mixVoice(VoiceState& v, std::size_t frames, float* bus, bool& finished);
    void targetGains(const VoiceState& v, float out[2]) const;

    mutable std::mutex mutex_;
    std::map<Voice, std::unique_ptr<VoiceState>> voices_;
    Voice next_ = 1;
    bool paused_ = false;
    bool ducked_ = false;
    Vec3 listener_{0}, right_{1, 0, 0};
    // One stereo block per bus.
    std::vector<float> buses_[static_cast<int>(AudioBus::Count)];
    float key_ = 0;   // the effects' level, followed
    float duck_ = 1;  // the music's gain now
    Limiter limiter_;
    // Last, so it stops calling render() before anything above goes.
    std::unique_ptr<OpenAlOutput> output_;
};

}  // namespace engine
