#pragma once
// The light and air of a scene: one sun that casts shadows, ambient light from the sky and the
// ground, the exposure of the view, a sky gradient with the sun's glow and a layer of cloud, and
// distance fog that the sun lights into haze. A scene
// sets them with an Environment component; without one the defaults below apply. Of several live
// ones the highest `priority` holds (the first made among equals), so a part of a scene switched on
// later (the scenery of the level being played) can bring its own sky over the scene's.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/live_list.h"
#include "engine/registry/type_registry.h"

namespace engine {

// The values themselves, so the renderer can hold defaults without a component.
struct EnvironmentSettings {
    Vec3 sunDirection{-0.35f, -0.8f, 0.45f};  // the way the sunlight travels
    Color sunColor{1.0f, 0.95f, 0.85f, 1};
    float sunIntensity = 1.0f;
    Color ambientColor{0.42f, 0.46f, 0.55f, 1};
    Color skyTopColor{0.22f, 0.45f, 0.85f, 1};
    Color skyHorizonColor{0.72f, 0.82f, 0.93f, 1};
    Color groundColor{0.36f, 0.34f, 0.3f, 1};  // the sky below the horizon
    bool fog = true;
    Color fogColor{0.72f, 0.82f, 0.93f, 1};
    float fogStart = 80;
    float fogEnd = 900;
    // How much the air towards the sun glows with its light, in the sky and in the fog: 0 not at
    // all, 1 a bright haze.
    float haze = 0.5f;
    // Of the sky above the horizon, about this share is cloud (0: a clear sky).
    float clouds = 0.3f;
    Color cloudColor{0.95f, 0.96f, 0.98f, 1};
    // Light is multiplied by this before the tone curve: above 1 brighter, below darker.
    float exposure = 1.0f;
    bool shadows = true;
    float shadowDistance = 150;  // metres ahead that the wide view's shadows reach
    bool operator==(const EnvironmentSettings&) const = default;
};

class Environment : public Component, public LiveMember {
  public:
    EnvironmentSettings settings;
    int priority = 0;

    void enabled() override;
    void disabled() override;
    void movedToScene(Scene& from) override;

    static void reflect(TypeBuilder<Environment>& t);
};

}  // namespace engine
