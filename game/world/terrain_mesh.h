#pragma once
// Meshes of one square chunk of a terrain field at one level of detail: one mesh per material
// the chunk's ground is made of, so each draws with its own surface (or one mesh in the chunk's
// main material, for chunks far off). Every `step` samples make a vertex (1 is full detail); the
// chunk's edges hang a short skirt down, which hides the cracks where a neighbour is drawn at
// another level.

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/mesh_data.h"
#include "game/world/terrain_field.h"
#include "game/world/terrain_style.h"

namespace game {

struct TerrainChunkMesh {
    engine::Material material;
    std::shared_ptr<const engine::MeshData> mesh;
};

// The colour and surface of the ground at a sample.
using TerrainShading = std::function<TerrainLook(int column, int row)>;

// The chunk of `cells` by `cells` cells whose first sample is (column, row); cells past the
// field's edge are left out.
std::vector<TerrainChunkMesh> terrainChunkMeshes(const TerrainField& field, int column, int row, int cells,
                                                 int step, const TerrainShading& shading, bool oneMaterial);

}  // namespace game
