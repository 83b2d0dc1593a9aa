#include "game/ballistics/as_sound_on_hit.h"

#include "engine/audio/audio_system.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "game/state/gameplay_pitch.h"

namespace game {

using namespace engine;

AudioSource* AS_SoundOnHit::playable() {
    AudioSource* source = audiosource.get();
    return source && !Sounds.empty() ? source : nullptr;
}

AudioSource& AS_SoundOnHit::setOff(Scene& scene, const char* name, Vec3 point,
                                   std::vector<Asset<AudioClip>> sounds, float lasts) {
    SceneObject& emitter = scene.createObject(name);
    emitter.transform().setPosition(point);
    AudioSource& source = emitter.addComponent<AudioSource>();
    source.playOnAwake = false;
    source.spatial = true;
    AS_SoundOnHit& sound = emitter.addComponent<AS_SoundOnHit>();
    sound.Sounds = std::move(sounds);
    if (std::optional<Vec3> ears = AudioSystem::of(scene.game()).listenerPosition())
        sound.delay = travelTime(glm::distance(*ears, point));
    // Counted from when the sound sets off, so the way there does not cut it short.
    scene.destroy(emitter, lasts + sound.delay);
    return source;
}

void AS_SoundOnHit::play(AudioSource& source) {
    played_ = true;
    // A choice of one draws nothing from the game's numbers (the routes and the bot's shots
    // follow them).
    const size_t pick =
        Sounds.size() > 1 ? static_cast<size_t>(random().range(0, static_cast<int>(Sounds.size()))) : 0;
    if (const auto& clip = Sounds[pick]) source.playOneShot(clip);
}

void AS_SoundOnHit::started() {
    audiosource = getComponent<AudioSource>();
    AudioSource* source = playable();
    if (!source) return;
    source->pitch = gameplayPitch(clock().scale());
    if (delay <= 0) play(*source);
}

void AS_SoundOnHit::frame() {
    AudioSource* source = playable();
    if (!source) return;
    source->pitch = gameplayPitch(clock().scale());
    if (played_) return;
    // Game time: the time scale stretches the way, and a paused game holds the sound on it.
    travelled_ += clock().frameTime();
    if (travelled_ >= delay) play(*source);
}

}  // namespace game
