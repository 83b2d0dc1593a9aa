#pragma once
// The receiver on a character's head: stops the bullet at the end of its current pass and plays
// the hit sound. It deals no damage of its own.

#include "game/ballistics/as_bullet_hiter.h"

namespace game {

class Hit_Head : public AS_BulletHiter {
  public:
    void OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) override;
    static void reflect(engine::TypeBuilder<Hit_Head>& t) { t.template base<AS_BulletHiter>(); }
};

}  // namespace game
