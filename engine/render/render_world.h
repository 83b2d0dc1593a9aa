#pragma once
// What a scene holds for drawing: its live cameras, mesh renderers, particle bursts, point
// lights and environments. Components join in enabled() and leave in disabled(), so the renderer never
// walks the whole scene to find them.

#include <vector>

#include "engine/core/live_list.h"
#include "engine/core/scene.h"

namespace engine {

class Camera;
class Environment;
class MeshRenderer;
class ParticleBurst;
class PointLight;

class RenderWorld : public SceneExtension {
  public:
    explicit RenderWorld(Scene&) {}

    LiveList<Camera> cameras;
    LiveList<MeshRenderer> meshes;
    LiveList<ParticleBurst> particles;
    LiveList<PointLight> pointLights;
    LiveList<Environment> environments;

    // Cameras that draw, in drawing order: by depth, equal depths in the order they were made.
    std::vector<Camera*> drawingCameras() const;
    // The environment in force: the live one of highest priority (the first made among equals),
    // or null for the defaults.
    const Environment* environment() const;
};

}  // namespace engine
