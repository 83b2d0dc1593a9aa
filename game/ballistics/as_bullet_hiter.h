#pragma once
// The base of every hit receiver: what a bullet calls on the object it strikes, the impact
// effect it spawns there, the root object that carries the character's health, and the hit
// sound played at the hit point.

#include <vector>

#include "engine/assets/template.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/physics/raycast_hit.h"
#include "engine/registry/type_registry.h"
#include "game/play/shot_tally.h"

namespace game {

class AS_Bullet;

class AS_BulletHiter : public engine::Component {
  public:
    engine::Asset<engine::Template> ParticleHit;
    engine::Ref<engine::SceneObject> RootObject;
    std::vector<engine::Asset<engine::AudioClip>> Sounds;

    // Called once per valid hit, after the bullet has moved to the hit point. A receiver may
    // read the bullet's Damage, HitForce and direction and overwrite its HitCountMax.
    virtual void OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet);
    // Plays one of Sounds at `point` from a short-lived emitter.
    void AddAudio(engine::Vec3 point);

    void created() override;

    // Derived receivers inherit these through TypeBuilder::base.
    static void reflect(engine::TypeBuilder<AS_BulletHiter>& t) {
        t.field("ParticleHit", &AS_BulletHiter::ParticleHit)
            .field("RootObject", &AS_BulletHiter::RootObject)
            .field("Sounds", &AS_BulletHiter::Sounds)
            .method("AddAudio", &AS_BulletHiter::AddAudio);
    }

  protected:
    // Counts the hit in the level's shot tally (the hit marker, its distance and the result
    // panels read it), measured from where the bullet was fired.
    void tally(ShotTally::Struck what, const engine::RaycastHit& hit, const AS_Bullet& bullet);
};

}  // namespace game
