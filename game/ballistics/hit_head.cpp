#include "game/ballistics/hit_head.h"

#include "game/ballistics/as_bullet.h"

namespace game {

using namespace engine;

void Hit_Head::OnHit(const RaycastHit& hit, AS_Bullet& bullet) {
    // An empty budget: the bullet's removal test for this very hit comes out true.
    bullet.HitCountMax = 0;
    tally(ShotTally::Struck::Head, hit, bullet);
    AddAudio(hit.point);
}

}  // namespace game
