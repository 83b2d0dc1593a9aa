#pragma once
// What a blast looks like where it goes off (the Explosion template, made by Grenade::explode): a
// fireball and embers, smoke that rises and drifts off, a flash that lights what stands around,
// pieces of debris flying, a scorch mark on the ground, and what stood close enough charred into a
// burnt wreck with smoke rising from it for a while. Everything is sized by the blast's reach.

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/registry/type_registry.h"

namespace game {

class Explosion : public engine::Component {
  public:
    float radius = 6;  // the blast's reach, metres

    void started() override;

    static void reflect(engine::TypeBuilder<Explosion>& t) { t.field("radius", &Explosion::radius); }

  private:
    // The smoke rolls out once the fireball has flared, not through it.
    engine::Routine smokeAfterFire();
    void sizeEffects(float scale);
    void throwDebris();
    void scorchGround();
    void charWrecks();
};

}  // namespace game
