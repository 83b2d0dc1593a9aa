#pragma once
// Marks a part a character cannot live without (a head): when the part falls apart under a hit,
// the character whose health (Status) it belongs to dies, thrown by the bullet, and its dead body
// goes without the part. The part itself stays where it broke, its pieces falling.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class VitalPart : public engine::Component {
  public:
    // The part has fallen apart under a hit that pushed with `velocity` (the bullet's way times
    // its hit force).
    void lost(engine::Vec3 velocity);

    static void reflect(engine::TypeBuilder<VitalPart>&) {}
};

}  // namespace game
