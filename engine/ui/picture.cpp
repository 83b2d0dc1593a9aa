/*
 * Registers the picture's colour, texture and pointer blocking by name with the type registry.
 */
#include "engine/ui/picture.h"

namespace engine {

void Picture::reflect(TypeBuilder<Picture>& t) {
    t.field("color", &Picture::color)
        .field("texture", &Picture::texture)
        .field("blocksPointer", &Picture::blocksPointer);
}

}  // namespace engine
