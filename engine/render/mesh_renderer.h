#pragma once
// Draws one primitive shape (see primitive_mesh.h), or a mesh built in code, at its object's
// transform, in one colour (times the mesh's vertex colours) with the grain of its material. Drawn only by
// cameras whose culling mask holds the object's layer. All renderers of the same mesh are drawn together, so
// thousands cost a handful of draw calls.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/live_list.h"
#include "engine/registry/type_registry.h"
#include "engine/render/material.h"
#include "engine/render/primitive_mesh.h"

namespace engine {

class MeshRenderer : public Component, public LiveMember {
  public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Color color{0.8f, 0.8f, 0.8f, 1};
    Material material = Material::Plain;
    // Off for what never shades anything else but costs the shadow map a lot to draw (a gentle
    // terrain). Flat ground, glowing and see-through renderers cast no shadow either way.
    bool castShadows = true;

    // A mesh built in code (a terrain, a body part), drawn instead of `mesh` while set. Meshes
    // are shared, never changed once handed over: copies of the object draw the same one, and
    // the renderer keeps its own copy on the GPU until the last holder lets go.
    const std::shared_ptr<const MeshData>& customMesh() const { return customMesh_; }
    void setCustomMesh(std::shared_ptr<const MeshData> mesh) { customMesh_ = std::move(mesh); }
    // What is drawn at full detail: the custom mesh, else the primitive.
    const MeshData& meshData() const { return customMesh_ ? *customMesh_ : primitiveMesh(mesh); }

    void enabled() override;
    void disabled() override;
    void movedToScene(Scene& from) override;

    static void reflect(TypeBuilder<MeshRenderer>& t);

  private:
    std::shared_ptr<const MeshData> customMesh_;
};

}  // namespace engine
