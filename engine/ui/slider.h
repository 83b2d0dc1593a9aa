#pragma once
// A horizontal bar filled from the left by `value` (0..1): progress and loading bars.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace engine {

class Slider : public Component {
  public:
    float value = 0;
    Color fillColor{0.3f, 0.75f, 0.3f, 1};
    Color backgroundColor{0, 0, 0, 0.5f};

    // The value as drawn: limited to 0..1 (a non-number counts as 0).
    float drawnValue() const;

    static void reflect(TypeBuilder<Slider>& t);
};

}  // namespace engine
