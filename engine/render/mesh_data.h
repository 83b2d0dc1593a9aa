#pragma once
// Triangles as the renderer takes them: built-in shapes (primitive_mesh.h) and meshes built in
// code (terrains, bodies), which a MeshRenderer draws through setCustomMesh.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    // One per vertex, multiplied with the renderer's colour; empty reads as white.
    std::vector<Color> colors;
    // Triangles (a, b, c) with (b - a) x (c - a) pointing out of the shape.
    std::vector<std::uint32_t> indices;
    // A sphere in the mesh's own space that holds the whole mesh.
    Vec3 boundingCentre{0};
    float boundingRadius = 0;

    // Sets the bounding sphere around the positions (the centre of their box).
    void fitBounds();
};

}  // namespace engine
