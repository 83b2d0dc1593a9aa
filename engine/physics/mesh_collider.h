#pragma once

#include <string>

#include "engine/physics/collider.h"

namespace engine {

// The triangles of a primitive mesh ("box", "sphere", "capsule", "cylinder", "plane", "cone";
// see CollisionMesh). As scenery it collides with the exact triangles; as part of a moving body
// with their convex hull, since moving triangle soups do not collide reliably. No mesh: no
// shape.
class MeshCollider : public Collider {
  public:
    const std::string& mesh() const { return mesh_; }
    // False, leaving the mesh as it was, for a name that is not a primitive.
    bool setMesh(const std::string& name);

    static void reflect(TypeBuilder<MeshCollider>& t);

  private:
    BuiltShape buildShape(const Vec3& scale, bool partOfBody) const override;
    std::string mesh_;
};

}  // namespace engine
