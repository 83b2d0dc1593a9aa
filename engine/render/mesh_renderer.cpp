#include "engine/render/mesh_renderer.h"

#include "engine/render/render_world.h"

namespace engine {

void MeshRenderer::enabled() {
    joinRenderWorld(*this, &RenderWorld::meshes);
}
void MeshRenderer::disabled() {
    leaveRenderWorld(*this, &RenderWorld::meshes, scene());
}
void MeshRenderer::movedToScene(Scene& from) {
    moveRenderWorld(*this, &RenderWorld::meshes, from);
}

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh).field("color", &MeshRenderer::color);
}

}  // namespace engine
