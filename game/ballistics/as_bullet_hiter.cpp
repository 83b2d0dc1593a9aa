#include "game/ballistics/as_bullet_hiter.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/clock.h"
#include "engine/core/scene.h"
#include "game/ballistics/as_bullet.h"
#include "game/ballistics/as_sound_on_hit.h"

namespace game {

using namespace engine;

namespace {
constexpr float kEmitterLifetime = 3.0f;
}

void AS_BulletHiter::created() {
    if (!RootObject) RootObject = &transform().root().object();
}

void AS_BulletHiter::OnHit(const RaycastHit&, AS_Bullet&) {}

void AS_BulletHiter::tally(ShotTally::Struck what, const RaycastHit& hit, const AS_Bullet& bullet) {
    if (ShotTally* shots = ShotTally::of(*scene()))
        shots->hit(what, glm::distance(bullet.initialPosition, hit.point), clock().frameCount());
}

void AS_BulletHiter::AddAudio(Vec3 point) {
    SceneObject& emitter = scene()->createObject("SoundHit");
    emitter.transform().setPosition(point);
    AudioSource& source = emitter.addComponent<AudioSource>();
    source.playOnAwake = false;
    source.spatial = true;
    AS_SoundOnHit& sound = emitter.addComponent<AS_SoundOnHit>();
    sound.Sounds = Sounds;
    if (std::optional<Vec3> ears = AudioSystem::of(game()).listenerPosition())
        sound.delay = AS_SoundOnHit::travelTime(glm::distance(*ears, point));
    // The emitter lives its 3 s from when its sound sets off, so the way there does not cut the
    // sound short.
    destroy(emitter, kEmitterLifetime + sound.delay);
}

}  // namespace game
