/*
 * Gives an object impact sounds and a particle puff on contact, and keeps its audio pitch in step
 * with the time scale.
 */
#include "game/shooting/shell_drop.h"

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "game/state/gameplay_pitch.h"

namespace game {

using namespace engine;

void ShellDrop::started() {
    AudioSource* source = getComponent<AudioSource>();
    // The source is stored only when there are sounds to play, so a silent object skips the pitch
    // update too.
    if (source && !Sounds.empty()) audiosource = source;
}

void ShellDrop::frame() {
    if (AudioSource* source = audiosource.get(); source && !Sounds.empty())
        source->pitch = gameplayPitch(clock().scale());
}

// Sound and puff are independent, so either may be absent. Each contact reported plays a randomly
// picked clip and spawns its own puff, which is removed after 3 seconds.
void ShellDrop::touched(const Contact&) {
    AudioSource* source = audiosource.get();
    if (source && !Sounds.empty()) {
        const auto& clip = Sounds[static_cast<size_t>(random().range(0, static_cast<int>(Sounds.size())))];
        if (clip) source->playOneShot(clip);
    }
    if (ParticleHit) {
        const Transform& t = transform();
        if (SceneObject* puff = scene()->instantiate(*ParticleHit, t.position(), t.rotation()))
            destroy(*puff, 3);
    }
}

void ShellDrop::reflect(TypeBuilder<ShellDrop>& t) {
    t.field("Sounds", &ShellDrop::Sounds)
        .field("ParticleHit", &ShellDrop::ParticleHit)
        .field("audiosource", &ShellDrop::audiosource);
}

}  // namespace game
