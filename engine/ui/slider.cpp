/*
 * Turns a slider's value into a drawable fraction, with infinities counting as 0 too, and
 * registers its fields by name.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::drawnValue() const {
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

void Slider::reflect(TypeBuilder<Slider>& t) {
    t.field("value", &Slider::value)
        .field("fillColor", &Slider::fillColor)
        .field("backgroundColor", &Slider::backgroundColor);
}

}  // namespace engine
