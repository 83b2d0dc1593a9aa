#pragma once
// The primitive shapes scenes are built from, with fixed sizes that the physics colliders share:
// box: unit cube centred on the origin; sphere: radius 0.5; capsule: height 2 (y -1..1) and
// radius 0.5; cylinder: height 2 and radius 0.5; plane: 10 x 10 in XZ facing +Y; cone: height 1
// (y -0.5..0.5, apex up) and radius 0.5.

#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/registry/enum_codec.h"
#include "engine/render/mesh_data.h"

namespace engine {

enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Plane, Cone };
inline constexpr int kPrimitiveMeshCount = 6;

template <>
struct EnumNames<PrimitiveMesh> {
    static constexpr std::pair<PrimitiveMesh, const char*> values[] = {
        {PrimitiveMesh::Box, "box"},         {PrimitiveMesh::Sphere, "sphere"},
        {PrimitiveMesh::Capsule, "capsule"}, {PrimitiveMesh::Cylinder, "cylinder"},
        {PrimitiveMesh::Plane, "plane"},     {PrimitiveMesh::Cone, "cone"}};
};

// Levels of detail: 0 is full, higher levels have fewer facets on the round shapes (the box and
// the plane are the same at every level), for shapes that cover only a few pixels.
inline constexpr int kMeshDetailLevels = 4;
// Built once and kept.
const MeshData& primitiveMesh(PrimitiveMesh mesh, int detail = 0);

}  // namespace engine
