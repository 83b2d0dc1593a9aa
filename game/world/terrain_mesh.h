#pragma once
// Meshes of one square chunk of a terrain field at one level of detail: one mesh per material
// the chunk's ground is made of, so each draws with its own surface. Every `step` samples make a
// vertex (1 is full detail); the chunk's edges hang a short skirt down, which hides the cracks
// where a neighbour is drawn at another level.

#include <memory>
#include <utility>
#include <vector>

#include "engine/render/mesh_data.h"
#include "game/world/terrain_field.h"

namespace game {

struct TerrainChunkMesh {
    engine::Material material;
    std::shared_ptr<const engine::MeshData> mesh;
};

// The chunk of `cells` by `cells` cells whose first sample is (column, row); cells past the
// field's edge are left out.
std::vector<TerrainChunkMesh> terrainChunkMeshes(const TerrainField& field, int column, int row, int cells,
                                                 int step);

}  // namespace game
