/*
 * Turns one chunk of the height field into indexed triangle meshes, split by material.
 * terrainChunkMeshes() clips the chunk to the field and drives a Builder: its constructor shades
 * the samples the step visits, quads lay the surface, skirts hang from the four edges, and
 * finish() hands the meshes over. Vertices are made on first use and found again through a table
 * per material, so cells and skirts of one material share them. The choice of a single material
 * has to come before the first quad.
 */
#include "game/world/terrain_mesh.h"

#include <algorithm>
#include <array>

namespace game {

using namespace engine;

namespace {

class Builder {
  public:
    Builder(const TerrainField& field, int c0, int r0, int c1, int r1, int step,
            const TerrainShading& shading)
        : field_(field), c0_(c0), r0_(r0), c1_(c1), r1_(r1), step_(step) {
        // Samples across, rounded up so the last one counts even when the step does not divide the
        // chunk: 10 cells at step 4 visit 0, 4, 8 and 10, and (10 + 3) / 4 + 1 = 4.
        side_ = (c1 - c0 + step - 1) / step + 1;
        const int down = (r1 - r0 + step - 1) / step + 1;
        looks_.reserve(static_cast<size_t>(side_ * down));
        // The clamp lands on the last sample once, then the index passes it and the loop ends.
        // at() relies on this order, row after row.
        for (int r = r0; r <= r1; r = r == r1 ? r1 + 1 : std::min(r + step, r1))
            for (int c = c0; c <= c1; c = c == c1 ? c1 + 1 : std::min(c + step, c1))
                looks_.push_back(shading(c, r));
        for (auto& known : vertices_) known.assign(looks_.size(), -1);
    }

    // One material for every cell: the one most of the chunk's samples have.
    void useOneMaterial() {
        std::array<int, kMaterialCount> count{};
        for (const TerrainLook& l : looks_) ++count[static_cast<size_t>(l.material)];
        // max_element returns the first maximum, so among equal counts the lowest material value
        // wins.
        only_ = static_cast<Material>(std::max_element(count.begin(), count.end()) - count.begin());
        oneMaterial_ = true;
    }

    // The cell whose corner is (c, r), `step` samples across (less at the field's far edges).
    void quad(int c, int r) {
        const int cn = std::min(c + step_, c1_), rn = std::min(r + step_, r1_);
        const Material m = quadMaterial(c, r, cn, rn);
        MeshData& mesh = meshOf(m);
        // Taken as a, d, b, the corners run counter-clockwise seen from above, so the triangles
        // face up.
        const std::uint32_t a = vertex(mesh, m, c, r), b = vertex(mesh, m, cn, r), d = vertex(mesh, m, c, rn),
                            e = vertex(mesh, m, cn, rn);
        // Split from (c + 1, r) to (c, r + 1) as the physics height field splits its cells.
        mesh.indices.insert(mesh.indices.end(), {a, d, b, b, d, e});
    }

    // A skirt hanging below one edge of the chunk, its samples taken counter-clockwise round the
    // chunk seen from above: it faces out of the chunk, which is where the crack beside a
    // neighbour drawn at another level is seen from. Its top follows the edge, its foot is one
    // straight line, so it costs a triangle a segment.
    void skirt(const std::vector<std::pair<int, int>>& edge) {
        float low = 1e30f;
        for (const auto& [c, r] : edge) low = std::min(low, field_.height(c, r));
        // The drop below the edge's lowest sample grows with the step, as coarser neighbours can
        // stray further: step 4 with 4 m cells gives 8.5 m.
        low -= static_cast<float>(step_) * field_.cell * 0.5f + 0.5f;
        const size_t turn = (edge.size() - 1) / 2;  // where the foot's second corner takes over
        // Foot corners for each material met along the edge, since an index only reaches vertices
        // of its own mesh.
        std::vector<std::pair<Material, std::array<std::uint32_t, 2>>> feet;
        auto footOf = [&](Material m, MeshData& mesh) -> const std::array<std::uint32_t, 2>& {
            for (const auto& [material, f] : feet)
                if (material == m) return f;
            std::array<std::uint32_t, 2> f{};
            for (int end = 0; end < 2; ++end) {
                const auto& [c, r] = end ? edge.back() : edge.front();
                const std::uint32_t top = vertex(mesh, m, c, r);
                mesh.positions.push_back(Vec3(mesh.positions[top].x, low, mesh.positions[top].z));
                mesh.normals.push_back(mesh.normals[top]);
                mesh.colors.push_back(mesh.colors[top]);
                f[static_cast<size_t>(end)] = static_cast<std::uint32_t>(mesh.positions.size() - 1);
            }
            feet.emplace_back(m, f);
            return feet.back().second;
        };
        // Segments before `turn` fan to the first foot corner, the rest to the second, and one
        // extra triangle at `turn` fills the gap between the fans. With 5 samples turn is 2:
        // segments 0 and 1 use foot[0], 2 and 3 use foot[1].
        for (size_t i = 0; i + 1 < edge.size(); ++i) {
            const auto [ca, ra] = edge[i];
            const auto [cb, rb] = edge[i + 1];
            // Sorting the ends makes the choice independent of the direction the edge is walked,
            // because a tie goes to the first corner.
            const Material m =
                quadMaterial(std::min(ca, cb), std::min(ra, rb), std::max(ca, cb), std::max(ra, rb));
            MeshData& mesh = meshOf(m);
            const std::array<std::uint32_t, 2> foot = footOf(m, mesh);
            const std::uint32_t a = vertex(mesh, m, ca, ra), b = vertex(mesh, m, cb, rb);
            mesh.indices.insert(mesh.indices.end(), {a, b, foot[i < turn ? 0 : 1]});
            if (i == turn) mesh.indices.insert(mesh.indices.end(), {foot[0], a, foot[1]});
        }
    }

