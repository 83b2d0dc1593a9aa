#include "engine/render/streak.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/render_world.h"

namespace engine {

void Streak::afterFrame() {
    const RenderWorld* world = scene()->findExt<RenderWorld>();
    if (!world) return;
    // Of the cameras that draw this layer, the last one's picture lies on top.
    const Camera* seer = nullptr;
    for (const Camera* c : world->drawingCameras())
        if (c->drawsLayer(object().layer())) seer = c;
    if (!seer) return;

    Transform& t = transform();
    const Mat4 m = t.localToWorld();
    const Vec3 centre(m[3]), half(m[1]);  // the meshes reach one unit along Y each way
    const Vec3 eye = seer->transform().position();
    const float along = glm::dot(eye - centre, half) / std::max(glm::dot(half, half), 1e-12f);
    const Vec3 nearest = centre + half * std::clamp(along, -1.0f, 1.0f);
    const float distance = std::max(glm::length(eye - nearest), seer->nearClipPlane);
    const float across = distance * 2 * std::tan(glm::radians(seer->fieldOfView) / 2) * thickness;

    const Transform* parent = t.parent();
    const Vec3 parentScale = parent ? parent->lossyScale() : Vec3(1);
    const Vec3 s = t.localScale();
    t.setLocalScale({across / std::max(std::abs(parentScale.x), 1e-6f), s.y,
                     across / std::max(std::abs(parentScale.z), 1e-6f)});
}

}  // namespace engine
