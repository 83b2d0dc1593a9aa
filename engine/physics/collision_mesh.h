#pragma once
// Triangle meshes of the primitive shapes a MeshCollider can name, in the sizes the renderer's
// primitives have: unit box centred, sphere radius 0.5, capsule height 2 radius 0.5 and cylinder
// height 2 radius 0.5 (both along Y, centred), plane 10 x 10 in XZ facing +Y, cone height 1 radius
// 0.5 (base at y = -0.5, apex at +0.5). Triangles wind counter-clockwise seen from outside.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace engine {

class CollisionMesh {
  public:
    // The mesh of a primitive name, or null.
    static const CollisionMesh* find(std::string_view name);
    // "box, sphere, capsule, cylinder, plane or cone", for messages.
    static std::string namesForMessages();

    const std::string& name() const { return name_; }
    const std::vector<Vec3>& vertices() const { return vertices_; }
    // Three vertex indices per triangle.
    const std::vector<int>& indices() const { return indices_; }
    // The mesh as a static triangle shape, built on first use and shared by every collider.
    btBvhTriangleMeshShape& triangleShape() const;

    CollisionMesh(std::string name, std::vector<Vec3> vertices, std::vector<int> indices);
    ~CollisionMesh();
    CollisionMesh(const CollisionMesh&) = delete;
    CollisionMesh& operator=(const CollisionMesh&) = delete;

  private:
    std::string name_;
    std::vector<Vec3> vertices_;
    std::vector<int> indices_;
    // Bullet reads the vertices as floats in its own layout.
    mutable std::vector<float> packed_;
    mutable std::unique_ptr<btTriangleIndexVertexArray> array_;
    mutable std::unique_ptr<btBvhTriangleMeshShape> shape_;
};

}  // namespace engine
