#pragma once
// What a blast looks like where it goes off (the Explosion template, made by Grenade::explode): a
// fireball and embers, smoke that rises and drifts off, a flash that lights what stands around,
// pieces of debris flying, a scorch mark on the ground, and what stood close enough charred into a
// burnt wreck with smoke rising from it for a while, and its bang heard once it has crossed the way
// to the listener. Everything is sized by the blast's reach.

#include "engine/assets/asset.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/registry/type_registry.h"

namespace game {

class Explosion : public engine::Component {
  public:
    float radius = 6;  // the blast's reach, metres
    engine::Asset<engine::AudioClip> sound;

    void started() override;

    static void reflect(engine::TypeBuilder<Explosion>& t) {
        t.field("radius", &Explosion::radius).field("sound", &Explosion::sound);
    }

  private:
    // The smoke rolls out once the fireball has flared, not through it.
    engine::Routine smokeAfterFire();
    void sizeEffects(float scale);
    void throwDebris();
    void scorchGround();
    void charWrecks();
    void bang(float scale);
};

}  // namespace game
