/*
 * Picks the active canvases and sorts them, with creation order as the tie-break because std::sort
 * alone does not keep equal elements in their former order.
 */
#include "engine/ui/ui_world.h"

#include <algorithm>

#include "engine/ui/canvas.h"

namespace engine {

std::vector<Canvas*> UiWorld::drawingCanvases() const {
    std::vector<Canvas*> out;
    canvases.each([&](Canvas& c) {
        if (c.isActiveAndEnabled()) out.push_back(&c);
    });
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->creationOrder() < b->creationOrder();
    });
    return out;
}

}  // namespace engine
