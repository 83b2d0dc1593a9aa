/*
 * Picks from a scene's live lists which cameras draw, in what order, and which environment
 * applies. Ties are settled by creation order, so the place in a list does not matter.
 */
#include "engine/render/render_world.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/environment.h"

namespace engine {

std::vector<Camera*> RenderWorld::drawingCameras() const {
    std::vector<Camera*> out;
    cameras.each([&](Camera& c) {
        if (c.isActiveAndEnabled()) out.push_back(&c);
    });
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        // std::sort may reorder equal elements, so equal depths need this second key.
        return a->creationOrder() < b->creationOrder();
    });
    return out;
}

const Environment* RenderWorld::environment() const {
    const Environment* found = nullptr;
    environments.each([&](Environment& e) {
        if (!found || e.priority > found->priority ||
            (e.priority == found->priority && e.creationOrder() < found->creationOrder()))
            found = &e;
    });
    return found;
}

}  // namespace engine
