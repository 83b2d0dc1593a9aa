#pragma once
// Where a HUD element goes while a scope is raised, so that nothing of the HUD lies inside the
// scope's circle: its layout and scale are swapped for these while the player's rifle is zoomed
// through a scope picture, and put back when the scope comes down. On the element, beside its
// RectLayout.

#include <optional>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"
#include "engine/ui/rect_layout.h"

namespace game {

class GunHanddle;

class ScopedPlace : public engine::Component {
  public:
    engine::Vec2 anchor{0, 0};
    engine::Vec2 pivot{0, 0};
    engine::Vec2 offset{24, 24};
    // Of the element and everything under it, about the pivot.
    float scale = 1;

    bool moved() const { return saved_.has_value(); }

    void afterFrame() override;
    void disabled() override;
    static void reflect(engine::TypeBuilder<ScopedPlace>& t);

  private:
    // Whether the scene's player looks through a scope now.
    bool scopeRaised();
    void put(bool scoped);

    struct Saved {
        engine::Vec2 anchorMin, anchorMax, pivot, offset;
        engine::Vec3 scale;
    };
    std::optional<Saved> saved_;
    // The player's rifles, found once and kept while they are active: looked up every frame, the
    // walk over the scene (all forty levels' objects) was the larger part of the gameplay frame.
    engine::Ref<GunHanddle> guns_;
};

}  // namespace game
