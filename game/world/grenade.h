#pragma once
// An explosive: when set off it throws every physics body within blastRadius away from itself
// and disappears.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class Grenade : public engine::Component {
  public:
    float blastRadius = 5;
    float blastForce = 700;

    void explode();

    static void reflect(engine::TypeBuilder<Grenade>& t) {
        t.field("blastRadius", &Grenade::blastRadius)
            .field("blastForce", &Grenade::blastForce)
            .method("explode", &Grenade::explode);
    }
};

}  // namespace game
