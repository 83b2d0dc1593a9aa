#pragma once
// A camera draws the scene as seen from its object, looking along the object's +Z with +Y up.
// Only an enabled camera on an active object draws. Cameras draw in order of `depth`, so a
// later camera's picture lies on top (the rifle's own camera clears depth only and draws the
// rifle layer over the view).
//
// Screen points: (0, 0) is the centre of the view, x grows to the right and y upwards, and the
// edges of the view are at -1 and +1 on each axis.

#include <cstdint>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/live_list.h"
#include "engine/registry/enum_codec.h"
#include "engine/registry/type_registry.h"

namespace engine {

enum class CameraClear { Sky, DepthOnly };

template <>
struct EnumNames<CameraClear> {
    static constexpr std::pair<CameraClear, const char*> values[] = {{CameraClear::Sky, "Sky"},
                                                                     {CameraClear::DepthOnly, "DepthOnly"}};
};

class RenderWorld;
class Camera : public Component, public LiveMember {
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    CameraClear clearFlags = CameraClear::Sky;
    int cullingMask = -1;  // bit per layer; -1 draws every layer

    // The world point at `distance` along the view through a screen point; the centre of the
    // screen at distance d lies on the forward axis, d from the camera.
    Vec3 viewportToWorldPoint(Vec2 point, float distance) const;
    // The screen point (x, y) of a world point and its distance along the forward axis (z).
    Vec3 worldToViewportPoint(Vec3 world) const;

    // Width over height of the screen the camera draws to.
    float aspect() const;
    bool drawsLayer(int layer) const {
        return (static_cast<std::uint32_t>(cullingMask) & Layers::maskOf(layer)) != 0;
    }
    Mat4 viewMatrix() const;
    // Depth from -1 at the near plane to 1 at the far one; `reversedDepth`: from 1 at the near
    // plane to 0 at the far one, which with a deep depth buffer keeps distant surfaces apart.
    Mat4 projectionMatrix(float aspect, bool reversedDepth = false) const;

    void enabled() override;
    void disabled() override;
    void movedToScene(Scene& from) override;

    static void reflect(TypeBuilder<Camera>& t);
};

}  // namespace engine
