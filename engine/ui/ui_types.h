#pragma once

namespace engine {

// Registers Canvas, RectLayout, Label, Picture, Button and Slider.
void registerUiTypes();

}  // namespace engine
