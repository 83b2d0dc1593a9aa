#pragma once
// Sound for the whole game: the device backend (OpenAL, or the silent one), the global pause,
// and once a frame the sources' volume, pitch and place and the listener pushed to the device.
// Sources keep playing across scene loads when their object survives them (the music).

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/core/subsystem.h"

namespace engine {

class AudioClip;
class AudioListener;
class AudioSource;
class Game;
class NullAudioBackend;

class AudioSystem : public Subsystem {
  public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    // The sound of a run: OpenAL on `device` (empty: the default) unless headless. When no
    // device opens: one log line and the silent backend. A run with sound makes each sound a
    // scene names on a thread of its own as the scene loads, so none is made in the middle of
    // play; a silent one makes each sound when first played.
    static std::unique_ptr<AudioSystem> create(bool headless, const std::string& device = {});
    // The game's audio; a game that has none gets a silent one on first use.
    static AudioSystem& of(Game& game);

    // Holds every source where it is, and resumes them. Sources played while paused start
    // when the pause ends.
    void setPaused(bool paused);
    bool isPaused() const { return paused_; }

    // The player's volume controls, 0..1 (a value outside is limited, a non-number is 0): the
    // master volume and one for the effects and one for the music; ambience answers to the
    // effects'. Sounds already playing follow at the end of the frame.
    void setMasterVolume(float volume);
    float masterVolume() const { return master_; }
    void setBusVolume(AudioBus bus, float volume);
    float busVolume(AudioBus bus) const { return controls_[control(bus)]; }
    // What a source on `bus` is multiplied by: its bus's volume times the master volume.
    float gain(AudioBus bus) const { return master_ * busVolume(bus); }

    // Holds the music ducked through this frame; asked again every frame it should stay down
    // (the bullet camera while it has the view), so nothing can leave it ducked by going away.
    void duckMusic() { duckAsked_ = true; }

    // Where the ears are: the listener heard from (the one enabled most recently); none without one.
    std::optional<Vec3> listenerPosition() const;

    AudioBackend& backend() { return *backend_; }
    // The silent backend's record of plays, when that is the backend in use.
    NullAudioBackend* silentBackend();

    void animate(Scene& scene) override;

    // Sources and listeners sign in while enabled on an active object.
    void add(AudioSource& source);
    void remove(AudioSource& source);
    void add(AudioListener& listener);
    void remove(AudioListener& listener);

  private:
    std::unique_ptr<AudioBackend> backend_;
    bool paused_ = false;
    float master_ = 1;
    static int control(AudioBus bus) { return bus == AudioBus::Music ? 1 : 0; }
    float controls_[2] = {1, 1};  // effects, music
    bool duckAsked_ = false;
    bool ducked_ = false;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    // Making the sounds scenes name, one after another; stopped and joined first when the
    // system goes.
    std::mutex toMakeMutex_;
    std::condition_variable_any toMakeAdded_;
    std::deque<std::shared_ptr<const AudioClip>> toMake_;
    std::jthread synthesis_;
};

}  // namespace engine
