/*
 * Adds the render components to the shared Registry, each under a name spelled out as text, so
 * renaming a C++ class does not by itself change its registered name.
 */
#include "engine/render/render_types.h"

#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/point_light.h"
#include "engine/render/streak.h"

namespace engine {

void registerRenderTypes() {
    Registry& r = Registry::instance();
    r.add<Camera>("Camera");
    r.add<MeshRenderer>("MeshRenderer");
    r.add<Environment>("Environment");
    r.add<ParticleBurst>("ParticleBurst");
    r.add<PointLight>("PointLight");
    r.add<Streak>("Streak");
}

}  // namespace engine
