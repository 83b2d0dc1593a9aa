#include "game/world/terrain_mesh.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace game {

using namespace engine;

namespace {

class Builder {
  public:
    Builder(const TerrainField& field, int c0, int r0, int c1, int r1, int step)
        : field_(field), c0_(c0), r0_(r0), c1_(c1), r1_(r1), step_(step) {}

    // The cell whose corner is (c, r), `step` samples across (less at the field's far edges).
    void quad(int c, int r) {
        const int cn = std::min(c + step_, c1_), rn = std::min(r + step_, r1_);
        const Material m = quadMaterial(c, r, cn, rn);
        MeshData& mesh = meshOf(m);
        const std::uint32_t a = vertex(mesh, m, c, r), b = vertex(mesh, m, cn, r), d = vertex(mesh, m, c, rn),
                            e = vertex(mesh, m, cn, rn);
        // Split from (c + 1, r) to (c, r + 1) as the physics height field splits its cells.
        mesh.indices.insert(mesh.indices.end(), {a, d, b, b, d, e});
    }

    // A strip hanging below the edge from (ca, ra) to (cb, rb), seen from both sides.
    void skirt(int ca, int ra, int cb, int rb) {
        const Material m =
            quadMaterial(std::min(ca, cb), std::min(ra, rb), std::max(ca, cb), std::max(ra, rb));
        MeshData& mesh = meshOf(m);
        const float depth = static_cast<float>(step_) * field_.cell * 0.5f + 0.5f;
        const std::uint32_t a = vertex(mesh, m, ca, ra), b = vertex(mesh, m, cb, rb);
        const std::uint32_t la = lowered(mesh, a, depth), lb = lowered(mesh, b, depth);
        mesh.indices.insert(mesh.indices.end(), {a, b, lb, a, lb, la, a, lb, b, a, la, lb});
    }

    std::vector<TerrainChunkMesh> finish() {
        std::vector<TerrainChunkMesh> out;
        for (auto& [material, mesh] : meshes_) {
            mesh->fitBounds();
            out.push_back({material, std::move(mesh)});
        }
        std::sort(out.begin(), out.end(), [](const TerrainChunkMesh& x, const TerrainChunkMesh& y) {
            return x.material < y.material;
        });
        return out;
    }

  private:
    Material quadMaterial(int c, int r, int cn, int rn) const {
        // The material most of its corners have; the first corner's among equals.
        const std::array<Material, 4> corners = {
            field_.material(field_.index(c, r)), field_.material(field_.index(cn, r)),
            field_.material(field_.index(c, rn)), field_.material(field_.index(cn, rn))};
        Material best = corners[0];
        long bestCount = 0;
        for (Material m : corners) {
            const long n = std::count(corners.begin(), corners.end(), m);
            if (n > bestCount) best = m, bestCount = n;
        }
        return best;
    }

    MeshData& meshOf(Material m) {
        for (auto& [material, mesh] : meshes_)
            if (material == m) return *mesh;
        meshes_.emplace_back(m, std::make_shared<MeshData>());
        return *meshes_.back().second;
    }

    std::uint32_t vertex(MeshData& mesh, Material m, int c, int r) {
        auto& known = vertices_[static_cast<size_t>(m)];
        const long key = static_cast<long>(r) * field_.columns + c;
        if (auto it = known.find(key); it != known.end()) return it->second;
        const Vec2 p = field_.samplePosition(c, r);
        mesh.positions.emplace_back(p.x, field_.height(c, r), p.y);
        mesh.normals.push_back(field_.normal(c, r));
        mesh.colors.push_back(unpackColor(field_.colors[field_.index(c, r)]));
        const auto i = static_cast<std::uint32_t>(mesh.positions.size() - 1);
        known.emplace(key, i);
        return i;
    }

    static std::uint32_t lowered(MeshData& mesh, std::uint32_t v, float depth) {
        mesh.positions.push_back(mesh.positions[v] - Vec3(0, depth, 0));
        mesh.normals.push_back(mesh.normals[v]);
        mesh.colors.push_back(mesh.colors[v]);
        return static_cast<std::uint32_t>(mesh.positions.size() - 1);
    }

    const TerrainField& field_;
    int c0_, r0_, c1_, r1_, step_;
    std::vector<std::pair<Material, std::shared_ptr<MeshData>>> meshes_;
    std::array<std::unordered_map<long, std::uint32_t>, kMaterialCount> vertices_;
};

}  // namespace

std::vector<TerrainChunkMesh> terrainChunkMeshes(const TerrainField& field, int column, int row, int cells,
                                                 int step) {
    step = std::max(step, 1);
    const int c1 = std::min(column + cells, field.columns - 1), r1 = std::min(row + cells, field.rows - 1);
    if (column >= c1 || row >= r1) return {};
    Builder b(field, column, row, c1, r1, step);
    for (int r = row; r < r1; r += step)
        for (int c = column; c < c1; c += step) b.quad(c, r);
    for (int c = column; c < c1; c += step) {
        const int cn = std::min(c + step, c1);
        b.skirt(c, row, cn, row);
        b.skirt(cn, r1, c, r1);
    }
    for (int r = row; r < r1; r += step) {
        const int rn = std::min(r + step, r1);
        b.skirt(column, rn, column, r);
        b.skirt(c1, r, c1, rn);
    }
    return b.finish();
}

}  // namespace game
