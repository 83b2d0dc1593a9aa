#pragma once
// The holes shots leave in static surfaces, so a player sees where a shot went once the kick has
// moved the view: a pool of at most `MaxHoles` copies of the `Hole` template, the oldest taken
// for the next one; a hole goes after `HoleLifeTime` seconds of game time, or with the surface it
// is in. Bullets find the scene's pool and call place() where they strike a collider that has no
// body to move it and no receiver of its own.

#include <deque>

#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/physics/raycast_hit.h"
#include "engine/registry/type_registry.h"

namespace game {

class BulletHoles : public engine::Component {
  public:
    // The hole's look, placed at the struck point with its forward axis (+Z) out of the surface;
    // a bore reaching back into the surface shows through layers that lie behind the point.
    engine::Asset<engine::Template> Hole;
    int MaxHoles = 32;
    float HoleLifeTime = 60;

    // A hole at the hit's point, facing out along its normal.
    void place(const engine::RaycastHit& hit);
    // The holes shown, oldest first.
    std::vector<engine::SceneObject*> holes() const;

    void frame() override;
    static void reflect(engine::TypeBuilder<BulletHoles>& t);

  private:
    struct Placed {
        engine::Ref<engine::SceneObject> hole;
        engine::Ref<engine::SceneObject> surface;
        double placedAt = 0;
    };
    void removeGone();
    std::deque<Placed> placed_;
};

}  // namespace game
