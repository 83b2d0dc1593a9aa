#include "engine/render/shadow_fit.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Views narrower than this (vertical degrees) look at something at range: the scope.
constexpr float kNarrowView = 25;
// A wide view's detail cascade covers this many metres ahead.
constexpr float kNearDetail = 20;
// A narrow view's detail slice reaches this fraction of the focus distance before and behind it,
// and at least this many metres.
constexpr float kFocusDepth = 0.25f;
constexpr float kFocusMinDepth = 8;
// Focus distances and radii move in steps of 1/8 and 1/16 of an octave.
constexpr float kFocusSteps = 8, kRadiusSteps = 16;

float stepUp(float x, float stepsPerOctave) {
    return std::exp2(std::ceil(std::log2(std::max(x, 1e-3f)) * stepsPerOctave) / stepsPerOctave);
}
float stepNearest(float x, float stepsPerOctave) {
    return std::exp2(std::round(std::log2(std::max(x, 1e-3f)) * stepsPerOctave) / stepsPerOctave);
}

}  // namespace

Mat4 sunFrame(Vec3 sunDirection) {
    const Vec3 z = glm::length(sunDirection) > 1e-6f ? glm::normalize(sunDirection) : Vec3(0, -1, 0);
    // Any fixed helper axis not along the light will do; it only has to stay the same.
    const Vec3 helper = std::abs(z.z) < 0.9f ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
    const Vec3 x = glm::normalize(glm::cross(helper, z));
    const Vec3 y = glm::cross(z, x);
    Mat4 m(1);
    for (int i = 0; i < 3; ++i) {
        m[i][0] = x[i];
        m[i][1] = y[i];
        m[i][2] = z[i];
    }
    return m;
}

ShadowSlice detailSlice(const ShadowView& view, float focus, float reach) {
    const float nearPlane = std::max(view.nearPlane, 0.01f);
    const float farPlane = std::max(view.farPlane, nearPlane * 1.01f);
    if (view.fieldOfView >= kNarrowView)
        return {nearPlane, std::clamp(std::min(kNearDetail, reach), nearPlane * 1.01f, farPlane)};
    const float f = stepNearest(focus > 0 ? focus : reach, kFocusSteps);
    const float depth = std::max(f * kFocusDepth, kFocusMinDepth);
    const float farthest = std::clamp(f + depth, nearPlane * 1.01f, farPlane);
    return {std::clamp(f - depth, nearPlane, farthest * 0.99f), farthest};
}

ShadowSlice wideSlice(const ShadowView& view, float reach) {
    const float nearPlane = std::max(view.nearPlane, 0.01f);
    return {nearPlane, std::clamp(reach, nearPlane * 1.01f, std::max(view.farPlane, nearPlane * 1.01f))};
}

ShadowCascade fitCascade(const Mat4& frame, const ShadowView& view, ShadowSlice slice, int resolution) {
    // The smallest sphere around the slice of the view's pyramid: its centre lies on the forward
    // axis, as far from the near corners as from the far ones, unless that is past the far plane.
    const float tanY = std::tan(glm::radians(std::clamp(view.fieldOfView, 0.01f, 179.0f)) / 2);
    const float tanX = tanY * std::max(view.aspect, 1e-4f);
    const float k2 = tanY * tanY + tanX * tanX;
    const float n = slice.nearest, f = slice.farthest;
    float along = 0.5f * (n + f) * (1 + k2);
    float radius = 0;
    if (along >= f) {
        along = f;
        radius = f * std::sqrt(k2);
    } else {
        radius = std::sqrt((f - along) * (f - along) + f * f * k2);
    }
    ShadowCascade c;
    c.radius = stepUp(radius, kRadiusSteps);
    c.texel = 2 * c.radius / static_cast<float>(std::max(resolution, 1));
    const Vec3 world = view.eye + view.rotation * Vec3(0, 0, along);
    c.centre = Vec3(frame * glm::vec4(world, 1));
    c.centre.x = std::floor(c.centre.x / c.texel) * c.texel;
    c.centre.y = std::floor(c.centre.y / c.texel) * c.texel;
    return c;
}

Mat4 cascadeMatrix(const Mat4& frame, const ShadowCascade& c, float zNear, float zFar, bool zeroToOne) {
    const float depth = std::max(zFar - zNear, 1e-3f);
    Mat4 toBox(1);
    toBox[0][0] = 1 / c.radius;
    toBox[1][1] = 1 / c.radius;
    toBox[2][2] = zeroToOne ? 1 / depth : 2 / depth;
    toBox[3] = glm::vec4(-c.centre.x / c.radius, -c.centre.y / c.radius,
                         zeroToOne ? -zNear / depth : -(zNear + zFar) / depth, 1);
    return toBox * frame;
}

}  // namespace engine
