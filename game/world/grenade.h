#pragma once
// An explosive: when set off it throws every physics body within blastRadius away from itself
// and disappears.

#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class Grenade : public engine::Component {
  public:
    float blastRadius = 5;
    float blastForce = 700;

    void explode();
    void created() override;

    static void reflect(engine::TypeBuilder<Grenade>& t) {
        t.field("blastRadius", &Grenade::blastRadius)
            .field("blastForce", &Grenade::blastForce)
            .method("explode", &Grenade::explode);
    }

  private:
    // Its look (the Explosion template), loaded as the charge comes to life (with the level, for
    // one live from the start) so its sound is being made while the bang is on its way.
    engine::Asset<engine::Template> look_;
};

}  // namespace game