    // Moves the meshes out, so the builder is spent afterwards. Sorting gives an order that does
    // not depend on which material the cells met first.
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
    size_t at(int c, int r) const {
        // The last sample needs the rounded-up slot: over 0 to 10 at step 4, sample 8 is slot 2
        // and 10 is slot 3, where plain division would give 2 again.
        auto local = [&](int v, int first, int last) {
            return v == last ? (last - first + step_ - 1) / step_ : (v - first) / step_;
        };
        return static_cast<size_t>(local(r, r0_, r1_) * side_ + local(c, c0_, c1_));
    }

    Material quadMaterial(int c, int r, int cn, int rn) const {
        if (oneMaterial_) return only_;
        // The material most of its corners have; the first corner's among equals.
        const std::array<Material, 4> corners = {looks_[at(c, r)].material, looks_[at(cn, r)].material,
                                                 looks_[at(c, rn)].material, looks_[at(cn, rn)].material};
        Material best = corners[0];
        long bestCount = 0;
        for (Material m : corners) {
            const long n = std::count(corners.begin(), corners.end(), m);
            if (n > bestCount) best = m, bestCount = n;
        }
        return best;
    }

    // The mesh lives behind a pointer, so a reference returned here stays good when meshes_ grows.
    MeshData& meshOf(Material m) {
        for (auto& [material, mesh] : meshes_)
            if (material == m) return *mesh;
        meshes_.emplace_back(m, std::make_shared<MeshData>());
        return *meshes_.back().second;
    }

    // A sample on the border between two materials gets a vertex in each mesh.
    std::uint32_t vertex(MeshData& mesh, Material m, int c, int r) {
        const size_t key = at(c, r);
        int& known = vertices_[static_cast<size_t>(m)][key];
        if (known >= 0) return static_cast<std::uint32_t>(known);
        const Vec2 p = field_.samplePosition(c, r);
        mesh.positions.emplace_back(p.x, field_.height(c, r), p.y);
        // The normal comes from the field's own neighbouring samples, whatever the step and even
        // across the chunk's edge, so shading agrees where chunks meet.
        mesh.normals.push_back(field_.normal(c, r));
        mesh.colors.push_back(looks_[key].color);
        known = static_cast<int>(mesh.positions.size() - 1);
        return static_cast<std::uint32_t>(known);
    }

    static std::uint32_t lowered(MeshData& mesh, std::uint32_t v, float depth) {
        mesh.positions.push_back(mesh.positions[v] - Vec3(0, depth, 0));
        mesh.normals.push_back(mesh.normals[v]);
        mesh.colors.push_back(mesh.colors[v]);
        return static_cast<std::uint32_t>(mesh.positions.size() - 1);
    }

    const TerrainField& field_;
    int c0_, r0_, c1_, r1_, step_;
    int side_ = 0;
    std::vector<TerrainLook> looks_;
    bool oneMaterial_ = false;
    Material only_ = Material::Plain;
    std::vector<std::pair<Material, std::shared_ptr<MeshData>>> meshes_;
    std::array<std::vector<int>, kMaterialCount> vertices_;
};

}  // namespace

std::vector<TerrainChunkMesh> terrainChunkMeshes(const TerrainField& field, int column, int row, int cells,
                                                 int step, const TerrainShading& shading, bool oneMaterial) {
    // A step of 0 would divide by zero in the builder and never advance the loops below.
    step = std::max(step, 1);
    const int c1 = std::min(column + cells, field.columns - 1), r1 = std::min(row + cells, field.rows - 1);
    // c1 and r1 are the last samples, inclusive; a chunk starting on or past the field's last
    // sample has no cell to draw.
    if (column >= c1 || row >= r1) return {};
    Builder b(field, column, row, c1, r1, step, shading);
    if (oneMaterial) b.useOneMaterial();
    for (int r = row; r < r1; r += step)
        for (int c = column; c < c1; c += step) b.quad(c, r);
    // The edges counter-clockwise: along the first row, up the last column, back along the last
    // row, down the first column.
    std::vector<std::pair<int, int>> bottom, right, top, left;
    for (int c = column;; c = std::min(c + step, c1)) {
        bottom.emplace_back(c, row);
        top.emplace_back(c, r1);
        if (c == c1) break;
    }
    for (int r = row;; r = std::min(r + step, r1)) {
        right.emplace_back(c1, r);
        left.emplace_back(column, r);
        if (r == r1) break;
    }
    // Both were gathered in rising order; reversed, they continue the counter-clockwise walk that
    // makes their skirts face outwards.
    std::reverse(top.begin(), top.end());
    std::reverse(left.begin(), left.end());
    for (const auto* edge : {&bottom, &right, &top, &left}) b.skirt(*edge);
    return b.finish();
}

}  // namespace game
