/*
 * Converts between world space and a camera's view, and keeps enabled cameras listed in the
 * RenderWorld. The two point conversions invert each other, sharing the object's position and
 * rotation, the field of view and the aspect, while the matrices do the same job for drawing.
 * Enabling joins the list, disabling leaves it and a scene change carries the entry over.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene.h"
#include "engine/core/scene_membership.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"

namespace engine {

constexpr SceneMembership<RenderWorld, Camera> kCameras{&RenderWorld::cameras};

// Falls back to the default aspect until the camera has a scene, a game and a renderer.
float Camera::aspect() const {
    Scene* s = scene();
    const Renderer* r = s && s->hasGame() ? Renderer::of(s->game()) : nullptr;
    return r ? r->aspect() : Renderer::kDefaultAspect;
}

Vec3 Camera::viewportToWorldPoint(Vec2 point, float distance) const {
    const float halfHeight = std::tan(glm::radians(fieldOfView) / 2);
    // `distance` is depth along the forward axis, not ray length: at 60 degrees, point (0, 1) and
    // distance 10 give local (0, 5.77, 10).
    const Vec3 local(point.x * halfHeight * aspect() * distance, point.y * halfHeight * distance, distance);
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    const Transform& t = transform();
    const Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    const float halfHeight = std::tan(glm::radians(fieldOfView) / 2);
    // In the camera's own plane the division would blow up, so the centre is returned. Behind the
    // camera z is negative and x and y come out mirrored, so check z first.
    if (std::abs(local.z) < 1e-6f) return Vec3(0, 0, local.z);
    return Vec3(local.x / (local.z * halfHeight * aspect()), local.y / (local.z * halfHeight), local.z);
}

Mat4 Camera::viewMatrix() const {
    // Position and rotation only: a scaled parent must not squash the view.
    const Transform& t = transform();
    return glm::mat4_cast(glm::inverse(t.rotation())) * glm::translate(Mat4(1), -t.position());
}

Mat4 Camera::projectionMatrix(float aspectRatio, bool reversedDepth) const {
    const float fov = glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f));
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    // Keeps the planes apart, as equal ones would divide by zero: near and far both 5 give far
    // 5.005.
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    // The world is left-handed (+Z forward), as is this projection.
    const float aspectClamped = std::max(aspectRatio, 1e-4f);
    // Swapping the planes is what reverses the depth.
    if (reversedDepth) return glm::perspectiveLH_ZO(fov, aspectClamped, farPlane, nearPlane);
    return glm::perspectiveLH_NO(fov, aspectClamped, nearPlane, farPlane);
}

void Camera::enabled() {
    kCameras.join(*this);
}
void Camera::disabled() {
    kCameras.leave(*this, scene());
}
void Camera::movedToScene(Scene& from) {
    kCameras.follow(*this, from);
}

void Camera::reflect(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth)
        .field("clearFlags", &Camera::clearFlags)
        .field("cullingMask", &Camera::cullingMask);
    t.method("viewportToWorldPoint", &Camera::viewportToWorldPoint);
    t.method("worldToViewportPoint", &Camera::worldToViewportPoint);
}

}  // namespace engine
