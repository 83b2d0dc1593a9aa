#pragma once
// Draws one primitive shape (see primitive_mesh.h) at its object's transform, in one colour.
// Drawn only by cameras whose culling mask holds the object's layer. All renderers of the same
// shape are drawn together, so thousands cost a handful of draw calls.

#include "engine/core/component.h"
#include "engine/core/live_list.h"
#include "engine/registry/type_registry.h"
#include "engine/render/primitive_mesh.h"

namespace engine {

class MeshRenderer : public Component, public LiveMember {
  public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Color color{0.8f, 0.8f, 0.8f, 1};

    void enabled() override;
    void disabled() override;
    void movedToScene(Scene& from) override;

    static void reflect(TypeBuilder<MeshRenderer>& t);
};

}  // namespace engine
