#include "game/ballistics/as_sound_on_hit.h"

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "game/state/gameplay_pitch.h"

namespace game {

using namespace engine;

AudioSource* AS_SoundOnHit::playable() {
    AudioSource* source = audiosource.get();
    return source && !Sounds.empty() ? source : nullptr;
}

void AS_SoundOnHit::play(AudioSource& source) {
    played_ = true;
    const auto& clip = Sounds[static_cast<size_t>(random().range(0, static_cast<int>(Sounds.size())))];
    if (clip) source.playOneShot(clip);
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
