/*
 * Computes an element's rectangle from its parent's and registers the fields that decide it.
 */
#include "engine/ui/rect_layout.h"

namespace engine {

Rect RectLayout::place(const Rect& parent) const {
    const Vec2 origin = parent.min();
    const Vec2 span(parent.width, parent.height);
    const Vec2 a0 = origin + anchorMin * span;
    const Vec2 a1 = origin + anchorMax * span;
    const Vec2 extent = (a1 - a0) + size;
    const Vec2 pivotAt = a0 + (a1 - a0) * pivot + offset;
    // Anchors and pivot (1, 1), offset (-20, -20) and size (100, 50) in a 1280 x 720 parent put
    // the pivot at (1260, 700) and the corner at (1160, 650).
    const Vec2 topLeft = pivotAt - pivot * extent;
    return Rect{topLeft.x, topLeft.y, extent.x, extent.y};
}

void RectLayout::reflect(TypeBuilder<RectLayout>& t) {
    t.field("anchorMin", &RectLayout::anchorMin)
        .field("anchorMax", &RectLayout::anchorMax)
        .field("pivot", &RectLayout::pivot)
        .field("offset", &RectLayout::offset)
        .field("size", &RectLayout::size);
}

}  // namespace engine
