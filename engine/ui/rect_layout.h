#pragma once
// Where a UI element sits inside its parent's rectangle. UI is laid out in reference pixels of a
// 1280 x 720 screen with (0, 0) at the top-left and y growing downwards; the window scales the
// reference by min(width / 1280, height / 720), and a canvas spans the whole window, so elements
// anchored to an edge stay on that edge at any aspect ratio.
//
// The anchors are fractions of the parent's rectangle (0, 0 top-left; 1, 1 bottom-right).
// Equal anchors pin the element to a point; spread anchors stretch it with the parent, and
// `size` is then added to the stretched span. The pivot is the point of the element (fractions
// of its own size) that is placed at the anchor point plus `offset`. An element without a
// RectLayout fills its parent.

#include <algorithm>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"
#include "engine/render/draw_list_2d.h"

namespace engine {

class RectLayout : public Component {
  public:
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;
    // Screen pixels per reference pixel on a screen of this size.
    static float screenScale(float width, float height) {
        return std::min(width / kReferenceWidth, height / kReferenceHeight);
    }

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 offset{0, 0};
    Vec2 size{100, 100};

    // The element's rectangle inside `parent`, both in the same units.
    Rect place(const Rect& parent) const;

    static void reflect(TypeBuilder<RectLayout>& t);
};

}  // namespace engine
