#pragma once
// Where the sun's shadow map looks, for one view. The map holds two square cascades: a detail
// one close around what the view looks at (the ground at the player's feet in a wide view, the
// target at range through the scope's narrow one) and a wide one over everything the view shows
// up to `reach` metres. Each covers the sphere around its slice of the view, so turning the view
// does not change its size, and its centre moves in whole texels, so the shadow edges stay put
// instead of crawling as the view sways.

#include "engine/core/math.h"

namespace engine {

// The view as the shadow fit needs it.
struct ShadowView {
    Vec3 eye{0};
    Quat rotation{1, 0, 0, 0};  // the camera looks along rotation * +Z
    float fieldOfView = 60;     // vertical, degrees
    float aspect = 16.0f / 9.0f;
    float nearPlane = 0.3f;
    float farPlane = 1000;
};

// Distances along the view's forward axis.
struct ShadowSlice {
    float nearest = 0;
    float farthest = 0;
};

struct ShadowCascade {
    Vec3 centre{0};    // in the sun's frame (see sunFrame)
    float radius = 0;  // half the side of the square covered, metres
    float texel = 0;   // metres one texel of the map covers
};

// World to the sun's frame: x and y across the sunlight, z along it (towards where it goes).
Mat4 sunFrame(Vec3 sunDirection);

// The slice the detail cascade covers: wide views take the nearest metres; narrow ones a
// stretch around `focus` (the distance of what the view centres on; 0 or less when nothing is
// there), held to a few fixed steps so small changes of aim do not resize it.
ShadowSlice detailSlice(const ShadowView& view, float focus, float reach);
// The slice the wide cascade covers: from the near plane to `reach` (or the far plane).
ShadowSlice wideSlice(const ShadowView& view, float reach);

ShadowCascade fitCascade(const Mat4& sunFrame, const ShadowView& view, ShadowSlice slice, int resolution);

// World to the cascade's clip space (-1..1 across), the sun's frame depths `zNear` to `zFar`
// mapped to -1..1, or to 0..1 where the driver takes clip depth `zeroToOne`.
Mat4 cascadeMatrix(const Mat4& sunFrame, const ShadowCascade& cascade, float zNear, float zFar,
                   bool zeroToOne);

}  // namespace engine
