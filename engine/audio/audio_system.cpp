/*
 * Owns the sound backend and drives it once a frame: ducking, the listener and the sources'
 * settings go out first, then the backend advances. Sources and listeners sign themselves in and
 * out and are held as plain pointers. When a device opens, a worker thread also takes clips from a
 * queue guarded by a mutex and makes their samples ahead of play.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/openal_output.h"
#include "engine/audio/sound_library.h"
#include "engine/core/game.h"
#include "engine/core/log.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

// Only a system that started the worker clears the preparer, which holds a plain pointer to it.
// synthesis_ is declared last and so destroyed first, which joins the thread while the queue and
// mutex still exist.
AudioSystem::~AudioSystem() {
    if (synthesis_.joinable()) SoundLibrary::setPreparer(nullptr);
}

std::unique_ptr<AudioSystem> AudioSystem::create(bool headless, const std::string& device) {
    // Nobody listens to a headless or silent run; its sounds are made when first played.
    if (headless) return std::make_unique<AudioSystem>(std::make_unique<NullAudioBackend>());
    std::string error;
    if (auto out = OpenAlOutput::open(device, Mixer::kRate, error)) {
        Log::info("sound: " + out->deviceName());
        auto system = std::make_unique<AudioSystem>(std::make_unique<Mixer>(std::move(out)));
        // Off the main thread, so neither a scene's load nor its first shot waits for a sound.
        AudioSystem* s = system.get();
        system->synthesis_ = std::jthread([s](std::stop_token stop) {
            for (;;) {
                std::shared_ptr<const AudioClip> clip;
                {
                    std::unique_lock lock(s->toMakeMutex_);
                    // A stop request ends the thread only once the queue is empty, so clips
                    // already waiting are still made before the join.
                    if (!s->toMakeAdded_.wait(lock, stop, [s] { return !s->toMake_.empty(); })) return;
                    clip = std::move(s->toMake_.front());
                    s->toMake_.pop_front();
                }
                // Called for its effect of filling the clip, and outside the lock, so that others
                // can queue clips during a long synthesis.
                clip->samples();
            }
        });
        SoundLibrary::setPreparer([s](std::shared_ptr<const AudioClip> clip) {
            {
                std::lock_guard lock(s->toMakeMutex_);
                s->toMake_.push_back(std::move(clip));
            }
            s->toMakeAdded_.notify_one();
        });
        return system;
    }
    Log::warn("sound: " + error + "; playing silently");
    return std::make_unique<AudioSystem>(std::make_unique<NullAudioBackend>());
}

AudioSystem& AudioSystem::of(Game& game) {
    if (AudioSystem* a = game.subsystem<AudioSystem>()) return *a;
    return game.addSubsystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioBackend>()));
}

NullAudioBackend* AudioSystem::silentBackend() {
    return dynamic_cast<NullAudioBackend*>(backend_.get());
}

// The flag is kept as well as passed on because sources read it to start new voices held.
void AudioSystem::setPaused(bool paused) {
    paused_ = paused;
    backend_->setPaused(paused);
}

namespace {
// Limits to 0..1: 1.7 gives 1 and -0.2 gives 0.
float volumeOf(float v) {
    return v >= 0 ? std::min(v, 1.0f) : 0.0f;  // a NaN fails the test too
}
}  // namespace

void AudioSystem::setMasterVolume(float volume) {
    master_ = volumeOf(volume);
}

void AudioSystem::setBusVolume(AudioBus bus, float volume) {
    // control() maps every bus but Music to the effects slot, so without this return setting
    // Ambience would change the effects volume.
    if (bus != AudioBus::Effects && bus != AudioBus::Music) return;  // ambience has no control of its own
    controls_[control(bus)] = volumeOf(volume);
}

void AudioSystem::add(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}
void AudioSystem::remove(AudioSource& source) {
    std::erase(sources_, &source);
}

void AudioSystem::add(AudioListener& listener) {
    // Erasing before appending moves a listener that signs in again to the back, the place of the
    // one that is heard.
    std::erase(listeners_, &listener);
    listeners_.push_back(&listener);
}
void AudioSystem::remove(AudioListener& listener) {
    std::erase(listeners_, &listener);
}

std::optional<Vec3> AudioSystem::listenerPosition() const {
    if (listeners_.empty()) return std::nullopt;
    return listeners_.back()->transform().position();
}

void AudioSystem::animate(Scene& scene) {
    // The backend hears only of changes. If ducking is asked for before two animate calls and not
    // before the third, true is sent at the first and false at the third.
    if (duckAsked_ != ducked_) backend_->setMusicDucked(ducked_ = duckAsked_);
    duckAsked_ = false;
    if (!listeners_.empty()) {
        const Transform& t = listeners_.back()->transform();
        backend_->setListener(t.position(), t.forward(), t.up());
    }
    // A source may stop itself or others while syncing; walk a copy.
    std::vector<AudioSource*> sources = sources_;
    // Each pointer in the copy is looked up in the live list before use, since a source removed by
    // an earlier sync may be gone. One added meanwhile waits for the next frame.
    for (AudioSource* s : sources)
        if (std::find(sources_.begin(), sources_.end(), s) != sources_.end()) s->sync(*backend_);
    backend_->advance(scene.game().clock().unscaledFrameTime());
}

}  // namespace engine
