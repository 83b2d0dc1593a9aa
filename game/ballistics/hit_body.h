#pragma once
// The receiver on a character's body colliders: damages the health on its root and plays the
// hit sound. A body hit scores nothing.

#include "game/ballistics/as_bullet_hiter.h"

namespace game {

class Hit_Body : public AS_BulletHiter {
  public:
    void OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) override;
    static void reflect(engine::TypeBuilder<Hit_Body>& t) { t.template base<AS_BulletHiter>(); }
};

}  // namespace game
