/*
 * Keeps an enabled MeshRenderer listed in its scene's RenderWorld, carries it over when it changes
 * scene, and reflects its settings.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/scene_membership.h"
#include "engine/render/render_world.h"

namespace engine {

constexpr SceneMembership<RenderWorld, MeshRenderer> kMeshes{&RenderWorld::meshes};

void MeshRenderer::enabled() {
    kMeshes.join(*this);
}
void MeshRenderer::disabled() {
    kMeshes.leave(*this, scene());
}
void MeshRenderer::movedToScene(Scene& from) {
    kMeshes.follow(*this, from);
}

// The custom mesh gets no field name; it is registered through copiedWith alone, beside the four
// named fields.
void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh)
        .field("color", &MeshRenderer::color)
        .field("material", &MeshRenderer::material)
        .field("castShadows", &MeshRenderer::castShadows)
        .copiedWith(&MeshRenderer::customMesh_);
}

}  // namespace engine
