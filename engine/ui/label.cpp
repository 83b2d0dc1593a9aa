/*
 * Registers the label's text, size, colours and layout choices by name with the type registry.
 */
#include "engine/ui/label.h"

namespace engine {

void Label::reflect(TypeBuilder<Label>& t) {
    t.field("text", &Label::text)
        .field("fontSize", &Label::fontSize)
        .field("color", &Label::color)
        .field("alignment", &Label::alignment)
        .field("wrap", &Label::wrap)
        .field("shadow", &Label::shadow);
}

}  // namespace engine
