#pragma once
// A picture on the UI filling its object's rectangle: the texture tinted by the colour, or a
// plain colour without a texture (panels, backgrounds, full-screen fades).

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"
#include "engine/render/texture.h"

namespace engine {

class Picture : public Component {
  public:
    Color color{1, 1, 1, 1};
    Asset<Texture> texture;
    // Pointer presses on the picture go no further: nothing behind it (a button, the rifle)
    // sees them. For modal panels.
    bool blocksPointer = false;

    static void reflect(TypeBuilder<Picture>& t);
};

}  // namespace engine
