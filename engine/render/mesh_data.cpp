/*
 * Fits a mesh's bounding sphere in two passes over the positions: one finds their box, the next
 * the farthest distance from its centre.
 */
#include "engine/render/mesh_data.h"

#include <algorithm>
#include <cmath>

namespace engine {

void MeshData::fitBounds() {
    if (positions.empty()) {
        boundingCentre = Vec3(0);
        boundingRadius = 0;
        return;
    }
    Vec3 lo = positions.front(), hi = lo;
    for (const Vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    boundingCentre = (lo + hi) * 0.5f;
    float r2 = 0;
    // Comparing squared distances leaves a single square root for the end.
    for (const Vec3& p : positions) r2 = std::max(r2, glm::dot(p - boundingCentre, p - boundingCentre));
    boundingRadius = std::sqrt(r2);
}

}  // namespace engine
